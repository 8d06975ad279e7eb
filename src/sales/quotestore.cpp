/*
 * Stores quotes through one shared DocumentStore of quoteKind. CheckQuote refuses bad input.
 * SaveQuoteDocument checks, claims a key and number, and inserts every product line as a row in
 * one transaction. LoadQuoteDocument reads the rows of a key back as grid texts. The insert and
 * read column lists are fixed orders that must stay in step with the values and indices used
 * beside them.
 */
#include "sales/quotestore.h"

#include "core/datafunctions.h"
#include "core/salesroutines.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/numfmt.h"
#include "sales/documentgridtext.h"

#include <QSqlQuery>


namespace sales {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

platform::Database& db() {
    return platform::Database::instance();
}

// Passed to checkProductLines to name a number column; every other column gets an empty text.
QString numberCellCaption(int col) {
    switch (col) {
    case QcQty: return QStringLiteral("数量");
    case QcStructCost: return QStringLiteral("结构成本");
    case QcPersonalCost: return QStringLiteral("个人成本");
    case QcCostMargin: return QStringLiteral("成本毛利率");
    case QcPrice: return QStringLiteral("单价");
    case QcQuoteMargin: return QStringLiteral("报价毛利率");
    case QcAmount: return QStringLiteral("金额");
    case QcProfit: return QStringLiteral("利润");
    default: return {};
    }
}

// A number cell's value for the insert: empty is 0; the checks have refused a
// cell that is not a number before anything is written.
double cellValue(const QuoteLine& line, int col) {
    if (line.isEmpty(col))
        return 0.0;
    return platform::ParseNumber(line[col]).value_or(0.0);
}

const DocumentStore& store() {
    // A function-local static, built on the first call; every later call shares the same store.
    static const DocumentStore s(quoteKind());
    return s;
}

void insertLine(const QuoteHeader& h, const QString& interId, int entry, const QuoteLine& l,
                const QString& billNo) {
    // These names pair one to one, in order, with the values below: head columns first, then the
    // line columns. The line columns are not in grid order; for example, price and amount come
    // before color.
    static const QStringList columns =
        kDocumentHeadColumns +
        QStringList{QStringLiteral("fbianma"),    QStringLiteral("Fname"),     QStringLiteral("fxinghao"),
                    QStringLiteral("fguige"),     QStringLiteral("fqty"),      QStringLiteral("funit"),
                    QStringLiteral("fprice"),     QStringLiteral("famount"),   QStringLiteral("fcolor"),
                    QStringLiteral("fpack"),      QStringLiteral("fcompany"),  QStringLiteral("fdescription"),
                    QStringLiteral("FValidDate"), QStringLiteral("FJGCB"),     QStringLiteral("FGRCB"),
                    QStringLiteral("FCBMLL"),     QStringLiteral("FBJMLL"),    QStringLiteral("FRL"),
                    QStringLiteral("FChallenge"), QStringLiteral("FMaterialPrice")};
    // Number cells go in as doubles and the other cells as typed texts, except that the material
    // price is trimmed and the competitor passes through TrimKey. The valid date comes from the
    // header and is repeated on every row.
    store().insertRow(columns, documentHeadValues(h, interId, entry, billNo) +
                                   QVariantList{l[QcCode],
                                                l[QcName],
                                                l[QcModel],
                                                l[QcSpec],
                                                cellValue(l, QcQty),
                                                l[QcUnit],
                                                cellValue(l, QcPrice),
                                                cellValue(l, QcAmount),
                                                l[QcColor],
                                                l[QcPack],
                                                l[QcCompany],
                                                l[QcDescription],
                                                h.validDate.toString(kDateFormat),
                                                cellValue(l, QcStructCost),
                                                cellValue(l, QcPersonalCost),
                                                cellValue(l, QcCostMargin),
                                                cellValue(l, QcQuoteMargin),
                                                cellValue(l, QcProfit),
                                                core::TrimKey(h.challenge),
                                                l[QcMaterialPrice].trimmed()});
}

}  // namespace

QString NextQuoteNumber() {
    return store().nextNumber();
}

QuoteRefusal CheckQuote(const QuoteDocument& doc, const QString& rule) {
    if (QuoteRefusal r = store().checkHeader(doc.currentId, doc.header.customer,
                                             doc.header.billNo))
        return r;
    // Built once: the columns for which isQuoteNumberColumn holds, that is 9 and 11 to 17.
    static const std::vector<int> numberColumns = [] {
        std::vector<int> cols;
        for (int col = 0; col < QuoteColumnCount; ++col)
            if (isQuoteNumberColumn(col))
                cols.push_back(col);
        return cols;
    }();
    // A number cell of a product line passes when ParseNumber succeeds on its text;
    // numberCellCaption names the column that fails.
    return checkProductLines(
        doc.lines, rule, numberColumns,
        [](const QuoteLine& l, int col) { return platform::ParseNumber(l[col]).has_value(); },
        numberCellCaption);
}

QuoteSaveResult SaveQuoteDocument(const QuoteDocument& doc, const QString& rule) {
    QuoteSaveResult out;
    // The checks run before the transaction opens, so a refused quote writes nothing.
    out.refusal = CheckQuote(doc, rule);
    if (out.refusal)
        return out;

    // Nothing below is committed until tx.commit.
    platform::Transaction tx(db());
    // When claimInto returns false, the save ends with whatever claimInto left in out.
    if (!store().claimInto(out, doc.currentId, doc.header.billNo))
        return out;

    // Only product lines by the rule are stored, and they are numbered from 1 without gaps.
    // Example: if grid rows 1 to 3 have row 2 blank, entries 1 and 2 are stored. The result
    // carries these lines, not the document's.
    out.lines = productLines(doc.lines, rule);
    for (size_t i = 0; i < out.lines.size(); ++i) {
        QuoteLine& l = out.lines[i];
        const int entry = static_cast<int>(i) + 1;
        insertLine(doc.header, out.interId, entry, l, out.billNo);
        // The returned line is stamped with the key and entry it was stored under.
        l.stamp(out.interId, entry);
    }
    // Bill lines point to quote lines by position; keep their delivered
    // quantities right for the lines as now stored (this quote's only).
    core::SyncQuoteOutQtyFor({out.interId.toLongLong()});
    // The delivered quantities are synced before this commit, so they land in the same transaction
    // as the new rows.
    tx.commit();
    return out;
}

QuoteDocument LoadQuoteDocument(const QString& interId, const QuoteSettings& settings) {
    // Grid columns 1..20 in order, then the header.
    static const QStringList columns =
        QStringList{QStringLiteral("FInterID"), QStringLiteral("FEntryID"), QStringLiteral("fbianma"),
                    QStringLiteral("fname"),    QStringLiteral("fxinghao"), QStringLiteral("fguige"),
                    QStringLiteral("fcolor"),   QStringLiteral("fpack"),    QStringLiteral("fqty"),
                    QStringLiteral("funit"),    QStringLiteral("FJGCB"),    QStringLiteral("FGRCB"),
                    QStringLiteral("FCBMLL"),   QStringLiteral("fprice"),   QStringLiteral("FBJMLL"),
                    QStringLiteral("famount"),  QStringLiteral("FRL"),      QStringLiteral("fcompany"),
                    QStringLiteral("fdescription"), QStringLiteral("FMaterialPrice")} +
        kDocumentHeadReadColumns +
        QStringList{QStringLiteral("FChallenge"), QStringLiteral("fvaliddate")};
    // head is 20, the number of line columns in the list. FChallenge and fvaliddate follow the
    // head read columns and are read at head + 10 and head + 11.
    constexpr int head = QuoteColumnCount - 1;
    QuoteDocument doc;
    doc.currentId = interId;
    const QList<QVariantList> rows = store().readRows(interId, columns);
    for (const QVariantList& row : rows) {
        // The header is read from the first row only; insertLine writes the same head values on
        // every row of a key.
        if (doc.lines.empty()) {
            readDocumentHead(doc.header, row, head);
            doc.header.challenge = gridText(row[head + 10]);
            doc.header.validDate = storedDate(row[head + 11]);
        }
        // Entries are numbered 1, 2, ... in the order the rows are read.
        QuoteLine l = lineFromStoredRow<QuoteLine>(row, int(doc.lines.size()) + 1);
        // The quote shows a stored 0 as an empty cell.
        l[QcQty] = gridNumber(row[QcQty - 1], settings.qtyFormat, true);
        for (int col : {QcStructCost, QcPersonalCost, QcCostMargin, QcPrice, QcQuoteMargin})
            l[col] = gridNumber(row[col - 1], settings.priceFormat, true);
        // Amount and profit always use kAmountFormat; the settings only format quantity and the
        // price-like columns.
        for (int col : {QcAmount, QcProfit})
            l[col] = gridNumber(row[col - 1], kAmountFormat, true);
        doc.lines.push_back(l);
    }
    return doc;
}

}  // namespace sales
