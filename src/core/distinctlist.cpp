#include "core/distinctlist.h"

#include "core/datafunctions.h"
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

QStringList ColumnTexts(const QString& sql, const QVariantList& params) {
    platform::ReadOptions options;
    options.maxFields = 1;
    const auto rows = db().readRows(sql, params, options);
    QStringList out;
    out.reserve(rows->rowCount());
    for (int r = 0; r < rows->rowCount(); ++r)
        out << rows->text(r, 0);
    return out;
}

QStringList DistinctColumnTexts(const QString& table, const QString& column, bool nonEmpty) {
    const QString scan = QStringLiteral("SELECT DISTINCT %1 FROM %2%3")
                             .arg(column, table, nonEmpty ? QStringLiteral(" WHERE %1<>''").arg(column) : QString());
    if (!db().hasIndexLeadingWith(table, column))
        return ColumnTexts(scan);
    // A loose index scan: each next value is the smallest above the last one
    // (in the column's collation, as DISTINCT compares).
    QStringList out;
    if (!nonEmpty && db().exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NULL").arg(table, column)))
        out << QString();
    const QString next = QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %1 > ?").arg(column, table);
    QVariant value = nonEmpty ? QVariant(QStringLiteral(""))
                              : db().scalar(QStringLiteral("SELECT MIN(%1) FROM %2").arg(column, table));
    if (nonEmpty)
        value = db().scalar(next, {value});
    while (value.isValid() && !value.isNull()) {
        if (out.size() >= kMaxSeeks)
            return ColumnTexts(scan + QStringLiteral(" ORDER BY %1").arg(column));
        out << VariantText(value);
        value = db().scalar(next, {value});
    }
    return out;
}

}  // namespace core
