/*
 * Catches the statements run on the program's own SQLite connection and replays them.
 * traceStatements installs a trace callback that records each statement with its values expanded
 * and splits reads from writes. replayStatements then runs the reads again through rawRead on
 * another connection.
 */
#include "statementtrace.h"

#include "platform/database.h"
#include "rawsqlite.h"

#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

#include <stdexcept>

namespace bench {

sqlite3* programConnection() {
    const QVariant h = platform::Database::instance().handle().driver()->handle();
    // The driver hands out its native handle inside a QVariant; the type name check ensures the
    // cast below reads a sqlite3 pointer.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw std::runtime_error("the program's connection is not SQLite");
    return *static_cast<sqlite3* const*>(h.constData());
}

namespace {

int onStatement(unsigned type, void* context, void* statement, void* text) {
    if (type != SQLITE_TRACE_STMT)
        return 0;
    // Statements of triggers come as comments; their outer statement counts.
    if (static_cast<const char*>(text)[0] == '-' && static_cast<const char*>(text)[1] == '-')
        return 0;
    auto* out = static_cast<TracedStatements*>(context);
    auto* stmt = static_cast<sqlite3_stmt*>(statement);
    // Expansion can return null; the statement's own text, with its placeholders, is then used.
    char* sql = sqlite3_expanded_sql(stmt);
    const QString expanded = QString::fromUtf8(sql ? sql : sqlite3_sql(stmt));
    sqlite3_free(sql);
    out->all << expanded;
    if (!sqlite3_stmt_readonly(stmt)) {
        ++out->writes;
        return 0;
    }
    out->reads << expanded;
    return 0;
}

}  // namespace

TracedStatements traceStatements(sqlite3* conn, const std::function<void()>& work) {
    TracedStatements out;
    // The callback receives a pointer to the local out, so the trace must be removed on both paths
    // before out is returned or destroyed.
    sqlite3_trace_v2(conn, SQLITE_TRACE_STMT, &onStatement, &out);
    try {
        work();
    } catch (...) {
        sqlite3_trace_v2(conn, 0, nullptr, nullptr);
        throw;
    }
    sqlite3_trace_v2(conn, 0, nullptr, nullptr);
    return out;
}

long long replayStatements(sqlite3* db, const QStringList& reads) {
    long long rows = 0;
    for (const QString& sql : reads)
        rows += rawRead(db, sql);
    return rows;
}

}  // namespace bench
