#include "platform/database.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>

namespace platform {

SqlError::SqlError(const QString& message, const QString& statement)
    : std::runtime_error((statement.isEmpty() ? message : message + QStringLiteral("\n") + statement)
                             .toStdString()),
      m_message(message),
      m_statement(statement) {}

namespace {
constexpr int kBusyTimeoutMs = 5000;

QString nextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("veltrano-%1").arg(counter.fetchAndAddRelaxed(1));
}
}  // namespace

Database& Database::instance() {
    // Touch Qt's connection registry first so that it is destroyed after this
    // object: the destructor at program exit still finds it.
    static const bool registryFirst = (QSqlDatabase::contains(QString()), true);
    (void)registryFirst;
    static Database db(QStringLiteral("veltrano-main"));
    return db;
}

Database::Database() : Database(nextConnectionName()) {}

Database::Database(const QString& connectionName) : m_connection(connectionName) {}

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
        // Waits this long (ms) for another process's lock before BUSY.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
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
    // SQLite does not enforce foreign keys we don't declare; keep its default
    // journal so that a copied file is a complete database.
    execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
}

void Database::close() {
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

int Database::execute(const QString& sql, const QVariantList& params) const {
    QSqlQuery q = query(sql, params);
    return q.numRowsAffected();
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) const {
    QSqlQuery q = query(sql, params);
    if (q.next())
        return q.value(0);
    return {};
}

bool Database::exists(const QString& sql, const QVariantList& params) const {
    QSqlQuery q = query(sql, params);
    return q.next();
}

// The catalogue is read through query() like any statement, so a locked or
// damaged file raises the database's own message instead of yielding an
// empty list (the driver's own look-ups swallow errors).
QStringList Database::tables() const {
    if (handle().driverName() != QLatin1String("QSQLITE"))
        return handle().tables(QSql::Tables);
    QStringList out;
    QSqlQuery q = query(QStringLiteral("SELECT name FROM sqlite_master "
                                       "WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList Database::columns(const QString& table) const {
    QStringList out;
    for (const QString& t : tables()) {
        if (t.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        const QSqlRecord rec =
            query(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(quoteIdentifier(t))).record();
        for (int i = 0; i < rec.count(); ++i)
            out << rec.fieldName(i);
        break;
    }
    return out;
}

bool Database::hasTable(const QString& table) const {
    for (const QString& t : tables())
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool Database::hasColumn(const QString& table, const QString& column) const {
    for (const QString& c : columns(table))
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool Database::hasIndexLeadingWith(const QString& table, const QString& column) const {
    // SQLite's catalogue; another server would ask its own.
    return exists(QStringLiteral("SELECT 1 FROM pragma_index_list(?) il, pragma_index_info(il.name) ii "
                                 "WHERE il.partial = 0 AND ii.seqno = 0 AND ii.name = ? COLLATE NOCASE"),
                  {table, column});
}

void Database::begin() {
    if (m_depth == 0) {
        // A deferred transaction that reads and then writes (the counter, the
        // next key) fails at once with "database is locked" when another
        // writer got there first; the busy timeout only helps a transaction
        // that asks for the write lock at its start.
        if (handle().driverName() == QLatin1String("QSQLITE"))
            execute(QStringLiteral("BEGIN IMMEDIATE"));
        else if (!handle().transaction())
            throw SqlError(handle().lastError().text(), QStringLiteral("BEGIN"));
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
        m_rollbackOnly = false;
        throw SqlError(QStringLiteral("事务已回滚"));
    }
    if (!handle().commit()) {
        const QString msg = handle().lastError().text();
        handle().rollback();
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
}

Transaction::Transaction(Database& db) : m_db(db) {
    m_db.begin();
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
    : m_query(db.handle()), m_sql(sql) {
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw SqlError(m_query.lastError().text(), sql);
}

int PreparedStatement::execute(const QVariantList& params) {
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
