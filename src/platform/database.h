#pragma once
// The one database connection of the program and the only place that runs
// statements. Every value reaches SQL as a bound positional parameter ("?").
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <stdexcept>

namespace platform {

class PackedRows;
namespace detail {
struct Caches;
struct TableColumns;
}

// How Database::readRows shapes the rows it reads.
struct ReadOptions {
    bool numbered = false;  // a first column 1, 2, 3...
    int maxFields = -1;     // fields kept, -1 all
};

// Raised for every failed open, prepare or statement; what() carries the
// database's own message and the statement.
class SqlError : public std::runtime_error {
public:
    SqlError(const QString& message, const QString& statement = {});
    QString message() const { return m_message; }
    QString statement() const { return m_statement; }

private:
    QString m_message;
    QString m_statement;
};

// The file this connection opened is no longer the database file under its
// name: another seat restored a backup (or the file was swapped by hand).
// Nothing was written; the program must be started again on the new file.
class DatabaseReplaced : public SqlError {
public:
    DatabaseReplaced();
};

// How a transaction asks for the file: IMMEDIATE takes the write lock at its
// start (readers may go on until the commit), EXCLUSIVE keeps readers out too.
enum class LockKind { Immediate, Exclusive };

class Database {
public:
    // How long a statement waits for another connection's lock before it
    // fails with "database is locked": longer than the longest listing on a
    // large file holds its read lock, so that a save at one seat waits for a
    // listing at another instead of failing.
    static constexpr int kLockWaitMs = 60000;

    // Called on the waiting thread each time a statement of any connection
    // starts waiting for another connection's lock (e.g. to show the busy
    // cursor); empty by default.
    static void setLockWaitHook(std::function<void()> hook);

    // The program-wide connection (the data module's ADOCONNECTION).
    static Database& instance();

    Database();  // a separate connection, for tools and tests
    explicit Database(const QString& connectionName);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the SQLite file; create=false refuses a missing file.
    void open(const QString& path, bool create = false);
    void close();
    bool isOpen() const;
    QString path() const { return m_path; }
    QSqlDatabase handle() const;

    // Runs a statement and returns the positioned-before-first query (reads).
    // Never from the statement cache: the caller iterates it later.
    QSqlQuery query(const QString& sql, const QVariantList& params = {}) const;
    // Runs a write; returns the number of rows affected.
    int execute(const QString& sql, const QVariantList& params = {}) const;
    // First column of the first row, or an invalid QVariant when no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const;
    // Every value of the first row, or an empty list when no row.
    QVariantList firstRow(const QString& sql, const QVariantList& params = {}) const;
    // Whether the statement yields at least one row.
    bool exists(const QString& sql, const QVariantList& params = {}) const;
    // execute, scalar, firstRow, exists and readRows keep their prepared statements
    // (the 64 most recently used, by SQL text) until the connection closes
    // or a CREATE, DROP or ALTER runs through this facade.

    // Every row of a read, in bulk: through SQLite's own interface on this
    // connection (inside its transaction, if one is open), which costs a
    // fraction of QSqlQuery for long lists; through QSqlQuery on other
    // drivers. Values are bound as query() binds them. With `numbered` the
    // rows get a first column 1, 2, 3...; fields past `maxFields` (-1: none)
    // are not kept (their names are). Cells stay UTF-8 until asked for
    // (PackedRows); GridModel::setPackedRows shows them without copying.
    std::shared_ptr<PackedRows> readRows(const QString& sql, const QVariantList& params = {},
                                         const ReadOptions& options = {}) const;

    // Table and column names as stored (letter case kept). Read once per
    // connection and kept until it closes, a CREATE, DROP or ALTER runs
    // through this facade, or a transaction rolls back; a name not found is
    // looked up again before it is refused (another connection may have made it).
    QStringList tables() const;
    QStringList columns(const QString& table) const;
    // The name as stored, found case-blind; empty when there is none.
    QString storedTableName(const QString& table) const;
    QString storedColumnName(const QString& table, const QString& column) const;
    bool hasTable(const QString& table) const;              // case-blind
    bool hasColumn(const QString& table, const QString& column) const;  // case-blind
    // Whether a full (not partial) index of the table begins with the column.
    bool hasIndexLeadingWith(const QString& table, const QString& column) const;

    // Transactions nest: only the outermost begin/commit reaches the database.
    // The outermost begin, once it holds the lock, checks that the file under
    // the path is still the one opened (DatabaseReplaced otherwise); so do
    // the statements outside a transaction, and a write outside one runs in
    // a transaction of its own.
    void begin(LockKind kind = LockKind::Immediate);
    void commit();
    void rollback();
    bool inTransaction() const { return m_depth > 0; }

private:
    friend class PreparedStatement;
    QSqlQuery* runCached(const QString& sql, const QVariantList& params) const;
    void schemaMayChange(const QString& sql) const;
    void readTables() const;
    const detail::TableColumns* cachedColumns(const QString& table, bool reread) const;
    void installLockWait();
    void checkSameFile() const;
    void checkSameFileOutsideTransaction() const;

    QString m_connection;
    QString m_path;
    struct FileIdentity {
        bool known = false;
        quint64 device = 0;
        quint64 inode = 0;
    } m_identity;
    int m_depth = 0;
    bool m_rollbackOnly = false;
    std::unique_ptr<detail::Caches> m_caches;
    qint64 m_waitSince = 0;  // the lock wait's start
};

// Scope guard: commits on commit(), rolls back when left without it.
class Transaction {
public:
    explicit Transaction(Database& db = Database::instance(), LockKind kind = LockKind::Immediate);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& m_db;
    bool m_done = false;
};

// A text value to bind: never NULL. A cell nobody edited is a null QString;
// stored as NULL it would never match "column=?", so every document save and
// every lookup binds its texts through this.
QVariant textValue(const QString& text);

// One statement prepared once and run for many sets of values (bulk inserts
// run inside one Transaction); errors as Database raises them.
class PreparedStatement {
public:
    PreparedStatement(const QString& sql, const Database& db = Database::instance());
    // Binds the values in order and runs the statement; returns the rows affected.
    int execute(const QVariantList& params);

private:
    QSqlQuery m_query;
    QString m_sql;
    const Database& m_db;
};

// Quotes an identifier that has been checked against the real schema.
QString quoteIdentifier(const QString& name);

}  // namespace platform
