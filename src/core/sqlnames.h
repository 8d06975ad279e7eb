#pragma once
// Table and column names that reach a statement from data (grid settings,
// knowledge index) or from a caller are looked up in the real schema first and
// then quoted; a name that is not there is refused with SqlError.
#include <QString>

namespace platform {
class Database;
}

namespace core {

// The quoted table name as stored; throws platform::SqlError when no such table.
QString CheckedTable(const QString& table);
QString CheckedTable(platform::Database& db, const QString& table);

// The quoted column name as stored; throws platform::SqlError when the table
// has no such column. "*" is passed through unquoted.
QString CheckedColumn(const QString& table, const QString& column);
QString CheckedColumn(platform::Database& db, const QString& table, const QString& column);

}  // namespace core
