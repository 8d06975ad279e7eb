#pragma once
// A floor of "the same statements": the statements a piece of the program's
// work runs on its connection, caught as SQLite starts each (bound values
// written in), and run again on another connection through the C interface.
#include <QStringList>

#include <functional>

struct sqlite3;

namespace bench {

// The SQLite handle under the program's connection (Database::instance()).
sqlite3* programConnection();

struct TracedStatements {
    QStringList all;    // every statement in the order run, values in place
    QStringList reads;  // the reads among them, in the order run
    int writes = 0;     // statements that change the file (not replayed)
};

// Runs `work` once and returns the statements it ran on `conn`.
TracedStatements traceStatements(sqlite3* conn, const std::function<void()>& work);

// Runs the reads again on `db`, every row fetched as text; rows read.
long long replayStatements(sqlite3* db, const QStringList& reads);

}  // namespace bench
