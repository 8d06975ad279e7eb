/*
 * Reads the quote window's list data from the database: the distinct texts of three allowed header
 * columns, and one hint per line grid column from the grid settings rows of cqsalequote.
 */
#include "sales/quotelists.h"

#include "core/datafunctions.h"
#include "platform/database.h"
#include "sales/documentlists.h"
#include "sales/quoteline.h"

#include <QSqlQuery>

namespace sales {

namespace {
platform::Database& db() {
    return platform::Database::instance();
}
}  // namespace

QStringList QuoteDistinctValues(const QString& column) {
    static const QStringList allowed = {QStringLiteral("fzhidan"), QStringLiteral("fjingshou"),
                                        QStringLiteral("fyewuyuan")};
    // Only the three listed columns are passed on; any other name returns an empty list without a
    // query.
    if (!allowed.contains(column))
        return {};
    return DocumentDistinctValues(QStringLiteral("cqsalequote"), column, false);
}

QStringList QuoteHeaderHints() {
    // One read for every column; where an index is stored twice its first row counts.
    QStringList hints(QuoteColumnCount);
    QList<bool> seen(QuoteColumnCount, false);
    QSqlQuery q = db().query(
        QStringLiteral("SELECT findex, FHint FROM picxGridsetting WHERE ftablename='cqsalequote' "
                       "ORDER BY rowid"));
    while (q.next()) {
        bool ok = false;
        const int col = q.value(0).toInt(&ok);
        // A row whose index is not a number, or is outside 0..20, is skipped. Because rows come in
        // rowid order and a filled index is skipped, the earliest row wins. A column with no row
        // keeps an empty hint.
        if (!ok || col < 0 || col >= QuoteColumnCount || seen[col])
            continue;
        seen[col] = true;
        hints[col] = core::VariantText(q.value(1));
    }
    return hints;
}

}  // namespace sales
