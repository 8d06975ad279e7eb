#pragma once
// The editor of the two line documents, quote and bill, on the document
// frame: the line grid laid out from the kind's grid settings, the Enter
// walk, the row commands, the product picker and where a picked product
// goes, the cell editors, the totals below the grid, the recent-price
// panel, the export, and turning a refused save into a message and a focus
// move. Each window adds its header, its cell rules, its import and its
// load, save and print.
#include "sales/documentframe.h"
#include "sales/documentstore.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>

#include <initializer_list>

class QLabel;
class QToolButton;

namespace platform {
class GridModel;
class GridView;
class PackedRows;
}  // namespace platform

namespace sales {

class RecentPricePanel;

class LineDocumentEditor : public DocumentFrame {
    Q_OBJECT
public:
    explicit LineDocumentEditor(const DocumentKind& kind, QWidget* parent = nullptr);
    ~LineDocumentEditor() override;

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

    // The header fields both documents have, made by buildCommonHeaderFields.
    QLineEdit* edaddress = nullptr;
    QLineEdit* edchepai = nullptr;
    QLineEdit* edmemo = nullptr;
    QComboBox* edzhidan = nullptr;
    QComboBox* edjingshou = nullptr;
    QComboBox* edyewuyuan = nullptr;

    // The totals below the grid; plirun only where the kind has a profit.
    QLabel* pqty = nullptr;
    QLabel* pamount = nullptr;
    QLabel* plirun = nullptr;
    QLabel* pdaxie = nullptr;
    QWidget* pdaxieparent = nullptr;
    RecentPricePanel* pjinqijiage = nullptr;

    // The picker last opened by this window (for tests and closing).
    QWidget* lastPicker() const { return m_picker; }

public slots:
    // The product picker's notification (FModelID of the product picked).
    void productSelected(int modelId);

protected:
    virtual void ProductPicked(int modelId) { Q_UNUSED(modelId); }
    // The window's cell rule for a changed cell; may rewrite `text`. Returns
    // whether the text is kept.
    virtual bool validateCell(int col, int row, QString& text) {
        Q_UNUSED(col);
        Q_UNUSED(row);
        Q_UNUSED(text);
        return true;
    }
    // The current cell moved: the cell's editor, and the recent prices of
    // the row.
    virtual void currentCellMoved(int col, int row);

    // A command of the window's own in the title panel, in white like the
    // frame's commands; `command` runs guarded.
    void addTitleCommand(QToolButton* button, const std::function<void()>& command);

    // Makes the common header fields, after the window's own ones; the
    // names boxes offer the stored names while the user types.
    void buildCommonHeaderFields();
    // A header field with its label in column pair `pair` of the header's
    // four label-and-field pairs.
    struct HeaderField {
        int row;
        int pair;
        QString label;
        QWidget* field;
    };
    // Lays the header out and sets the tab order, which follows the header
    // as read and then goes to the grid. The fields both windows have stand
    // where they stand in both: customer, contract number, number and date on
    // the first row, the address first and the invoice number third on the
    // second, the three names last on the third; `own` are the window's others.
    void layHeader(QWidget* contractNo, std::initializer_list<HeaderField> own,
                   std::initializer_list<QWidget*> tabOrder);

    // The customer, the number, the date and the common fields, into and
    // from a quote's or bill's header.
    template <class Header>
    void readCommonHeader(Header& h) const;
    template <class Header>
    void showCommonHeader(const Header& h);

    // A save's result: the refusal shown, or the stored key and number
    // taken; true when the document was written.
    bool tookSave(const DocumentSaveResult& r);

    bool braceStartsNewDocument() const override { return true; }
    bool keepsEnter(QWidget* w) const override;
    void focusCustomer() override;
    void NewDocumentFields() override;
    // The header's common fields and every line cell's text; a cell being
    // edited counts with the text in its editor. Each window adds its own fields.
    QStringList inputTexts() const override;

    // Lays the grid out from the kind's grid settings (header and one empty
    // line); the columns stay at the kind's numbers whatever the settings say.
    void layoutGrid();
    void refreshTotals();
    void showRecentPricesOf(int row);
    void chooseEditor(int col, int row);
    // A refused save: the message, and the focus where the refusal points.
    void showRefusal(const DocumentRefusal& refusal);
    // Refills a combo box's list and keeps the text it shows.
    static void refill(QComboBox* box, const QStringList& items);
    // A header field: an editable list box whose list may run long (names of
    // years of documents), or a plain text box.
    static QComboBox* listBox(QWidget* parent, const char* name);
    static QLineEdit* textBox(QWidget* parent, const char* name);

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildFunctionBar();
    void buildTotals();
    void openPicker(const QString& title, const QString& initialSearch, bool stayOnTop);
    void walkOnEnter();
    void exportGrid();

    // The list of a line cell, read as its editor opens.
    std::shared_ptr<const platform::PackedRows> cellListRows(int col, int row) const;

    QPointer<QWidget> m_picker;
};

template <class Header>
void LineDocumentEditor::readCommonHeader(Header& h) const {
    h.customer = edcs->currentText();
    h.billNo = edBillNo->text();
    h.date = eddate->date();
    h.address = edaddress->text();
    h.chepai = edchepai->text();
    h.memo = edmemo->text();
    h.zhidan = edzhidan->currentText();
    h.jingshou = edjingshou->currentText();
    h.yewuyuan = edyewuyuan->currentText();
}

template <class Header>
void LineDocumentEditor::showCommonHeader(const Header& h) {
    edcs->setEditText(h.customer);
    edaddress->setText(h.address);
    edchepai->setText(h.chepai);
    edmemo->setText(h.memo);
    edzhidan->setEditText(h.zhidan);
    edjingshou->setEditText(h.jingshou);
    edyewuyuan->setEditText(h.yewuyuan);
}

}  // namespace sales
