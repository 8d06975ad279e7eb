/*
 * Assembles what a printed quote gives the report. That is the common document head values plus
 * the valid date and competitor, the line totals, a single material price, and the query of the
 * quote's lines under one key.
 */
#include "sales/quoteprint.h"

#include "core/capitals.h"
#include "core/datafunctions.h"
#include "platform/database.h"
#include "sales/documentprint.h"

#include <QSqlQuery>

namespace sales {

namespace {
platform::Database& db() {
    return platform::Database::instance();
}
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
}  // namespace

QuotePrintData BuildQuotePrint(const QString& interId, const QuoteHeader& h) {
    QuotePrintData p;
    addDocumentHeadValues(p, h, [&] {
        p.add(QStringLiteral("有效日期"), h.validDate.toString(kDateFormat));
        p.add(QStringLiteral("竞争对手"), h.challenge);
    });
    // The key is converted once and used by all three reads; a text that is not a number gives 0.
    const qlonglong key = interId.toLongLong();
    addLineTotals(p, QStringLiteral("cqsalequote"), key);
    // Among the quote's lines that have a non-empty material price, the longest text is printed as
    // the quote's one material price.
    p.add(QStringLiteral("材料价格"),
        core::VariantText(db().scalar(
            QStringLiteral("SELECT fmaterialprice FROM cqsalequote WHERE FInterID=? AND "
                           "length(fmaterialprice)>0 ORDER BY length(fmaterialprice) DESC "
                           "LIMIT 1"),
            {key})));

    p.query = documentLinesQuery(QStringLiteral("cqsalequote"), key);
    return p;
}

}  // namespace sales
