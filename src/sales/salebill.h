#pragma once
// The sale bill window "销售(送货)单": header, line grid with the amount
// rules, the totals below it, the recent-price panel, and 引入, which turns
// open lines of contract quotes into the lines of a new bill. Saving,
// loading and printing go through billstore and billprint.
#include "sales/billimport.h"
#include "sales/billstore.h"
#include "sales/linedocumenteditor.h"

class QComboBox;
class QLineEdit;
class QToolButton;

namespace sales {

class TfrmSaleBill : public LineDocumentEditor {
    Q_OBJECT
public:
    explicit TfrmSaleBill(QWidget* parent = nullptr);

    bool SaveBill();
    void LoadBill();
    void PrintBill(bool print, bool flag);
    void WMProductSelected(int modelId);
    // 引入: asks first on a stored bill, lets the user choose quote lines and
    // puts them into a new bill.
    void spImportClick();
    // Steps after the choice: a new grid with one line per chosen quote line
    // and the header of the first one's quote.
    void importQuoteLines(const QList<QuoteLineRef>& chosen);

    // The grid's cell validation: the rule of the column rewrites `text` and
    // the other cells of the row; returns whether the text is kept.
    bool advgridCellValidate(int col, int row, QString& text);

    BillHeader header() const;

    QComboBox* edcontractno = nullptr;
    QComboBox* edinvoice = nullptr;
    QToolButton* spImport = nullptr;

protected:
    void LoadDocument() override { LoadBill(); }
    bool SaveDocument() override { return SaveBill(); }
    void PrintDocument(bool print, bool flag) override { PrintBill(print, flag); }
    void NewDocumentFields() override;
    QStringList inputTexts() const override;
    void ProductPicked(int modelId) override { WMProductSelected(modelId); }
    bool validateCell(int col, int row, QString& text) override {
        return advgridCellValidate(col, row, text);
    }
    // The import dialog; fills `chosen` and returns true when the user chose.
    virtual bool chooseQuoteLines(QList<QuoteLineRef>& chosen);

private:
    void buildHeader();
    void fillLists();
    void showLines(const BillLines& lines);
    void setHeader(const BillHeader& h, bool withNumberAndDate);
};

// Registers the bill window under "bill".
void registerBillWindow();

}  // namespace sales
