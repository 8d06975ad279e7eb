/*
 * A connection, statement and result loop written directly against SQLite's C interface. rawRead
 * prepares the statement, lets bindAll bind the values, and steps through every row, reading each
 * column as text. It returns the row count, and a prepare or step error aborts the program.
 */
#include "rawsqlite.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace bench {

void bindAll(sqlite3_stmt* st, const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        // Only Int and LongLong are bound as integers; bool and unsigned values fall through to
        // text.
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        else if (v.typeId() == QMetaType::Double)
            sqlite3_bind_double(st, i + 1, v.toDouble());
        else {
            const QByteArray u = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because u is destroyed at the end of
            // each turn of the loop.
            sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
    }
}

sqlite3* openRaw(const QString& path, int flags) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        // The handle is closed even on failure, since sqlite3_open_v2 can leave one allocated.
        sqlite3_close(db);
        throw std::runtime_error("sqlite3_open_v2 failed");
    }
    return db;
}

long long rawRead(sqlite3* db, const QString& sql, const QVariantList& params) {
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw: %s\n%s\n", sqlite3_errmsg(db), u.constData());
        std::abort();
    }
    bindAll(st, params);
    const int cols = sqlite3_column_count(st);
    long long rows = 0;
    size_t bytes = 0;
    int rc = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < cols; ++c) {
            // The text is fetched before its byte count, so the count measures the text form of
            // the value.
            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            bytes += size_t(sqlite3_column_bytes(st, c));
        }
    }
    if (rc != SQLITE_DONE) {
        std::fprintf(stderr, "raw: %s\n%s\n", sqlite3_errmsg(db), u.constData());
        std::abort();
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(bytes);
    return rows;
}

}  // namespace bench
