#pragma once
// The database facade's per-connection caches: the catalogue (table and
// column names as stored) and the statements prepared for the calls that
// finish before they return. Both are dropped whenever the schema may change.
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <list>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;
class QSqlDatabase;

namespace platform::detail {

// Least-recently-used map from SQL text to a prepared statement.
template <typename T>
class LruCache {
public:
    explicit LruCache(int capacity) : m_capacity(capacity) {}

    // The entry for `key`, now the most recently used; nullptr when absent.
    T* find(const QString& key) {
        const auto it = m_index.constFind(key);
        if (it == m_index.constEnd())
            return nullptr;
        m_order.splice(m_order.begin(), m_order, it.value());
        return &it.value()->second;
    }
    T& insert(const QString& key, T value) {
        remove(key);
        m_order.emplace_front(key, std::move(value));
        m_index.insert(key, m_order.begin());
        while (int(m_order.size()) > m_capacity) {
            m_index.remove(m_order.back().first);
            m_order.pop_back();
        }
        return m_order.front().second;
    }
    void remove(const QString& key) {
        const auto it = m_index.constFind(key);
        if (it == m_index.constEnd())
            return;
        m_order.erase(it.value());
        m_index.erase(it);
    }
    void clear() {
        m_index.clear();
        m_order.clear();
    }
    int size() const { return int(m_order.size()); }

private:
    using Entries = std::list<std::pair<QString, T>>;
    int m_capacity;
    Entries m_order;  // most recently used first
    QHash<QString, typename Entries::iterator> m_index;
};

// A statement prepared on SQLite's own interface, finalized with its owner.
class RawStatement {
public:
    explicit RawStatement(sqlite3_stmt* stmt = nullptr) : m_stmt(stmt) {}
    RawStatement(RawStatement&& other) noexcept : m_stmt(std::exchange(other.m_stmt, nullptr)) {}
    RawStatement& operator=(RawStatement&& other) noexcept {
        std::swap(m_stmt, other.m_stmt);
        return *this;
    }
    ~RawStatement();
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt;
};

struct CachedQuery {
    QSqlQuery query;
    qsizetype params = 0;  // values it was bound with; another count goes uncached
};

struct TableColumns {
    QStringList names;               // as stored, in order
    QHash<QString, QString> byKey;  // case-folded -> as stored
};

struct Catalogue {
    bool loaded = false;
    QStringList tables;
    QHash<QString, QString> tableByKey;       // case-folded -> as stored
    QHash<QString, TableColumns> columns;     // by case-folded table name
};

struct Caches {
    static constexpr int kStatements = 64;
    Catalogue catalogue;
    LruCache<CachedQuery> queries{kStatements};
    LruCache<RawStatement> raw{kStatements};

    void dropAll() {
        catalogue = Catalogue();
        queries.clear();
        raw.clear();
    }
};

// SQLite's own handle of a QSQLITE connection; nullptr for other drivers.
sqlite3* sqliteHandle(const QSqlDatabase& db);

// Whether the statement may change the schema (CREATE, DROP, ALTER).
bool changesSchema(const QString& sql);
// Whether the statement writes rows (INSERT, UPDATE, DELETE, REPLACE).
bool changesRows(const QString& sql);

}  // namespace platform::detail
