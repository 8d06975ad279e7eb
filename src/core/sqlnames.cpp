#include "core/sqlnames.h"

#include "platform/database.h"

namespace core {

QString CheckedTable(platform::Database& db, const QString& table) {
    const QString wanted = table.trimmed();
    for (const QString& t : db.tables())
        if (t.compare(wanted, Qt::CaseInsensitive) == 0)
            return platform::quoteIdentifier(t);
    throw platform::SqlError(QStringLiteral("数据库中没有表“%1”").arg(table));
}

QString CheckedTable(const QString& table) {
    return CheckedTable(platform::Database::instance(), table);
}

QString CheckedColumn(platform::Database& db, const QString& table, const QString& column) {
    const QString wanted = column.trimmed();
    if (wanted == QLatin1String("*"))
        return wanted;
    for (const QString& c : db.columns(table.trimmed()))
        if (c.compare(wanted, Qt::CaseInsensitive) == 0)
            return platform::quoteIdentifier(c);
    throw platform::SqlError(QStringLiteral("表“%1”中没有列“%2”").arg(table, column));
}

QString CheckedColumn(const QString& table, const QString& column) {
    return CheckedColumn(platform::Database::instance(), table, column);
}

}  // namespace core
