/*
 * Helpers behind the statement caches: SQLite's own handle under a QSQLITE connection, and a
 * statement's first keyword to tell schema changes and row writes apart.
 */
#include "platform/statementcache.h"

#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

#include <initializer_list>

namespace platform::detail {

RawStatement::~RawStatement() {
    // Finalizing a null statement does nothing, so a moved-from or empty holder needs no check.
    sqlite3_finalize(m_stmt);
}

namespace {

// The first word, past blanks and comments.
QStringView firstWord(const QString& sql) {
    const int n = int(sql.size());
    int i = 0;
    for (;;) {
        while (i < n && sql.at(i).isSpace())
            ++i;
        if (i + 1 < n && sql.at(i) == QLatin1Char('-') && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (i + 1 < n && sql.at(i) == QLatin1Char('/') && sql.at(i + 1) == QLatin1Char('*')) {
            // An unclosed block comment consumes the rest, leaving an empty word that matches
            // nothing.
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    int j = i;
    // Only letters count, so for a line comment, a block comment, then "insert into t", the word
    // is "insert".
    while (j < n && sql.at(j).isLetter())
        ++j;
    return QStringView(sql).mid(i, j - i);
}

bool startsWithAnyOf(const QString& sql, std::initializer_list<const char*> words) {
    const QStringView word = firstWord(sql);
    for (const char* w : words)
        if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

sqlite3* sqliteHandle(const QSqlDatabase& db) {
    if (db.driverName() != QLatin1String("QSQLITE"))
        return nullptr;
    const QVariant h = db.driver()->handle();
    // The type name is checked before constData is read as a sqlite3 pointer.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

bool changesSchema(const QString& sql) {
    return startsWithAnyOf(sql, {"CREATE", "DROP", "ALTER"});
}

bool changesRows(const QString& sql) {
    return startsWithAnyOf(sql, {"INSERT", "UPDATE", "DELETE", "REPLACE"});
}

}  // namespace platform::detail
