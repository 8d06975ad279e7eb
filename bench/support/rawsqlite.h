#pragma once
// The floor the benchmarks compare against: SQLite's C interface on a
// connection of its own, doing what the sqlite3 shell does with a statement.
#include <QString>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace bench {

// A connection of its own to the file (SQLITE_OPEN_READONLY or _READWRITE);
// throws when it cannot be opened.
sqlite3* openRaw(const QString& path, int flags);

// Binds the values to the statement's parameters in order: whole numbers as
// integers, reals as reals, everything else as text.
void bindAll(sqlite3_stmt* st, const QVariantList& params);

// Runs one statement to its end with every column of every row fetched as
// text; the rows read. An error ends the program: a floor that failed would
// make every ratio after it a lie.
long long rawRead(sqlite3* db, const QString& sql, const QVariantList& params = {});

}  // namespace bench
