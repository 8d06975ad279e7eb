/*
 * Reads the distinct values of one column, choosing between one DISTINCT statement and a chain of
 * MIN seeks along an index that starts with the column; the helpers read a statement's first
 * column into packed rows or into texts.
 */
#include "core/distinctlist.h"

#include "platform/database.h"
#include "platform/packedrows.h"

namespace core {

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

// Past this many values one DISTINCT read is cheaper than a seek per value.
constexpr int kMaxSeeks = 256;

}  // namespace

std::shared_ptr<platform::PackedRows> ColumnRows(const QString& sql, const QVariantList& params) {
    platform::ReadOptions options;
    // Only the first field of each row is kept.
    options.maxFields = 1;
    return db().readRows(sql, params, options);
}

QStringList FirstColumnTexts(const platform::PackedRows& rows) {
    QStringList out;
    out.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.text(r, 0);
    return out;
}

QStringList ColumnTexts(const QString& sql, const QVariantList& params) {
    return FirstColumnTexts(*ColumnRows(sql, params));
}

QStringList DistinctColumnTexts(const QString& table, const QString& column, bool nonEmpty) {
    return FirstColumnTexts(*DistinctColumnRows(table, column, nonEmpty));
}

std::shared_ptr<platform::PackedRows> DistinctColumnRows(const QString& table, const QString& column,
                                                         bool nonEmpty, bool ordered) {
    const QString scan = QStringLiteral("SELECT DISTINCT %1 FROM %2%3")
                             .arg(column, table, nonEmpty ? QStringLiteral(" WHERE %1<>''").arg(column) : QString());
    const QString orderedScan = scan + QStringLiteral(" ORDER BY %1").arg(column);
    if (!db().hasIndexLeadingWith(table, column))
        return ColumnRows(ordered ? orderedScan : scan);
    // A loose index scan: each next value is the smallest above the last one
    // (in the column's collation, as DISTINCT compares).
    auto out = std::make_shared<platform::PackedRows>(1);
    out->columnNames << column;
    // NULL is never found by the seeks (MIN skips it and NULL > ? is never true), so it is added
    // first, where it sorts, when any row holds one.
    if (!nonEmpty && db().exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NULL").arg(table, column)))
        out->addNull();
    const QString next = QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %1 > ?").arg(column, table);
    // With nonEmpty the chain starts above the empty text, which skips both '' and NULL, matching
    // the WHERE column<>'' of the scan.
    QVariant value = nonEmpty ? QVariant(QStringLiteral(""))
                              : db().scalar(QStringLiteral("SELECT MIN(%1) FROM %2").arg(column, table));
    if (nonEmpty)
        value = db().scalar(next, {value});
    int values = 0;
    while (value.isValid() && !value.isNull()) {
        // Past 256 values the partial result is dropped for one ordered scan, ordered so that the
        // result keeps the same order the seek path gives.
        if (++values > kMaxSeeks)
            return ColumnRows(orderedScan);
        out->addValue(value);
        value = db().scalar(next, {value});
    }
    return out;
}

}  // namespace core
