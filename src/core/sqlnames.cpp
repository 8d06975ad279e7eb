/*
 * Checks table and column names against the schema catalogue held by the database facade and
 * returns them quoted as stored. The overloads without a database use the shared instance.
 */
#include "core/sqlnames.h"

#include "platform/database.h"

namespace core {

QString CheckedTable(platform::Database& db, const QString& table) {
    // The facade keeps the catalogue, so a check costs a hash look-up.
    const QString stored = db.storedTableName(table.trimmed());
    // An empty stored name means the look-up found nothing; the error text carries the name as
    // passed in, untrimmed.
    if (!stored.isEmpty())
        return platform::quoteIdentifier(stored);
    throw platform::SqlError(QStringLiteral("数据库中没有表“%1”").arg(table));
}

QString CheckedTable(const QString& table) {
    return CheckedTable(platform::Database::instance(), table);
}

QString CheckedColumn(platform::Database& db, const QString& table, const QString& column) {
    const QString wanted = column.trimmed();
    // "*" skips the look-up so that a select-all column list passes through unquoted.
    if (wanted == QLatin1String("*"))
        return wanted;
    const QString stored = db.storedColumnName(table.trimmed(), wanted);
    if (!stored.isEmpty())
        return platform::quoteIdentifier(stored);
    throw platform::SqlError(QStringLiteral("表“%1”中没有列“%2”").arg(table, column));
}

QString CheckedColumn(const QString& table, const QString& column) {
    return CheckedColumn(platform::Database::instance(), table, column);
}

}  // namespace core
