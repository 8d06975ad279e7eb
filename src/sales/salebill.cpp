/*
 * Builds the sale bill window on LineDocumentEditor with the bill kind. The window has a header
 * with contract number and invoicing state, the line grid, and an import command that fills the
 * grid from quote lines chosen in a dialog. Cell edits pass through applyBillCellRule, then the
 * totals and recent prices are refreshed. Load, save and print use FCurrentID and the header read
 * from the widgets.
 */
#include "sales/salebill.h"

#include "core/sysparas.h"
#include "core/windowregistry.h"
#include "platform/packedlist.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/messages.h"
#include "sales/billprint.h"
#include "sales/documentlinegrid.h"
#include "sales/documentlists.h"
#include "sales/importquote.h"
#include "sales/linegrid.h"
#include "sales/quotelookups.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>

namespace sales {

TfrmSaleBill::TfrmSaleBill(QWidget* parent) : LineDocumentEditor(billKind(), parent) {
    setObjectName(QStringLiteral("frmSaleBill"));
    setWindowTitle(QStringLiteral("销售(送货)单"));
    spImport = documentCommandButton(QStringLiteral("引入"), QStringLiteral("从报价单引入"), this);
    spImport->setObjectName(QStringLiteral("spImport"));
    addTitleCommand(spImport, [this] { spImportClick(); });

    buildHeader();
    // Layout, lists and a new bill are set up at creation, so that an opener
    // can set FCurrentID and call ApplyDocumentMode before showing.
    guarded([this] {
        layoutGrid();
        eddate->setDate(QDate::currentDate());
        fillLists();
    });
    ApplyDocumentMode();
}

void TfrmSaleBill::buildHeader() {
    edcontractno = listBox(this, "edcontractno");
    edinvoice = new QComboBox(this);
    edinvoice->setObjectName(QStringLiteral("edinvoice"));
    // Index -1 leaves no invoicing state chosen, so header() reads an empty invoice.
    edinvoice->addItems(kInvoiceStates);
    edinvoice->setCurrentIndex(-1);
    buildCommonHeaderFields();
    layHeader(edcontractno, {{1, 1, QStringLiteral("开    票:"), edinvoice}, {1, 3, QStringLiteral("备注:"), edmemo}},
              {edcs, edcontractno, eddate, edaddress, edinvoice, edchepai, edmemo, edzhidan, edjingshou,
               edyewuyuan});
}

void TfrmSaleBill::fillLists() {
    const QString table = billKind().table;
    refill(edzhidan, DocumentDistinctValues(table, QStringLiteral("fzhidan"), true));
    refill(edjingshou, DocumentDistinctValues(table, QStringLiteral("fjingshou"), true));
    refill(edyewuyuan, DocumentDistinctValues(table, QStringLiteral("fyewuyuan"), true));
    platform::setLongListRows(edcs, CustomerRows());
    // Every quote that carries a contract number, open lines or not.
    refill(edcontractno,
           DocumentDistinctValues(quoteKind().table, QStringLiteral("fcontractno"), true));
}

void TfrmSaleBill::NewDocumentFields() {
    // The base resets first; then the contract text is cleared and the lists are read again, so
    // texts saved since the last fill appear.
    LineDocumentEditor::NewDocumentFields();
    edcontractno->setEditText(QString());
    // The invoicing state keeps its choice.
    fillLists();
}

QStringList TfrmSaleBill::inputTexts() const {
    const BillHeader h = header();
    return LineDocumentEditor::inputTexts() + QStringList{h.contractNo, h.invoice};
}

BillHeader TfrmSaleBill::header() const {
    BillHeader h;
    readCommonHeader(h);
    h.contractNo = edcontractno->currentText();
    // With nothing selected the invoice is empty, whatever text the combo box holds.
    h.invoice = edinvoice->currentIndex() >= 0 ? edinvoice->currentText() : QString();
    return h;
}

// With withNumberAndDate false, as on import, the bill keeps its own number, date and invoicing
// state and takes only the common fields and contract number.
void TfrmSaleBill::setHeader(const BillHeader& h, bool withNumberAndDate) {
    showCommonHeader(h);
    edcontractno->setEditText(h.contractNo);
    if (!withNumberAndDate)
        return;
    edBillNo->setText(h.billNo);
    // An invalid stored date leaves the date edit as it was.
    if (h.date.isValid())
        eddate->setDate(h.date);
    // Nothing is chosen when the stored state is neither item.
    edinvoice->setCurrentIndex(edinvoice->findText(h.invoice));
}

void TfrmSaleBill::showLines(const BillLines& lines) {
    linesToGrid(*gridModel, lines);
    refreshTotals();
}

bool TfrmSaleBill::advgridCellValidate(int col, int row, QString& text) {
    // The rule runs on a copy of the whole row because it may change cells other than the edited
    // one. The edited text returns through text, and the function always accepts the edit.
    BillLine line = lineFromGrid<BillLine>(*gridModel, row);
    line[col] = text;
    applyBillCellRule(line, col, BillSettings::fromSysParas());
    text = line[col];
    // The edited cell too, so that the totals below see the new text.
    lineToGrid(*gridModel, row, line);
    refreshTotals();
    showRecentPricesOf(row);
    return true;
}

void TfrmSaleBill::WMProductSelected(int modelId) {
    // The target row is chosen before the product read; if the product no longer exists, nothing
    // is written.
    const int row = pickTargetRow(*gridModel, kind().columns);
    const auto product = ReadPickedProduct(modelId);
    if (!product)
        return;
    gridModel->setCell(BcCode, row, product->code);
    gridModel->setCell(BcName, row, product->name);
    gridModel->setCell(BcModel, row, product->model);
    gridModel->setCell(BcSpec, row, product->specification);
    gridModel->setCell(BcUnit, row, product->unit);
    // The product's factory price becomes the line's price.
    gridModel->setCell(BcPrice, row, product->factoryPrice);
}

void TfrmSaleBill::spImportClick() {
    // FCurrentID "0" marks an unsaved bill. For a stored bill, importing first asks, then starts a
    // new bill; a No leaves everything as it was.
    if (FCurrentID != QLatin1String("0")) {
        if (!platform::askYesNo(
                this, QStringLiteral("您正在编辑单据，引入操作将放弃现有编辑，重新新增一张销售单，继续吗？")))
            return;
        spnewbillClick();
    }
    QList<QuoteLineRef> chosen;
    // A cancelled dialog or an empty choice ends here. If a stored bill was open, the new bill has
    // already replaced it.
    if (!chooseQuoteLines(chosen) || chosen.isEmpty())
        return;
    importQuoteLines(chosen);
}

bool TfrmSaleBill::chooseQuoteLines(QList<QuoteLineRef>& chosen) {
    TfrmImportQuote dlg(this);
    dlg.exec();
    if (!dlg.Confirmed)
        return false;
    // The two ID lists pair by index, and entries beyond the shorter list are dropped. Example:
    // three inter IDs and two entry IDs give two refs.
    for (int i = 0; i < dlg.QuoteInterIDs.size() && i < dlg.QuoteEntryIDs.size(); ++i)
        chosen.push_back({dlg.QuoteInterIDs[i].toLongLong(), dlg.QuoteEntryIDs[i].toLongLong()});
    return true;
}

void TfrmSaleBill::importQuoteLines(const QList<QuoteLineRef>& chosen) {
    const ImportedQuoteLines imported = ReadQuoteLinesForBill(chosen, BillSettings::fromSysParas());
    // The grid is laid out afresh, so that changed grid settings show.
    layoutGrid();
    // An empty import leaves the header as typed; only the grid is refilled.
    if (!imported.lines.empty())
        setHeader(imported.header, false);
    showLines(imported.lines);
}

void TfrmSaleBill::LoadBill() {
    const BillDocument doc = LoadBillDocument(FCurrentID, BillSettings::fromSysParas());
    // When FCurrentID has no rows, the header keeps its current fields and only the grid is
    // refilled.
    if (!doc.lines.empty())
        setHeader(doc.header, true);
    showLines(doc.lines);
}

bool TfrmSaleBill::SaveBill() {
    focusCustomer();
    BillDocument doc;
    doc.currentId = FCurrentID;
    doc.header = header();
    doc.lines = linesFromGrid<BillLine>(*gridModel);
    // The name/model/specification rule and the personal cost setting are read from SysParas at
    // the moment of saving.
    const BillSaveResult r = SaveBillDocument(doc, SysParas.NameModelSpecRule,
                                              BillSettings::fromSysParas().autoPersonalCost);
    // When tookSave is false, the grid keeps what was typed and the save returns false.
    if (!tookSave(r))
        return false;
    // The grid is refilled from the saved result instead of keeping the typed lines.
    showLines(r.lines);
    savedHint();
    return true;
}

void TfrmSaleBill::PrintBill(bool print, bool flag) {
    runPrint(BuildBillPrint(FCurrentID, header()), print, flag);
}

void registerBillWindow() {
    // Registers a factory under "bill"; each call makes a new window with no parent.
    core::registerWindow(QStringLiteral("bill"), [] { return new TfrmSaleBill; });
}

}  // namespace sales
