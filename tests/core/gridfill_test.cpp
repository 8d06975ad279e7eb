// The bulk fill shows exactly what the query returns: the same texts as the
// QSqlQuery fill cell by cell, over awkward values, with and without a footer.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "core/datafunctions.h"
#include "core/gridfill.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/packedrows.h"
#include "support/testdb.h"

namespace {

// Shorthand for the one Database instance that every test here reads and writes.
platform::Database& db() {
    return platform::Database::instance();
}

class BulkFillTest : public ::testing::Test {
protected:
    // Holds the scoped database for each test's life; SetUp writes to picxGridsetting without
    // creating it, so it relies on this database to provide that table.
    testsupport::ScopedDeliveredDatabase m_db;

    void SetUp() override {
        // Column n has no declared type, so its values keep whatever type each insert gives them:
        // NULL, an integer, text and reals.
        db().execute("CREATE TABLE odd(k INTEGER, t TEXT, r REAL, n, b BLOB)");
        // Values whose text is easy to get wrong: 0.1 + 0.2, -0.0, 1e15, 1e300, a 64-bit integer
        // one above 2^53 that no double holds exactly, empty text versus NULL, an empty blob
        // versus a NULL blob, tabs, newlines and an emoji.
        const QVariantList rows[] = {
            {1, "电缆 O'Brien", 0.1 + 0.2, QVariant(), QByteArray("blob 字")},
            {2, "", 60.5, 42, QByteArray()},
            {3, QVariant(), 1e15, "text in an untyped column", QVariant()},
            {4, "  spaces  ", -0.0, 1e-7, QByteArray("")},
            {5, "\t多行\n文本", 123456789012.25, qint64(9007199254740993), QVariant()},
            {6, "x", 2.675, -3.5, QVariant()},
            {7, "😀 emoji", 1e300, 0.0001, QVariant()},
        };
        for (const QVariantList& r : rows)
            db().execute("INSERT INTO odd VALUES(?,?,?,?,?)", r);
        int i = 0;
        // The braced list is evaluated left to right, so the first caption gets ffieldname "0" and
        // findex 1, and the last gets "4" and 5.
        for (const char* caption : {"键", "文本", "实数", "任意", "二进制"})
            db().execute("INSERT INTO picxGridsetting(ftablename,ffieldname,fshowname,fwidth,falign,findex,fhide) "
                         "VALUES('oddgrid',?,?,60,1,?,0)",
                         {QString::number(i), QString::fromUtf8(caption), ++i});
    }

    // Every cell as FillGridFromQuery shows it.
    static std::vector<QStringList> expected(const QString& sql) {
        platform::GridModel grid;
        QSqlQuery q = db().query(sql);
        // The cell-by-cell fill over QSqlQuery is the reference the bulk fill must match exactly.
        core::FillGridFromQuery(grid, q, "oddgrid");
        std::vector<QStringList> out;
        for (int r = 0; r < grid.gridRowCount(); ++r)
            out.push_back(grid.rowTexts(r));
        return out;
    }
};

TEST_F(BulkFillTest, ReadRowsGivesTheTextsQSqlQueryGives) {
    const QString sql = "SELECT k, t, r, n, b, k * 1.5, NULL, t || r FROM odd ORDER BY k";
    const auto rows = db().readRows(sql);
    ASSERT_EQ(rows->rowCount(), 7);
    ASSERT_EQ(rows->columnCount(), 8);
    QSqlQuery q = db().query(sql);
    for (int r = 0; q.next(); ++r)
        for (int c = 0; c < 8; ++c) {
            // Both the text and the null flag must agree, since empty text and NULL can show the
            // same text.
            EXPECT_EQ(rows->text(r, c), core::VariantText(q.value(c))) << "row " << r << " col " << c;
            EXPECT_EQ(rows->isNull(r, c), q.value(c).isNull()) << "row " << r << " col " << c;
        }
}

TEST_F(BulkFillTest, GridShowsWhatTheQueryReturnsFooterIncluded) {
    // A plain query, one returning a sixth column beyond the five captions, and one returning no
    // rows at all.
    const QString sqls[] = {"SELECT k, t, r, n, b FROM odd ORDER BY k",
                            "SELECT k, t, r, n, b, 'past the captions' FROM odd ORDER BY k DESC",
                            "SELECT k, t FROM odd WHERE k < 0"};
    for (const QString& sql : sqls) {
        for (bool footer : {false, true}) {
            SCOPED_TRACE(sql.toStdString() + (footer ? " with footer" : ""));
            platform::GridModel grid;
            grid.setFooterVisible(footer);
            grid.setColCount(9);
            grid.setRowCount(40);
            // The grid starts larger than any result and holds a stale cell, so the fill must
            // resize it and leave none of the old content behind.
            grid.setCell(3, 12, "old");
            core::FillGrid(grid, {sql, {}}, "oddgrid");
            std::vector<QStringList> want = expected(sql);
            if (footer)  // the footer row below the records, empty
                want.push_back(QStringList(6, QString()));
            ASSERT_EQ(grid.gridRowCount(), int(want.size()));
            for (int r = 0; r < grid.gridRowCount(); ++r)
                EXPECT_EQ(grid.rowTexts(r), want[size_t(r)]) << "row " << r;
            // Grid rows minus the caption row and the footer, but never below 1: the empty query
            // gives one or two grid rows, so 1 - 1 = 0, or 2 - 1 - 1 = 0, and either way the
            // expected count is raised to 1.
            EXPECT_EQ(grid.dataRowCount(), std::max(1, int(want.size()) - 1 - (footer ? 1 : 0)));
            if (footer)
                EXPECT_TRUE(grid.isFooterRow(grid.gridRowCount() - 1));
        }
    }
}

TEST_F(BulkFillTest, BoundValuesAndTheOpenTransactionAreSeen) {
    // The transaction stays open during the reads, so both readers must see the uncommitted row
    // with k = 8.
    platform::Transaction t(db());
    db().execute("INSERT INTO odd(k, t) VALUES(8, 'uncommitted')");
    const struct {
        const char* sql;
        QVariantList params;
        int rows;
    } cases[] = {
        {"SELECT t FROM odd WHERE k = ?", {8}, 1},
        {"SELECT t FROM odd WHERE k = ?", {8.0}, 1},
        {"SELECT t FROM odd WHERE t = ?", {"电缆 o'brien"}, 0},  // the column is not NOCASE
        {"SELECT t FROM odd WHERE t = ?", {"电缆 O'Brien"}, 1},
        {"SELECT t FROM odd WHERE t IS ?", {QVariant()}, 1},
        {"SELECT t FROM odd WHERE t IS ?", {QString()}, 1},  // a null text is NULL, as Qt binds it
        {"SELECT t FROM odd WHERE t = ?", {QStringLiteral("")}, 1},
        {"SELECT t FROM odd WHERE k > ? AND k < ?", {qint64(1), 4}, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(db().readRows(c.sql, c.params)->rowCount(), c.rows) << c.sql;
        // The WHERE text is cut from the same SQL, for example " k = ?", and counted with the same
        // bound values.
        EXPECT_EQ(core::GetRecordCount("odd", "*", QString(c.sql).section("WHERE", 1), c.params), c.rows) << c.sql;
    }
    t.commit();
}

TEST_F(BulkFillTest, FaultsRaiseTheDatabaseError) {
    EXPECT_THROW(db().readRows("SELECT nosuch FROM odd"), platform::SqlError);
    EXPECT_THROW(db().readRows("SELECT k FROM odd WHERE k = ?"), platform::SqlError);  // value missing
    EXPECT_THROW(db().readRows("SELECT k FROM odd WHERE k = ?", {1, 2}), platform::SqlError);
    // Two statements in one text must be refused; the count of 7 below shows that the DELETE never
    // ran.
    EXPECT_THROW(db().readRows("SELECT 1; DELETE FROM odd"), platform::SqlError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM odd").toInt(), 7);
    // Empty SQL is a fault too, not an empty result.
    EXPECT_THROW(db().readRows(""), platform::SqlError);
}

TEST_F(BulkFillTest, NumberedAndCutRows) {
    platform::ReadOptions o;
    o.numbered = true;
    o.maxFields = 2;
    const auto rows = db().readRows("SELECT t, k, r FROM odd ORDER BY k", {}, o);
    EXPECT_EQ(rows->columnCount(), 3);
    EXPECT_EQ(rows->columnNames, (QStringList{"t", "k", "r"}));
    // Row 1 is the record with k = 2 and empty t: its number 2, then t empty, then k 2; r is not
    // in the texts because only two fields are kept.
    EXPECT_EQ(rows->rowTexts(1), (QStringList{"2", "", "2"}));
}

}  // namespace
