#pragma once
// The frame shared by the quote, bill and payment editors: a window that shows
// one new or stored document (FCurrentID), the title panel with its commands
// and keys F2 F3 F7 F8 and "{", the number, customer and date boxes, and for
// the two line editors the line grid with the Enter walk, the row commands,
// the product picker, the grid settings and the export. Each editor adds its
// own fields, its load, save and print, and its cell rules.
#include <QPointer>
#include <functional>
#include <QString>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace platform {
class GridModel;
class GridView;
}  // namespace platform

namespace sales {

struct DocumentKind {
    QString titleText;        // " 销售(报价)单"
    QString counterName;      // "单据编号(报价)"
    QString settingsCaption;  // "表格设置-报价单"
    QString settingsKey;      // "cqsalequote"
    QString sheetName;        // "报价单" (line editors)
    bool lineEditor = true;   // quote and bill: line grid and function bar
    QString commandSubject;   // "报价单": the hints read "新增报价单", "保存报价单", ...
};

class DocumentEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 794;

    explicit DocumentEditor(const DocumentKind& kind, QWidget* parent = nullptr);
    ~DocumentEditor() override;

    // "0": a new document not stored yet; else the FInterID shown.
    QString FCurrentID = QStringLiteral("0");
    // Loads the stored document FCurrentID, or sets up a new one.
    void ApplyDocumentMode();

    // Commands of the title panel (also F2, F3, F7, F8).
    void spnewbillClick();
    bool saveClick();  // true when the document was written
    void sppreviewbillClick();
    void sbprintbillClick();

    const DocumentKind& kind() const { return m_kind; }

    // Controls other code and tests reach by their names.
    QLabel* pResult = nullptr;
    QToolButton* spnewbill = nullptr;
    QToolButton* spsavebill = nullptr;
    QToolButton* sppreviewbill = nullptr;
    QToolButton* sbprintbill = nullptr;
    QLineEdit* edBillNo = nullptr;
    QComboBox* edcs = nullptr;
    QDateEdit* eddate = nullptr;

    // Line editors only.
    platform::GridModel* gridModel = nullptr;
    platform::GridView* advgrid = nullptr;
    QToolButton* spselectproduct = nullptr;
    QLineEdit* edsearch = nullptr;
    QToolButton* sbsearch = nullptr;
    QToolButton* sbddrow = nullptr;
    QToolButton* sbdelrow = nullptr;
    QToolButton* sbmoveup = nullptr;
    QToolButton* sbmovedown = nullptr;
    QToolButton* sbexcel = nullptr;

    // The picker last opened by this window (for tests and closing).
    QWidget* lastPicker() const { return m_picker; }

public slots:
    // The product picker's notification (FModelID of the product picked).
    void productSelected(int modelId);

protected:
    // The editor's own parts.
    virtual void LoadDocument() = 0;
    virtual bool SaveDocument() = 0;
    virtual void PrintDocument(bool print, bool flag) = 0;
    // After the common steps of 新增: the editor's fields and lists.
    virtual void NewDocumentFields() {}
    virtual void ProductPicked(int modelId) {}

    // Where the editors put their parts of the window.
    QHBoxLayout* titleButtons() const { return m_titleButtons; }  // before 新增
    QVBoxLayout* headerArea() const { return m_headerArea; }
    QVBoxLayout* bottomArea() const { return m_bottomArea; }

    void setTitle(bool stored);
    QString nextNumber() const;
    // Runs a command; an error is shown in one box and goes no further.
    bool guarded(const std::function<void()>& command);
    // Moves the focus to the customer box, which ends a cell edit first.
    void focusCustomer();

    // The grid settings dialog of this editor's grid key (header double-click).
    void openGridSettings();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QSize sizeHint() const override { return {1000, 620}; }

private:
    void buildTitlePanel();
    void buildFunctionBar(QVBoxLayout* layout);
    void openPicker(const QString& title, const QString& initialSearch, bool stayOnTop);
    void gridKey(int key, Qt::KeyboardModifiers mods, const QString& text, bool& handled);
    void walkOnEnter();
    void exportGrid();

    DocumentKind m_kind;
    QHBoxLayout* m_titleButtons = nullptr;
    QVBoxLayout* m_headerArea = nullptr;
    QVBoxLayout* m_bottomArea = nullptr;
    QPointer<QWidget> m_picker;
    bool m_placed = false;
};

}  // namespace sales
