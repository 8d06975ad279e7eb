/*
 * Checks the Database facade against files in a temporary directory: binding of values, failures
 * raised as SqlError, scoped transactions, and the catalogue probes for tables, columns and
 * indexes. Most tests use DbFixture, which opens a fresh file and creates table t before each
 * test. The damaged-file test builds its own file and directory.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <vector>

#include "platform/database.h"

using platform::Database;
using platform::SqlError;
using platform::Transaction;

namespace {
// The dir member is declared before db, so it is constructed first and destroyed last, and the
// database is gone before the directory is removed.
struct DbFixture : ::testing::Test {
    QTemporaryDir dir;
    Database db;
    void SetUp() override {
        // The true argument lets open create the file; FailedStatementRaisesWithMessage shows that
        // opening a missing file without it throws.
        db.open(dir.filePath("t.db"), true);
        // NOCASE on name is what lets the upper-cased lookup in BoundTextIsStoredUnchanged find
        // the row.
        db.execute("CREATE TABLE t(id INTEGER, name TEXT COLLATE NOCASE)");
    }
};
}  // namespace

TEST_F(DbFixture, BoundTextIsStoredUnchanged) {
    // Quotes, LIKE wildcards and non-Latin text must arrive intact when bound as values rather
    // than written into the SQL.
    const QString odd = "O'Brien \"%_\" 电缆";
    db.execute("INSERT INTO t(id,name) VALUES(?,?)", {1, odd});
    EXPECT_EQ(db.scalar("SELECT name FROM t WHERE name=?", {odd}).toString(), odd);
    // toUpper changes only the Latin letters here, so a match depends on the column's NOCASE
    // collation.
    EXPECT_TRUE(db.exists("SELECT 1 FROM t WHERE name=?", {odd.toUpper()}));
}

TEST_F(DbFixture, FailedStatementRaisesWithMessage) {
    EXPECT_THROW(db.execute("INSERT INTO nosuch VALUES(1)"), SqlError);
    EXPECT_THROW(Database().open(dir.filePath("missing.db")), SqlError);
}

TEST_F(DbFixture, TransactionRollsBackWhenLeftAndNestsInOuter) {
    {
        // Leaving the scope without commit must roll the insert back, which is why the count below
        // is 0.
        Transaction tx(db);
        db.execute("INSERT INTO t(id) VALUES(1)");
    }
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t").toInt(), 0);
    {
        Transaction outer(db);
        db.execute("INSERT INTO t(id) VALUES(2)");
        {
            // A committed inner transaction inside a committed outer one keeps both rows 2 and 3,
            // so the count becomes 2.
            Transaction inner(db);
            db.execute("INSERT INTO t(id) VALUES(3)");
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t").toInt(), 2);
    {
        Transaction outer(db);
        db.execute("INSERT INTO t(id) VALUES(4)");
        { Transaction inner(db); }  // failed inner scope
        // The inner scope ended without commit, so the outer commit must be refused and row 4
        // dropped; the count stays 2.
        EXPECT_THROW(outer.commit(), SqlError);
    }
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t").toInt(), 2);
}

TEST_F(DbFixture, ColumnAndTableProbesIgnoreCase) {
    EXPECT_TRUE(db.hasTable("T"));
    EXPECT_TRUE(db.hasColumn("t", "NAME"));
    EXPECT_FALSE(db.hasColumn("t", "other"));
}

// The catalogue look-ups raise the database's own error, never an empty list
// that would read as "no such table".
TEST(DatabaseCatalogue, DamagedFileRaisesTheDatabaseMessage) {
    QTemporaryDir dir;
    const QString path = dir.filePath("damaged.db");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 8192 bytes of 'x' cannot be a valid database header.
        f.write(QByteArray(8192, 'x'));
    }
    Database db;
    try {
        db.open(path);
    } catch (const SqlError&) {
        // Refused at once is as good: nothing further to look up.
        return;
    }
    // Each look-up runs in its own try, so one that throws does not stop the others from being
    // checked.
    for (const auto& lookup : std::vector<std::function<void()>>{
             [&] { db.tables(); }, [&] { db.columns("t"); }, [&] { db.hasTable("t"); },
             [&] { db.hasColumn("t", "name"); }}) {
        try {
            lookup();
            // Reached only when a look-up returned normally instead of raising.
            ADD_FAILURE() << "no error raised";
        } catch (const SqlError& e) {
            EXPECT_TRUE(e.message().contains("not a database")) << e.message().toStdString();
        }
    }
}

TEST_F(DbFixture, CatalogueListsTablesNotViewsAndColumnsInStoredCase) {
    db.execute("CREATE TABLE Other(FInterID INTEGER, fBillNo TEXT)");
    db.execute("CREATE VIEW v AS SELECT id FROM t");
    // AUTOINCREMENT makes the engine add a bookkeeping table of its own, which tables() must not
    // list, just as it leaves out the view.
    db.execute("CREATE TABLE seq(id INTEGER PRIMARY KEY AUTOINCREMENT)");
    QStringList tables = db.tables();
    tables.sort();
    EXPECT_EQ(tables, QStringList({"Other", "seq", "t"}));
    // The table is found whatever its case, but the columns come back as stored.
    EXPECT_EQ(db.columns("OTHER"), QStringList({"FInterID", "fBillNo"}));
    // A view has columns, yet columns() is expected to return nothing for it.
    EXPECT_TRUE(db.columns("v").isEmpty());
    EXPECT_TRUE(db.columns("missing").isEmpty());
}

TEST_F(DbFixture, IndexLeadingWithAColumnIsFoundOnlyWhenFullAndFirst) {
    EXPECT_FALSE(db.hasIndexLeadingWith("t", "name"));
    // A partial index (one with a WHERE clause) is not counted even when its first column matches.
    db.execute("CREATE INDEX ix_t_id_part ON t(id) WHERE id > 0");
    db.execute("CREATE INDEX ix_t_name_id ON t(name, id)");
    EXPECT_TRUE(db.hasIndexLeadingWith("t", "name"));
    EXPECT_TRUE(db.hasIndexLeadingWith("t", "NAME"));
    EXPECT_FALSE(db.hasIndexLeadingWith("t", "id"));  // second in one, first only in a partial one
    EXPECT_FALSE(db.hasIndexLeadingWith("nosuch", "name"));
}
