/*
 * Implements the quote window declared in salequote.h. The constructor adds the recalculation
 * command and the header, then lays out the grid, sets the dates and fills the lists before
 * ApplyDocumentMode runs. Cell edits, the recalculation command and picked products all use one
 * round trip: the grid row is read into a QuoteLine, rewritten against a QuoteContext built from
 * the customer box, and written back. Loading, saving and printing hand a QuoteDocument or the
 * current header to the quote store and print functions.
 */
#include "sales/salequote.h"

#include "core/datafunctions.h"
#include "core/gridfill.h"
#include "core/sysparas.h"
#include "core/windowregistry.h"
#include "platform/packedlist.h"
#include "platform/database.h"
#include "platform/datebox.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/messages.h"
#include "sales/linegrid.h"
#include "sales/quotelists.h"
#include "sales/quoteprint.h"
#include "sales/quotegrid.h"
#include "sales/quotelookups.h"
#include "sales/recentpricepanel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace sales {

TfrmSaleQuote::TfrmSaleQuote(QWidget* parent) : LineDocumentEditor(quoteKind(), parent) {
    setObjectName(QStringLiteral("frmSaleQuote"));
    setWindowTitle(QStringLiteral("销售(报价)单"));
    sprecalc = new QToolButton(this);
    sprecalc->setObjectName(QStringLiteral("sprecalc"));
    sprecalc->setText(QStringLiteral("重算"));
    sprecalc->setToolTip(QStringLiteral("重新计算结构成本"));
    sprecalc->setAutoRaise(true);
    sprecalc->setFocusPolicy(Qt::NoFocus);
    // The title command's click runs sprecalcClick, which recalculates every data row of the grid.
    addTitleCommand(sprecalc, [this] { sprecalcClick(); });

    buildHeader();

    // Layout, lists and a new document are set up at creation, so that an
    // opener can set FCurrentID and call ApplyDocumentMode before showing.
    guarded([this] {
        layoutQuoteGrid();
        eddate->setDate(QDate::currentDate());
        // A new quote is valid for seven days from today; NewDocumentFields applies the same
        // default again.
        edvaliddate->setDate(QDate::currentDate().addDays(7));
        fillLists();
    });
    // Runs after the guarded set-up, so the document mode starts from a laid-out grid and filled
    // lists.
    ApplyDocumentMode();
}

void TfrmSaleQuote::buildHeader() {
    edcontractno = textBox(this, "edcontractno");
    edcontractno->setToolTip(QStringLiteral("填写了合同号，即表示该报价单已经正式成为合同"));
    edvaliddate = platform::dayBox(this, "edvaliddate");
    edchallange = textBox(this, "edchallange");
    buildCommonHeaderFields();
    layHeader(edcontractno,
              {{1, 1, QStringLiteral("竞争对手:"), edchallange},
               {1, 3, QStringLiteral("有效日期:"), edvaliddate},
               {2, 0, QStringLiteral("备    注:"), edmemo}},
              {edcs, edcontractno, eddate, edaddress, edchallange, edchepai, edvaliddate, edmemo, edzhidan,
               edjingshou, edyewuyuan});
}

void TfrmSaleQuote::layoutQuoteGrid() {
    layoutGrid();
    const QStringList hints = QuoteHeaderHints();
    // Hints start at column 1 and stop at whichever runs out first, the hint list or the grid's
    // columns, so surplus hints are ignored and surplus columns get none.
    for (int col = 1; col < hints.size() && col < gridModel->gridColCount(); ++col)
        gridModel->setHeaderHint(col, hints[col]);
}

void TfrmSaleQuote::fillLists() {
    refill(edzhidan, QuoteDistinctValues(QStringLiteral("fzhidan")));
    refill(edjingshou, QuoteDistinctValues(QStringLiteral("fjingshou")));
    refill(edyewuyuan, QuoteDistinctValues(QStringLiteral("fyewuyuan")));
    platform::setLongListRows(edcs, CustomerRows());
}

void TfrmSaleQuote::NewDocumentFields() {
    LineDocumentEditor::NewDocumentFields();
    // The base resets the shared fields; the contract number is cleared because, per its tooltip,
    // a filled one marks the quote as a contract.
    edvaliddate->setDate(QDate::currentDate().addDays(7));
    edcontractno->clear();
    fillLists();
}

QuoteContext TfrmSaleQuote::context() const {
    // Built from the customer box each time it is called, so a rule uses whichever customer is
    // typed at that moment.
    return databaseQuoteContext(edcs->currentText());
}

QStringList TfrmSaleQuote::inputTexts() const {
    const QuoteHeader h = header();
    // The three quote-only fields follow the base's texts, the valid date as ISO text.
    return LineDocumentEditor::inputTexts() +
           QStringList{h.contractNo, h.validDate.toString(Qt::ISODate), h.challenge};
}

QuoteHeader TfrmSaleQuote::header() const {
    QuoteHeader h;
    readCommonHeader(h);
    h.contractNo = edcontractno->text();
    h.validDate = edvaliddate->date();
    h.challenge = edchallange->text();
    return h;
}

bool TfrmSaleQuote::advgridCellValidate(int col, int row, QString& text) {
    // The whole row is read so that the column's rule can rewrite any cell of it, not only the
    // edited one.
    QuoteLine line = quoteLineFromGrid(*gridModel, row);
    line[col] = text;
    const bool refresh = applyQuoteCellRule(line, col, context());
    text = line[col];
    // The edited cell too, so that the totals below see the new text.
    quoteLineToGrid(*gridModel, row, line);
    // Totals and recent prices are refreshed only when the rule asks for it; the method always
    // returns true, so the rewritten text is always kept.
    if (refresh) {
        refreshTotals();
        showRecentPricesOf(row);
    }
    return true;
}

void TfrmSaleQuote::advgridCellChanging(int col, int row) {
    LineDocumentEditor::currentCellMoved(col, row);
}

void TfrmSaleQuote::sprecalcClick() {
    focusCustomer();
    // The context is read once before the loop, so every row from 1 to the last data row is
    // recalculated against the same customer.
    const QuoteContext ctx = context();
    // The begin/end update pair brackets the rewrite of all rows.
    gridModel->beginUpdate();
    for (int row = 1; row <= gridModel->lastDataRow(); ++row) {
        QuoteLine line = quoteLineFromGrid(*gridModel, row);
        recalcQuoteLine(line, ctx);
        quoteLineToGrid(*gridModel, row, line);
    }
    gridModel->endUpdate();
}

void TfrmSaleQuote::WMProductSelected(int modelId) {
    // The target row is chosen before the product is read; when no product comes back the row is
    // left untouched.
    const int row = pickTargetRow(*gridModel, kind().columns);
    const auto product = ReadPickedProduct(modelId);
    if (!product)
        return;
    QuoteLine line = quoteLineFromGrid(*gridModel, row);
    fillPickedProduct(line, *product, context());
    quoteLineToGrid(*gridModel, row, line);
}

void TfrmSaleQuote::LoadQuote() {
    const QuoteDocument doc = LoadQuoteDocument(FCurrentID, QuoteSettings::fromSysParas());
    const QuoteHeader& h = doc.header;
    // The header boxes are filled only when the document has lines; otherwise they keep what they
    // show, while the grid is still replaced by the empty line list and the totals recomputed.
    if (!doc.lines.empty()) {
        showCommonHeader(h);
        edcontractno->setText(h.contractNo);
        edchallange->setText(h.challenge);
        edBillNo->setText(h.billNo);
        // An invalid stored date leaves the date box as it was.
        if (h.date.isValid())
            eddate->setDate(h.date);
        if (h.validDate.isValid())
            edvaliddate->setDate(h.validDate);
    }
    quoteLinesToGrid(*gridModel, doc.lines);
    refreshTotals();
}

bool TfrmSaleQuote::SaveQuote() {
    focusCustomer();
    QuoteDocument doc;
    doc.currentId = FCurrentID;
    doc.header = header();
    doc.lines = quoteLinesFromGrid(*gridModel);
    // On a refusal tookSave returns false and the grid keeps what was typed; on success the grid
    // is rewritten from the lines the save result carries.
    const QuoteSaveResult r = SaveQuoteDocument(doc, SysParas.NameModelSpecRule);
    if (!tookSave(r))
        return false;
    quoteLinesToGrid(*gridModel, r.lines);
    savedHint();
    return true;
}

void TfrmSaleQuote::PrintQuote(bool print, bool flag) {
    // The header comes from the boxes as they are now, not from the stored quote.
    runPrint(BuildQuotePrint(FCurrentID, header()), print, flag);
}

void registerQuoteWindow() {
    core::registerWindow(QStringLiteral("quote"), [] { return new TfrmSaleQuote; });
}

}  // namespace sales
