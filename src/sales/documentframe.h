#pragma once
// The frame shared by the quote, bill and payment editors: a window that shows
// one new or stored document (FCurrentID), the title panel with its commands
// and keys F2 F3 F7 F8, the number, customer and date boxes, the save before
// preview and print, and the grid settings of the kind. It has no line grid
// (the payment editor uses it as it is); LineDocumentEditor adds the grid.
#include "core/unsavedinput.h"
#include "sales/documentkind.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace sales {

struct DocumentPrintData;

class DocumentFrame : public QWidget, public core::UnsavedInput {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 794;

    explicit DocumentFrame(const DocumentKind& kind, QWidget* parent = nullptr);
    ~DocumentFrame() override;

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

    // Whether the window holds input that differs from the document as it
    // was last loaded, set up new or saved (also a cell being edited).
    bool hasUnsavedInput() const override;

    // Controls other code and tests reach by their names.
    QLabel* pResult = nullptr;
    QToolButton* spnewbill = nullptr;
    QToolButton* spsavebill = nullptr;
    QToolButton* sppreviewbill = nullptr;
    QToolButton* sbprintbill = nullptr;
    QLineEdit* edBillNo = nullptr;
    QComboBox* edcs = nullptr;
    QDateEdit* eddate = nullptr;

protected:
    // The editor's own parts.
    virtual void LoadDocument() = 0;
    virtual bool SaveDocument() = 0;
    virtual void PrintDocument(bool print, bool flag) = 0;
    // After the common steps of 新增: the editor's fields and lists.
    virtual void NewDocumentFields() {}
    // Everything the user can type into the document, as texts; compared
    // with the same taken when the document was loaded, set up or saved.
    virtual QStringList inputTexts() const;
    // Whether "{" starts a new document (only where there is a line grid).
    virtual bool braceStartsNewDocument() const { return false; }
    // Whether Enter pressed in w is the control's own (else it moves the focus).
    virtual bool keepsEnter(QWidget* w) const {
        Q_UNUSED(w);
        return false;
    }

    // Where the editors put their parts of the window.
    QHBoxLayout* titleButtons() const { return m_titleButtons; }  // before 新增
    QVBoxLayout* headerArea() const { return m_headerArea; }
    QVBoxLayout* bodyArea() const { return m_bodyArea; }
    QVBoxLayout* bottomArea() const { return m_bottomArea; }

    void setTitle(bool stored);
    // A save written: only now does the window take the stored key and
    // number; savedHint then says so where the parameter asks for it.
    void takeStoredKey(const QString& interId, const QString& billNo);
    void savedHint();
    QString nextNumber() const;
    // Runs a command; an error is shown in one box and goes no further.
    bool guarded(const std::function<void()>& command);
    // Previews or prints the document's values on the kind's template.
    void runPrint(const DocumentPrintData& data, bool print, bool flag);
    // Moves the focus to the customer box (the line editor ends a cell edit first).
    virtual void focusCustomer();

    // The grid settings dialog of this editor's grid key.
    void openGridSettings();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QSize sizeHint() const override { return {1000, 620}; }

private:
    void buildTitlePanel();

    // The input as the document was last loaded, set up new or saved.
    void noteInputStored();

    DocumentKind m_kind;
    QStringList m_storedInput;
    QHBoxLayout* m_titleButtons = nullptr;
    QVBoxLayout* m_headerArea = nullptr;
    QVBoxLayout* m_bodyArea = nullptr;
    QVBoxLayout* m_bottomArea = nullptr;
    bool m_placed = false;
};

// The customer box of the document windows and the quote import: names
// typed in or chosen from every customer of the file, the list dropping down
// while the user types.
QComboBox* documentCustomerBox(QWidget* parent);

// A command button of the title panel or the function bar.
QToolButton* documentCommandButton(const QString& text, const QString& hint, QWidget* parent);

// The blue title panel of the document windows and the quote import: the
// bold title label ("pResult") on the left and a stretch; the caller adds its
// command buttons to the row.
struct DocumentTitlePanel {
    QWidget* panel = nullptr;
    QHBoxLayout* row = nullptr;
    QLabel* title = nullptr;
};
DocumentTitlePanel documentTitlePanel(const QString& titleText, QWidget* parent);

}  // namespace sales
