/*
 * Reads, checks, writes and deletes sale bills through a DocumentStore made for the bill kind,
 * mapping BillLine cells to cqsalebill columns. A save first runs the header and line checks. It
 * then, in one transaction, gathers the quotes the stored bill linked, claims the key and number,
 * inserts each product line, and resyncs the delivered quantities of the quotes linked before and
 * after. A delete likewise gathers the links before removing the rows. A load reads the rows back
 * in grid column order and formats the number cells for the grid.
 */
#include "sales/billstore.h"

#include "core/datafunctions.h"
#include "core/salesroutines.h"
#include "platform/database.h"
#include "platform/numfmt.h"
#include "sales/documentgridtext.h"
#include "sales/quotearithmetic.h"

#include <cmath>

namespace sales {

namespace {

// Built once on first use and shared by every function in this file.
const DocumentStore& store() {
    static const DocumentStore s(billKind());
    return s;
}

// These are the cells checked as numbers on product lines and written as numbers. On save, a blank
// one of these becomes 0.
constexpr int kNumberColumns[] = {BcQty, BcPrice, BcAmount, BcQuoteInterID, BcQuoteEntryID,
                                  BcPersonalCost};

// These are the captions that name a number cell in a refusal. Any other column gives an empty
// text.
QString numberCellCaption(int col) {
    switch (col) {
    case BcQty: return QStringLiteral("数量");
    case BcPrice: return QStringLiteral("单价");
    case BcAmount: return QStringLiteral("金额");
    case BcQuoteInterID: return QStringLiteral("报价单ID");
    case BcQuoteEntryID: return QStringLiteral("报价行号");
    case BcPersonalCost: return QStringLiteral("个人成本");
    default: return {};
    }
}

// The quote links are whole keys; the other number cells any number.
bool cellIsNumber(const BillLine& l, int col) {
    // A blank or non-numeric text fails here. A blank cell is therefore refused unless the checks
    // skip blanks before calling this.
    const auto v = platform::ParseNumber(l[col]);
    if (!v)
        return false;
    if (col == BcQuoteInterID || col == BcQuoteEntryID)
        return *v >= 0 && *v == std::floor(*v) && *v < 9e15;
    return true;
}

double cellValue(const BillLine& l, int col) {
    // A cell that does not parse reads as 0. The save calls this only after the checks have
    // passed.
    return platform::ParseNumber(l[col]).value_or(0.0);
}

void insertLine(const BillHeader& h, const QString& interId, int entry, const BillLine& l,
                const QString& billNo) {
    // The order of these names must match the order of the values passed below. The head columns
    // and their values come first.
    static const QStringList columns =
        kDocumentHeadColumns +
        QStringList{QStringLiteral("fbianma"),       QStringLiteral("Fname"),
                    QStringLiteral("fxinghao"),      QStringLiteral("fguige"),
                    QStringLiteral("fqty"),          QStringLiteral("funit"),
                    QStringLiteral("fprice"),        QStringLiteral("FGRCB"),
                    QStringLiteral("famount"),       QStringLiteral("fcolor"),
                    QStringLiteral("fpack"),         QStringLiteral("fcompany"),
                    QStringLiteral("fdescription"),  QStringLiteral("FQuoteInterID"),
                    QStringLiteral("FQuoteEntryID"), QStringLiteral("finvoice")};
    // The quote keys are cast to whole numbers, and the invoice state goes through TrimKey. Every
    // other text cell is written as it stands in the line it is given.
    store().insertRow(columns, documentHeadValues(h, interId, entry, billNo) +
                                   QVariantList{l[BcCode],
                                                l[BcName],
                                                l[BcModel],
                                                l[BcSpec],
                                                cellValue(l, BcQty),
                                                l[BcUnit],
                                                cellValue(l, BcPrice),
                                                cellValue(l, BcPersonalCost),
                                                cellValue(l, BcAmount),
                                                l[BcColor],
                                                l[BcPack],
                                                l[BcCompany],
                                                l[BcDescription],
                                                qlonglong(cellValue(l, BcQuoteInterID)),
                                                qlonglong(cellValue(l, BcQuoteEntryID)),
                                                core::TrimKey(h.invoice)});
}

// The quotes whose lines these bill lines deliver.
QList<qlonglong> linkedQuotes(const BillLines& lines) {
    // A link counts only when both the quote key and the line key are positive. A quote linked by
    // several lines is listed once per line.
    QList<qlonglong> keys;
    for (const BillLine& l : lines) {
        const qlonglong key = qlonglong(cellValue(l, BcQuoteInterID));
        if (key > 0 && cellValue(l, BcQuoteEntryID) > 0)
            keys << key;
    }
    return keys;
}

}  // namespace

QString NextBillNumber() {
    return store().nextNumber();
}

DocumentRefusal CheckBill(const BillDocument& doc, const QString& rule) {
    if (DocumentRefusal r = store().checkHeader(doc.currentId, doc.header.customer,
                                                doc.header.billNo))
        return r;
    return checkProductLines(doc.lines, rule, kNumberColumns, cellIsNumber, numberCellCaption);
}

BillSaveResult SaveBillDocument(const BillDocument& doc, const QString& rule,
                                bool autoPersonalCost) {
    BillSaveResult out;
    out.refusal = CheckBill(doc, rule);
    if (out.refusal)
        return out;

    // Commit is reached only at the end. An early return after a failed claim, or an error thrown
    // on the way, never commits.
    platform::Transaction tx;
    QList<qlonglong> quotes;
    // For a stored bill, the quotes it linked are gathered before its rows are replaced. Quotes
    // whose lines were dropped from the bill therefore also get their delivered quantities
    // recomputed.
    if (doc.currentId != QLatin1String("0"))
        quotes = core::QuotesLinkedFromBill(doc.currentId.toLongLong());
    // On success, out carries the key and number used by the inserts below. On failure it is
    // returned with no line written.
    if (!store().claimInto(out, doc.currentId, doc.header.billNo))
        return out;

    // Only product lines by the rule are written. Entry numbers follow their position among them,
    // so skipped rows leave no gaps.
    out.lines = productLines(doc.lines, rule);
    for (size_t i = 0; i < out.lines.size(); ++i) {
        BillLine& l = out.lines[i];
        // The stored values; of these the grid shows only a filled-in cost.
        BillLine stored = l;
        for (int col : kNumberColumns) {
            stored[col] = stored[col].trimmed();
            if (stored[col].isEmpty())
                stored[col] = QStringLiteral("0");
        }
        // A line without its own cost is costed at its price.
        if (autoPersonalCost && stored[BcPersonalCost] == QLatin1String("0"))
            l[BcPersonalCost] = stored[BcPersonalCost] = stored[BcPrice];
        const int entry = static_cast<int>(i) + 1;
        insertLine(doc.header, out.interId, entry, stored, out.billNo);
        // The returned line now carries the bill key and entry number it was stored under.
        l.stamp(out.interId, entry);
    }
    // Quotes linked after the save join those linked before, and both go to one sync inside the
    // same transaction.
    quotes << linkedQuotes(out.lines);
    core::SyncQuoteOutQtyFor(quotes);
    tx.commit();
    return out;
}

void DeleteBillDocument(const QString& interId) {
    platform::Transaction tx;
    // The links must be read before the rows are deleted, or the quotes this bill delivered could
    // no longer be found.
    const QList<qlonglong> quotes = core::QuotesLinkedFromBill(interId.toLongLong());
    store().deleteRows(interId);
    core::SyncQuoteOutQtyFor(quotes);
    tx.commit();
}

BillDocument LoadBillDocument(const QString& interId, const BillSettings& settings) {
    // Grid columns 1..17 in order, then the header.
    static const QStringList columns =
        QStringList{QStringLiteral("FInterID"),      QStringLiteral("FEntryID"),
                    QStringLiteral("fbianma"),       QStringLiteral("fname"),
                    QStringLiteral("fxinghao"),      QStringLiteral("fguige"),
                    QStringLiteral("fcolor"),        QStringLiteral("fpack"),
                    QStringLiteral("fqty"),          QStringLiteral("funit"),
                    QStringLiteral("fprice"),        QStringLiteral("famount"),
                    QStringLiteral("fcompany"),      QStringLiteral("fdescription"),
                    QStringLiteral("FQuoteInterID"), QStringLiteral("FQuoteEntryID"),
                    QStringLiteral("FGRCB")} +
        kDocumentHeadReadColumns + QStringList{QStringLiteral("finvoice")};
    // Row index i holds grid column i + 1, hence the "- 1" below, and the header columns start at
    // index head.
    constexpr int head = BillColumnCount - 1;
    BillDocument doc;
    doc.currentId = interId;
    const QList<QVariantList> rows = store().readRows(interId, columns);
    for (const QVariantList& row : rows) {
        if (doc.lines.empty()) {
            // The header, including the invoice state, is read from the first row only.
            readDocumentHead(doc.header, row, head);
            doc.header.invoice = gridText(row[head + 10]);
        }
        BillLine l = lineFromStoredRow<BillLine>(row, int(doc.lines.size()) + 1);
        // The bill shows a stored 0 formatted, not blank.
        l[BcQty] = gridNumber(row[BcQty - 1], settings.qtyFormat, false);
        l[BcPrice] = gridNumber(row[BcPrice - 1], settings.priceFormat, false);
        l[BcAmount] = gridNumber(row[BcAmount - 1], kAmountFormat, false);
        // Personal cost is shown with the price format, not an amount format.
        l[BcPersonalCost] = gridNumber(row[BcPersonalCost - 1], settings.priceFormat, false);
        doc.lines.push_back(l);
    }
    return doc;
}

}  // namespace sales
