/*
 * Gives each test an emptied copy of the delivered database and a record of every message box.
 * SetUp makes the scoped database, deletes all rows from five tables, resets the shared log and
 * installs recordMessage as the message hook; TearDown removes the hook before the database is
 * freed. Boxes are logged as "kind:text", and questions take their answers from the log's queue.
 * The add helpers insert single rows with FIndex taken from the key.
 */
#include "masterdatafixture.h"

#include "platform/database.h"
#include "platform/messages.h"

namespace masterdatatest {

// A function-local static, so every test and the hook share one log; SetUp empties it.
MessageLog& messages() {
    static MessageLog log;
    return log;
}

namespace {
// Questions pop the first queued answer and get false once the queue is empty, so a test that
// queues nothing says no; every other kind reports true.
bool recordMessage(const QString& kind, const QString& text) {
    messages().shown << kind + QLatin1Char(':') + text;
    if (kind == QLatin1String("question"))
        return messages().answers.isEmpty() ? false : messages().answers.takeFirst();
    return true;
}
}  // namespace

void MasterdataTest::SetUp() {
    m_db = std::make_unique<testsupport::ScopedDeliveredDatabase>();
    auto& db = platform::Database::instance();
    for (const char* table : {"cqproductclass", "cqproduct", "cqmaterial", "piperlink", "picuslink"})
        db.execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    // Clears the queued answers too, so answers left over from an earlier test cannot answer this
    // one's questions.
    messages() = {};
    platform::setMessageHook(&recordMessage);
}

void MasterdataTest::TearDown() {
    // The hook goes first, so nothing shown during the database's teardown reaches the log.
    platform::setMessageHook(nullptr);
    m_db.reset();
}

// An index of 0 stores the id as FIndex, so addProductClass(2, 1, "YJV") gets FIndex 2.
void MasterdataTest::addProductClass(int id, int parent, const QString& name, int hide, int index) {
    platform::Database::instance().execute(
        QStringLiteral("insert into cqproductclass(FClassID,FParentID,FName,FHide,FIndex) values(?,?,?,?,?)"),
        {id, parent, name, hide, index ? index : id});
}

void MasterdataTest::addProduct(int id, int classId, const QString& xinghao, const QString& guige,
                                int hide, const QString& name) {
    platform::Database::instance().execute(
        QStringLiteral("insert into cqproduct(FModelID,FClassID,FName,FXinghao,FGuige,FUnit,FHide,FIndex)"
                       " values(?,?,?,?,?,?,?,?)"),
        {id, classId, name, xinghao, guige, QStringLiteral("米"), hide, id});
}

// Only the table name is spliced into the SQL text; the values are bound.
void MasterdataTest::addClassRow(const QString& table, int id, int parent, const QString& name, int hide) {
    platform::Database::instance().execute(
        QStringLiteral("insert into %1(FItemID,FParentID,FName,FHide,FIndex) values(?,?,?,?,?)").arg(table),
        {id, parent, name, hide, id});
}

int MasterdataTest::count(const QString& sql, const QVariantList& params) const {
    return platform::Database::instance().scalar(sql, params).toInt();
}

}  // namespace masterdatatest
