#include "platform/database.h"

#include "platform/statementcache.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>

namespace platform {

SqlError::SqlError(const QString& message, const QString& statement)
    : std::runtime_error((statement.isEmpty() ? message : message + QStringLiteral("\n") + statement)
                             .toStdString()),
      m_message(message),
      m_statement(statement) {}

DatabaseReplaced::DatabaseReplaced()
    : SqlError(QStringLiteral("数据库文件已被替换（可能在另一台电脑上还原了备份）。本次操作没有保存，"
                              "请记下尚未保存的内容，然后退出并重新启动程序。")) {}

namespace {

QString nextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("veltrano-%1").arg(counter.fetchAndAddRelaxed(1));
}

std::function<void()>& lockWaitHook() {
    static std::function<void()> hook;
    return hook;
}

qint64 nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// SQLite's own busy timeout, with a word to the program when a wait begins.
// `count` is 0 at the first retry of each lock request.
int waitForLock(void* since, int count) {
    static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    qint64& start = *static_cast<qint64*>(since);
    if (count == 0) {
        start = nowMs();
        if (const std::function<void()>& hook = lockWaitHook())
            hook();
    }
    const qint64 waited = nowMs() - start;
    if (waited >= Database::kLockWaitMs)
        return 0;
    const int delay = kDelays[std::min<size_t>(size_t(count), std::size(kDelays) - 1)];
    sqlite3_sleep(int(std::min<qint64>(delay, Database::kLockWaitMs - waited)));
    return 1;
}

}  // namespace

void Database::setLockWaitHook(std::function<void()> hook) {
    lockWaitHook() = std::move(hook);
}

Database& Database::instance() {
    // Touch Qt's connection registry first so that it is destroyed after this
    // object: the destructor at program exit still finds it.
    static const bool registryFirst = (QSqlDatabase::contains(QString()), true);
    (void)registryFirst;
    static Database db(QStringLiteral("veltrano-main"));
    return db;
}

Database::Database() : Database(nextConnectionName()) {}

Database::Database(const QString& connectionName)
    : m_connection(connectionName), m_caches(std::make_unique<detail::Caches>()) {}

Database::~Database() {
    close();
}

void Database::open(const QString& path, bool create) {
    close();
    if (!create && !QFileInfo::exists(path))
        throw SqlError(QStringLiteral("数据库文件不存在: %1").arg(path));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            const QString msg = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            throw SqlError(QStringLiteral("无法打开数据库 %1: %2").arg(path, msg));
        }
    }
    m_path = path;
    m_depth = 0;
    m_rollbackOnly = false;
    installLockWait();
    // What the path names now: a file swapped in under it later is noticed.
    struct stat st {};
    m_identity = {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        m_identity = {true, quint64(st.st_dev), quint64(st.st_ino)};
    // SQLite does not enforce foreign keys we don't declare; keep its default
    // journal so that a copied file is a complete database.
    execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
}

void Database::close() {
    // Before the connection goes: SQLite closes no file with statements left.
    m_caches->dropAll();
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_path.clear();
    m_depth = 0;
    m_identity = {};
}

void Database::installLockWait() {
    if (sqlite3* h = detail::sqliteHandle(handle()))
        sqlite3_busy_handler(h, waitForLock, &m_waitSince);
}

void Database::checkSameFile() const {
    if (!m_identity.known)
        return;
    struct stat st {};
    if (::stat(QFile::encodeName(m_path).constData(), &st) != 0 || quint64(st.st_dev) != m_identity.device ||
        quint64(st.st_ino) != m_identity.inode)
        throw DatabaseReplaced();
}

void Database::checkSameFileOutsideTransaction() const {
    if (m_depth == 0)
        checkSameFile();
}

bool Database::isOpen() const {
    return QSqlDatabase::contains(m_connection) &&
           QSqlDatabase::database(m_connection, false).isOpen();
}

QSqlDatabase Database::handle() const {
    if (!isOpen())
        throw SqlError(QStringLiteral("数据库未连接"));
    return QSqlDatabase::database(m_connection, false);
}

QSqlQuery Database::query(const QString& sql, const QVariantList& params) const {
    checkSameFileOutsideTransaction();
    schemaMayChange(sql);
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw SqlError(q.lastError().text(), sql);
    for (const QVariant& v : params)
        q.addBindValue(v);
    if (!q.exec())
        throw SqlError(q.lastError().text(), sql);
    return q;
}

void Database::schemaMayChange(const QString& sql) const {
    if (detail::changesSchema(sql))
        m_caches->dropAll();
}

// Preparing costs more than running a small look-up, so the calls that are
// done with their statement before they return keep it prepared. Returns the
// run query, or nullptr when the statement is for query() to run (DDL, or a
// count of values other than the cached one: query() gives the driver's error).
QSqlQuery* Database::runCached(const QString& sql, const QVariantList& params) const {
    if (detail::changesSchema(sql))
        return nullptr;
    checkSameFileOutsideTransaction();
    detail::CachedQuery* cached = m_caches->queries.find(sql);
    if (cached && cached->params != params.size())
        return nullptr;
    if (!cached) {
        QSqlQuery q(handle());
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw SqlError(q.lastError().text(), sql);
        cached = &m_caches->queries.insert(sql, {std::move(q), params.size()});
    }
    QSqlQuery& q = cached->query;
    for (int i = 0; i < int(params.size()); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec()) {
        const QString message = q.lastError().text();
        m_caches->queries.remove(sql);
        throw SqlError(message, sql);
    }
    return &q;
}

namespace {
// Resets a cached statement when its call is done, so that it holds no read
// lock and no open cursor while it waits in the cache.
struct Finished {
    QSqlQuery* q;
    ~Finished() {
        if (q)
            q->finish();
    }
};
}  // namespace

int Database::execute(const QString& sql, const QVariantList& params) const {
    if (m_depth == 0 && detail::changesRows(sql) && isOpen() &&
        handle().driverName() == QLatin1String("QSQLITE")) {
        // In a transaction of its own, so that the file is checked under the
        // write lock; no Database is ever declared const, so the cast is safe.
        Transaction tx(const_cast<Database&>(*this));
        const int rows = execute(sql, params);
        tx.commit();
        return rows;
    }
    if (QSqlQuery* q = runCached(sql, params)) {
        const Finished done{q};
        return q->numRowsAffected();
    }
    return query(sql, params).numRowsAffected();
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) const {
    if (QSqlQuery* q = runCached(sql, params)) {
        const Finished done{q};
        return q->next() ? q->value(0) : QVariant();
    }
    QSqlQuery q = query(sql, params);
    if (q.next())
        return q.value(0);
    return {};
}

QVariantList Database::firstRow(const QString& sql, const QVariantList& params) const {
    QVariantList values;
    auto read = [&values](QSqlQuery& q) {
        if (!q.next())
            return;
        const int n = q.record().count();
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values << q.value(i);
    };
    if (QSqlQuery* cached = runCached(sql, params)) {
        const Finished done{cached};
        read(*cached);
    } else {
        QSqlQuery q = query(sql, params);
        read(q);
    }
    return values;
}

bool Database::exists(const QString& sql, const QVariantList& params) const {
    if (QSqlQuery* q = runCached(sql, params)) {
        const Finished done{q};
        return q->next();
    }
    return query(sql, params).next();
}

// The catalogue is read through query() like any statement, so a locked or
// damaged file raises the database's own message instead of yielding an
// empty list (the driver's own look-ups swallow errors).
void Database::readTables() const {
    QStringList names;
    if (handle().driverName() != QLatin1String("QSQLITE")) {
        names = handle().tables(QSql::Tables);
    } else {
        QSqlQuery q = query(QStringLiteral("SELECT name FROM sqlite_master "
                                           "WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
        while (q.next())
            names << q.value(0).toString();
    }
    detail::Catalogue& c = m_caches->catalogue;
    c = detail::Catalogue();
    for (const QString& t : names)
        c.tableByKey.insert(t.toCaseFolded(), t);
    c.tables = names;
    c.loaded = true;
}

QStringList Database::tables() const {
    if (!m_caches->catalogue.loaded)
        readTables();
    return m_caches->catalogue.tables;
}

QString Database::storedTableName(const QString& table) const {
    const QString key = table.toCaseFolded();
    const detail::Catalogue& c = m_caches->catalogue;
    if (c.loaded) {
        const auto it = c.tableByKey.constFind(key);
        if (it != c.tableByKey.constEnd())
            return it.value();
    }
    readTables();
    return c.tableByKey.value(key);
}

const detail::TableColumns* Database::cachedColumns(const QString& table, bool reread) const {
    const QString stored = storedTableName(table);
    if (stored.isEmpty())
        return nullptr;
    const QString key = stored.toCaseFolded();
    auto& all = m_caches->catalogue.columns;
    if (!reread) {
        const auto it = all.constFind(key);
        if (it != all.constEnd())
            return &it.value();
    }
    const QSqlRecord rec =
        query(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(quoteIdentifier(stored))).record();
    detail::TableColumns cols;
    for (int i = 0; i < rec.count(); ++i) {
        cols.names << rec.fieldName(i);
        cols.byKey.insert(rec.fieldName(i).toCaseFolded(), rec.fieldName(i));
    }
    return &all.insert(key, std::move(cols)).value();
}

QStringList Database::columns(const QString& table) const {
    const detail::TableColumns* cols = cachedColumns(table, false);
    return cols ? cols->names : QStringList();
}

QString Database::storedColumnName(const QString& table, const QString& column) const {
    const QString key = column.toCaseFolded();
    for (const bool reread : {false, true}) {
        const detail::TableColumns* cols = cachedColumns(table, reread);
        if (!cols)
            return {};
        const auto it = cols->byKey.constFind(key);
        if (it != cols->byKey.constEnd())
            return it.value();
    }
    return {};
}

bool Database::hasTable(const QString& table) const {
    return !storedTableName(table).isEmpty();
}

bool Database::hasColumn(const QString& table, const QString& column) const {
    return !storedColumnName(table, column).isEmpty();
}

bool Database::hasIndexLeadingWith(const QString& table, const QString& column) const {
    // SQLite's catalogue; another server would ask its own.
    return exists(QStringLiteral("SELECT 1 FROM pragma_index_list(?) il, pragma_index_info(il.name) ii "
                                 "WHERE il.partial = 0 AND ii.seqno = 0 AND ii.name = ? COLLATE NOCASE"),
                  {table, column});
}

void Database::begin(LockKind kind) {
    if (m_depth == 0) {
        // A deferred transaction that reads and then writes (the counter, the
        // next key) fails at once with "database is locked" when another
        // writer got there first; the busy timeout only helps a transaction
        // that asks for the write lock at its start.
        if (handle().driverName() == QLatin1String("QSQLITE")) {
            execute(kind == LockKind::Exclusive ? QStringLiteral("BEGIN EXCLUSIVE")
                                                : QStringLiteral("BEGIN IMMEDIATE"));
            // Under the lock a restore at another seat cannot be half done:
            // the file under the path is either the one opened or its successor.
            try {
                checkSameFile();
            } catch (const DatabaseReplaced&) {
                handle().rollback();
                throw;
            }
        } else if (!handle().transaction()) {
            throw SqlError(handle().lastError().text(), QStringLiteral("BEGIN"));
        }
        m_rollbackOnly = false;
    }
    ++m_depth;
}

void Database::commit() {
    if (m_depth == 0)
        return;
    if (--m_depth > 0)
        return;
    if (m_rollbackOnly) {
        handle().rollback();
        m_caches->catalogue = detail::Catalogue();
        m_rollbackOnly = false;
        throw SqlError(QStringLiteral("事务已回滚"));
    }
    if (!handle().commit()) {
        const QString msg = handle().lastError().text();
        handle().rollback();
        m_caches->catalogue = detail::Catalogue();
        throw SqlError(msg, QStringLiteral("COMMIT"));
    }
}

void Database::rollback() {
    if (m_depth == 0)
        return;
    if (--m_depth > 0) {
        // An inner scope failed: the whole outer change must not commit.
        m_rollbackOnly = true;
        return;
    }
    m_rollbackOnly = false;
    handle().rollback();
    // A CREATE or ALTER inside it is undone: the names read since are not.
    m_caches->catalogue = detail::Catalogue();
}

Transaction::Transaction(Database& db, LockKind kind) : m_db(db) {
    m_db.begin(kind);
}

Transaction::~Transaction() {
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit() {
    m_done = true;
    m_db.commit();
}

QVariant textValue(const QString& text) {
    return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
}

PreparedStatement::PreparedStatement(const QString& sql, const Database& db)
    : m_query(db.handle()), m_sql(sql), m_db(db) {
    db.schemaMayChange(sql);
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw SqlError(m_query.lastError().text(), sql);
}

int PreparedStatement::execute(const QVariantList& params) {
    m_db.checkSameFileOutsideTransaction();
    for (int i = 0; i < params.size(); ++i)
        m_query.bindValue(i, params.at(i));
    if (!m_query.exec())
        throw SqlError(m_query.lastError().text(), m_sql);
    return m_query.numRowsAffected();
}

QString quoteIdentifier(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

}  // namespace platform
