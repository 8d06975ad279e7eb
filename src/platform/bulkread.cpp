// Database::readRows: bulk reads through SQLite's C interface on the QSQLITE
// connection's own handle, so a long list skips Qt's per-value QVariant.
#include "platform/database.h"
#include "platform/packedrows.h"
#include "platform/statementcache.h"

#include <QSqlError>
#include <QSqlRecord>

#include <sqlite3.h>

namespace platform {

namespace {

// Reads every row of one statement into a PackedRows, straight through SQLite's C interface on the
// connection's handle, or through QSqlQuery when there is no handle. readRows checks the file,
// drops the caches for a schema change, then takes the statement from the raw cache or prepares
// it, binds, steps and packs each cell. Statement owns a freshly prepared statement and finalizes
// it when it goes, unless ownership has passed to the cache. The Done guard resets the statement
// after every read and drops the cached one when the read failed.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// As the QSQLITE driver binds: null QString and QByteArray are NULL too.
int bindValue(sqlite3_stmt* stmt, int i, const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(stmt, i);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
        return sqlite3_bind_int64(stmt, i, v.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return sqlite3_bind_int64(stmt, i, qint64(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, i, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        if (b.isNull())
            return sqlite3_bind_null(stmt, i);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since `b` is gone once this returns.
        return sqlite3_bind_blob64(stmt, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        // Any other type is bound as its text form, in UTF-8.
        const QString t = v.toString();
        if (t.isNull())
            return sqlite3_bind_null(stmt, i);
        const QByteArray u = t.toUtf8();
        return sqlite3_bind_text64(stmt, i, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    }
}

std::shared_ptr<PackedRows> readThroughQt(const Database& db, const QString& sql, const QVariantList& params,
                                          const ReadOptions& options) {
    QSqlQuery q = db.query(sql, params);
    const QSqlRecord rec = q.record();
    // A negative maxFields keeps every field; e.g. 5 columns with maxFields 3 keep 3, and
    // `numbered` makes the rows 4 wide.
    const int fields = options.maxFields < 0 ? int(rec.count()) : std::min(int(rec.count()), options.maxFields);
    auto rows = std::make_shared<PackedRows>(fields + (options.numbered ? 1 : 0));
    // Names are recorded for every column, including those past maxFields.
    for (int i = 0; i < rec.count(); ++i)
        rows->columnNames << rec.fieldName(i);
    qint64 number = 0;
    while (q.next()) {
        if (options.numbered)
            rows->addInteger(++number);
        else if (fields == 0)
            rows->addEmptyRow();
        for (int i = 0; i < fields; ++i)
            rows->addValue(q.value(i));
    }
    return rows;
}

}  // namespace

std::shared_ptr<PackedRows> Database::readRows(const QString& sql, const QVariantList& params,
                                               const ReadOptions& options) const {
    const QSqlDatabase qdb = handle();
    sqlite3* h = detail::sqliteHandle(qdb);
    if (!h)
        return readThroughQt(*this, sql, params, options);

    auto fail = [&](const char* what) -> SqlError {
        // A null `what` takes SQLite's own current message for this handle.
        return SqlError(QString::fromUtf8(what ? what : sqlite3_errmsg(h)), sql);
    };
    // The statement stays prepared for the next read of the same text; it is
    // reset (and its values let go) when this read is done, and dropped from
    // the cache when the read failed.
    checkSameFileOutsideTransaction();
    schemaMayChange(sql);
    // Statements that change the schema are never cached; schemaMayChange has already dropped the
    // caches for them.
    const bool keep = !detail::changesSchema(sql);
    Statement own;
    sqlite3_stmt* stmt = nullptr;
    if (keep)
        if (detail::RawStatement* cached = m_caches->raw.find(sql))
            stmt = cached->get();
    if (!stmt) {
        const QByteArray text = sql.toUtf8();
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &own.stmt, &tail) != SQLITE_OK)
            throw fail(nullptr);
        // SQLite reports success with no statement when the text holds only whitespace or
        // comments.
        if (!own.stmt)
            throw fail("空语句");
        // Only whitespace or a lone semicolon may follow the first statement; "SELECT 1; SELECT 2"
        // is refused.
        if (tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";")
            throw fail("只能执行一条语句");
        stmt = own.stmt;
        // std::exchange empties `own`, so its destructor no longer finalizes what the cache now
        // holds.
        if (keep)
            m_caches->raw.insert(sql, detail::RawStatement(std::exchange(own.stmt, nullptr)));
    }
    // Declared after `own`, so it runs first: the statement is reset before `own` finalizes an
    // uncached one, and every throw below still resets it.
    struct Done {
        sqlite3_stmt* stmt;
        detail::LruCache<detail::RawStatement>& cache;
        const QString& sql;
        bool ok = false;
        ~Done() {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            if (!ok)
                cache.remove(sql);  // finalizes it, if it was kept
        }
    } done{stmt, m_caches->raw, sql};
    // E.g. a statement with two "?" and three values is refused before anything is bound.
    if (sqlite3_bind_parameter_count(stmt) != params.size())
        throw fail("参数个数与语句不符");
    for (int i = 0; i < params.size(); ++i)
        if (bindValue(stmt, i + 1, params.at(i)) != SQLITE_OK)
            throw fail(nullptr);

    const int columns = sqlite3_column_count(stmt);
    const int fields = options.maxFields < 0 ? columns : std::min(columns, options.maxFields);
    auto rows = std::make_shared<PackedRows>(fields + (options.numbered ? 1 : 0));
    for (int i = 0; i < columns; ++i)
        rows->columnNames << QString::fromUtf8(sqlite3_column_name(stmt, i));
    qint64 number = 0;
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw fail(nullptr);
        if (options.numbered)
            rows->addInteger(++number);
        else if (fields == 0)
            rows->addEmptyRow();
        for (int i = 0; i < fields; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_NULL:
                rows->addNull();
                break;
            case SQLITE_INTEGER:
                rows->addInteger(sqlite3_column_int64(stmt, i));
                break;
            case SQLITE_FLOAT:
                rows->addReal(sqlite3_column_double(stmt, i));
                break;
            case SQLITE_BLOB: {
                const char* p = static_cast<const char*>(sqlite3_column_blob(stmt, i));
                // The pointer is fetched before the size, as SQLite requires; blobs are kept as
                // their raw bytes.
                rows->addText(p, sqlite3_column_bytes(stmt, i));
                break;
            }
            default: {
                const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                rows->addText(p, sqlite3_column_bytes(stmt, i));
                break;
            }
            }
        }
    }
    // Reached only after SQLITE_DONE, so only a complete read keeps its statement cached.
    done.ok = true;
    return rows;
}

}  // namespace platform
