#pragma once
// The quote window "销售(报价)单": header, line grid with the cost rules, the
// totals below it and the recent-price panel. Saving, loading and printing
// go through quotestore; the rules through quotearithmetic.
#include "sales/linedocumenteditor.h"
#include "sales/quotestore.h"

class QLabel;
class QLineEdit;
class QComboBox;
class QDateEdit;
class QToolButton;

namespace sales {

class TfrmSaleQuote : public LineDocumentEditor {
    Q_OBJECT
public:
    explicit TfrmSaleQuote(QWidget* parent = nullptr);

    bool SaveQuote();
    void LoadQuote();
    void PrintQuote(bool print, bool flag);
    void sprecalcClick();
    void WMProductSelected(int modelId);

    // The grid's cell validation: the rule of the column rewrites `text` and
    // the other cells of the row; returns whether the text is kept.
    bool advgridCellValidate(int col, int row, QString& text);
    void advgridCellChanging(int col, int row);

    QuoteHeader header() const;

    QLineEdit* edcontractno = nullptr;
    QDateEdit* edvaliddate = nullptr;
    QLineEdit* edchallange = nullptr;
    QToolButton* sprecalc = nullptr;

protected:
    void LoadDocument() override { LoadQuote(); }
    bool SaveDocument() override { return SaveQuote(); }
    void PrintDocument(bool print, bool flag) override { PrintQuote(print, flag); }
    void NewDocumentFields() override;
    QStringList inputTexts() const override;
    void ProductPicked(int modelId) override { WMProductSelected(modelId); }
    bool validateCell(int col, int row, QString& text) override {
        return advgridCellValidate(col, row, text);
    }
    void currentCellMoved(int col, int row) override { advgridCellChanging(col, row); }

private:
    void buildHeader();
    void layoutQuoteGrid();
    void fillLists();
    QuoteContext context() const;
};

// Registers the quote window under "quote".
void registerQuoteWindow();

}  // namespace sales
