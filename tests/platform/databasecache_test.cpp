// The facade's kept catalogue and kept prepared statements: never stale, never
// holding a lock, never handing one caller's values or failure to the next.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/sqlnames.h"
#include "platform/database.h"
#include "platform/packedrows.h"
#include "platform/statementcache.h"

using platform::Database;
using platform::SqlError;

namespace {

// Rows have ids 1 to 5 and names n1 to n5; the UNIQUE constraint on name is what makes the
// duplicate insert in AFailedRunDoesNotSpoilTheNextOne fail.
struct CacheFixture : ::testing::Test {
    QTemporaryDir dir;
    Database db;
    void SetUp() override {
        db.open(dir.filePath("a.db"), true);
        db.execute("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT UNIQUE)");
        for (int i = 1; i <= 5; ++i)
            db.execute("INSERT INTO t(id,name) VALUES(?,?)", {i, QString("n%1").arg(i)});
    }
    // Another connection's write: waits (busy timeout) and fails while this
    // connection keeps a statement in progress on the file.
    void writeFromAnotherConnection() {
        Database other;
        // Opened without the create flag, so it must find the file the fixture already made.
        other.open(db.path());
        // The update changes nothing, but it still needs the write lock, which a statement left in
        // progress on db would withhold.
        other.execute("UPDATE t SET name = name WHERE id = 1");
    }
};

}  // namespace

// ---- the catalogue

TEST_F(CacheFixture, CatalogueFollowsTablesAndColumnsMadeThroughTheFacade) {
    // This look-up also loads the catalogue before Later exists, so the later success shows that
    // the kept names are refreshed.
    EXPECT_THROW(core::CheckedTable(db, "later"), SqlError);
    EXPECT_EQ(db.columns("t"), QStringList({"id", "name"}));
    db.execute("CREATE TABLE Later(FID INTEGER)");
    // The name is trimmed and matched without regard to case, and the stored spelling comes back
    // double-quoted: " LATER " gives "Later" in quotes.
    EXPECT_EQ(core::CheckedTable(db, " LATER "), "\"Later\"");
    EXPECT_TRUE(db.tables().contains("Later"));
    db.execute("ALTER TABLE t ADD COLUMN FNote TEXT");
    EXPECT_EQ(db.columns("t"), QStringList({"id", "name", "FNote"}));
    EXPECT_EQ(core::CheckedColumn(db, "T", "fnote"), "\"FNote\"");
    db.execute("DROP TABLE Later");
    EXPECT_FALSE(db.hasTable("later"));
    EXPECT_FALSE(db.tables().contains("Later"));
}

TEST_F(CacheFixture, NamesMadeByAnotherConnectionAreFoundBeforeARefusal) {
    // These probes fill the catalogue with the old schema, so the checks below pass only if a name
    // missing from it is looked up again on the file before being refused.
    ASSERT_FALSE(db.hasTable("fromother"));
    ASSERT_FALSE(db.hasColumn("t", "extra"));
    {
        Database other;
        other.open(db.path());
        other.execute("CREATE TABLE FromOther(x INTEGER)");
        other.execute("ALTER TABLE t ADD COLUMN Extra TEXT");
    }
    EXPECT_EQ(core::CheckedTable(db, "fromother"), "\"FromOther\"");
    EXPECT_EQ(core::CheckedColumn(db, "t", "EXTRA"), "\"Extra\"");
}

TEST_F(CacheFixture, ReopenOnAnotherFileSeesThatFilesSchema) {
    ASSERT_EQ(db.columns("t"), QStringList({"id", "name"}));
    ASSERT_TRUE(db.hasTable("t"));
    {
        Database other;
        other.open(dir.filePath("b.db"), true);
        other.execute("CREATE TABLE t(code TEXT, qty REAL)");
        other.execute("CREATE TABLE onlyb(x INTEGER)");
        other.execute("INSERT INTO t VALUES('b', 2)");
    }
    const QString sql = "SELECT COUNT(*) FROM t";
    // Running the text on a.db first keeps its statement; after the reopen, the same text must run
    // against b.db and count 1 row, not 5.
    ASSERT_EQ(db.scalar(sql).toInt(), 5);
    db.open(dir.filePath("b.db"));
    EXPECT_EQ(db.columns("t"), QStringList({"code", "qty"}));
    EXPECT_TRUE(db.hasTable("onlyb"));
    EXPECT_THROW(core::CheckedColumn(db, "t", "name"), SqlError);
    EXPECT_EQ(db.scalar(sql).toInt(), 1);
    EXPECT_EQ(db.readRows(sql)->rowCount(), 1);
    // After close, both statements and catalogue probes must raise.
    db.close();
    EXPECT_THROW(db.scalar(sql), SqlError);
    EXPECT_THROW(db.tables(), SqlError);
}

TEST_F(CacheFixture, RolledBackSchemaChangeLeavesNoNamesBehind) {
    {
        platform::Transaction tx(db);
        db.execute("CREATE TABLE undone(x INTEGER)");
        db.execute("ALTER TABLE t ADD COLUMN gone TEXT");
        // Inside the transaction the catalogue sees the new names; after the rollback it must
        // forget them.
        ASSERT_TRUE(db.hasTable("undone"));
        ASSERT_TRUE(db.columns("t").contains("gone"));
    }
    EXPECT_FALSE(db.hasTable("undone"));
    EXPECT_FALSE(db.tables().contains("undone"));
    EXPECT_EQ(db.columns("t"), QStringList({"id", "name"}));
}

// ---- the kept statements

TEST_F(CacheFixture, SameStatementWithOtherValuesGivesEachItsOwnResult) {
    // The second round reruns every kept statement with the same values again.
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i <= 5; ++i) {
            const QString name = QString("n%1").arg(i);
            EXPECT_EQ(db.scalar("SELECT name FROM t WHERE id = ?", {i}).toString(), name);
            EXPECT_TRUE(db.exists("SELECT 1 FROM t WHERE name = ?", {name}));
            EXPECT_EQ(db.firstRow("SELECT id, name FROM t WHERE id = ?", {i}),
                      QVariantList({qlonglong(i), name}));
            const auto rows = db.readRows("SELECT name FROM t WHERE id >= ? ORDER BY id", {i});
            // Ids from i to 5 make 6 - i rows, e.g. i = 2 gives 4.
            ASSERT_EQ(rows->rowCount(), 6 - i);
            EXPECT_EQ(rows->text(0, 0), name);
        }
        EXPECT_FALSE(db.scalar("SELECT name FROM t WHERE id = ?", {99}).isValid());
        EXPECT_FALSE(db.exists("SELECT 1 FROM t WHERE name = ?", {"none"}));
        EXPECT_TRUE(db.firstRow("SELECT id, name FROM t WHERE id = ?", {99}).isEmpty());
        // A NULL bound after a value is NULL, not the value kept from before.
        EXPECT_FALSE(db.exists("SELECT 1 FROM t WHERE name = ?", {QVariant()}));
        // execute returns the affected row count even when values are unchanged: 2 rows in round
        // 0, 3 in round 1.
        EXPECT_EQ(db.execute("UPDATE t SET name = name WHERE id <= ?", {round + 2}), round + 2);
    }
}

TEST_F(CacheFixture, AFailedRunDoesNotSpoilTheNextOne) {
    const QString insert = "INSERT INTO t(id,name) VALUES(?,?)";
    try {
        // n1 already exists, so the UNIQUE constraint refuses the row; the error carries both the
        // message and the statement text.
        db.execute(insert, {10, "n1"});
        FAIL() << "duplicate name stored";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains("UNIQUE")) << e.message().toStdString();
        EXPECT_EQ(e.statement(), insert);
    }
    EXPECT_EQ(db.execute(insert, {10, "n10"}), 1);
    EXPECT_EQ(db.scalar("SELECT name FROM t WHERE id = ?", {10}).toString(), "n10");

    // A count of values other than the statement's: the driver's refusal,
    // with no value left over from the earlier run filling the gap.
    const QString pair = "SELECT COUNT(*) FROM t WHERE id > ? AND id < ?";
    // Ids strictly between 1 and 4 are 2 and 3, giving 2; the later run with 0 and 3 matches ids 1
    // and 2.
    EXPECT_EQ(db.scalar(pair, {1, 4}).toInt(), 2);
    EXPECT_THROW(db.scalar(pair, {1}), SqlError);
    EXPECT_EQ(db.scalar(pair, {0, 3}).toInt(), 2);

    // Not preparable at first (no such table), then fine once it exists.
    const QString later = "SELECT COUNT(*) FROM later WHERE x = ?";
    // A statement that fails to prepare must not be kept, or the runs after the table is created
    // would still fail.
    EXPECT_THROW(db.scalar(later, {1}), SqlError);
    EXPECT_THROW(db.readRows(later, {1}), SqlError);
    db.execute("CREATE TABLE later(x INTEGER)");
    db.execute("INSERT INTO later VALUES(1)");
    EXPECT_EQ(db.scalar(later, {1}).toInt(), 1);
    EXPECT_EQ(db.readRows(later, {1})->text(0, 0), "1");
    EXPECT_THROW(db.readRows(later, {1, 2}), SqlError);
    EXPECT_EQ(db.readRows(later, {1})->text(0, 0), "1");
}

TEST_F(CacheFixture, NestedUseOfTheSameStatementStaysCorrect) {
    const QString sql = "SELECT id FROM t WHERE id > ? ORDER BY id";
    // The outer query is still stepping while the same text runs again inside the loop, so the
    // inner runs must not disturb its position.
    QSqlQuery outer = db.query(sql, {0});
    QList<qlonglong> seen;
    while (outer.next()) {
        const qlonglong id = outer.value(0).toLongLong();
        seen << id;
        const QVariant next = db.scalar(sql, {id});
        // The next id after id is id + 1 up to 4; for 5 no row exists, so the value is invalid and
        // reads as 0.
        EXPECT_EQ(next.isValid() ? next.toLongLong() : 0, id < 5 ? id + 1 : 0);
        EXPECT_EQ(db.readRows(sql, {id})->rowCount(), 5 - id);
    }
    EXPECT_EQ(seen, QList<qlonglong>({1, 2, 3, 4, 5}));
}

TEST_F(CacheFixture, KeptStatementsHoldNoLockAndNoTable) {
    // Each reads only its first row of several; a statement left in progress
    // would keep the file locked and the table busy.
    db.scalar("SELECT name FROM t ORDER BY id");
    db.exists("SELECT 1 FROM t");
    db.firstRow("SELECT id, name FROM t");
    db.readRows("SELECT * FROM t");
    // The other connection's write succeeds only if none of the four calls above left a statement
    // holding a read lock.
    EXPECT_NO_THROW(writeFromAnotherConnection());
    {
        platform::Transaction tx(db);
        db.scalar("SELECT name FROM t ORDER BY id");
        db.execute("UPDATE t SET name = ? WHERE id = ?", {"x", 1});
        EXPECT_NO_THROW(tx.commit());
    }
    // DROP TABLE is refused while any statement on t is still in progress, so success here shows
    // that none is.
    EXPECT_NO_THROW(db.execute("DROP TABLE t"));
    EXPECT_THROW(db.scalar("SELECT name FROM t ORDER BY id"), SqlError);
}

TEST_F(CacheFixture, MoreStatementsThanKeptStillRunRight) {
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 150; ++i)
            ASSERT_EQ(db.scalar(QString("SELECT %1 + COUNT(*) FROM t WHERE id > ?").arg(i), {3}).toInt(), i + 2);
}

TEST(StatementCacheOrder, TheLeastRecentlyUsedEntryGoesFirst) {
    // Capacity 2: a third insert evicts one entry.
    platform::detail::LruCache<int> cache(2);
    cache.insert("a", 1);
    cache.insert("b", 2);
    // Finding "a" makes it the most recently used, so inserting "c" evicts "b" instead.
    ASSERT_NE(cache.find("a"), nullptr);
    cache.insert("c", 3);
    EXPECT_EQ(cache.size(), 2);
    EXPECT_EQ(cache.find("b"), nullptr);
    EXPECT_EQ(*cache.find("a"), 1);
    EXPECT_EQ(*cache.find("c"), 3);
}

TEST(StatementCacheSchemaWords, DefinitionsAreToldFromOtherStatements) {
    struct Case {
        const char* sql;
        bool ddl;
    };
    // Leading spaces and both comment styles are skipped before the first word, which matches in
    // any case; words such as created, dropped or alter_log inside other statements do not count.
    for (const Case& c : {Case{"CREATE TABLE x(a)", true}, Case{"  drop index i", true},
                          Case{"-- note\n ALTER TABLE t ADD c", true}, Case{"/* x */create view v as select 1", true},
                          Case{"SELECT created FROM t", false}, Case{"UPDATE t SET dropped = 1", false},
                          Case{"INSERT INTO alter_log VALUES(1)", false}, Case{"", false}})
        EXPECT_EQ(platform::detail::changesSchema(QString::fromUtf8(c.sql)), c.ddl) << c.sql;
}
