// Single values, keys, counts, splitting, grid filling and sums, tips and
// class trees over a fresh delivered database.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QSet>
#include <QTreeWidget>

#include <cmath>

#include "core/classtrees.h"
#include "core/datafunctions.h"
#include "core/gridfill.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/numfmt.h"
#include "support/testdb.h"

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

// Each test gets its own freshly delivered database through m_db, so deletes and inserts do not
// carry over to other tests.
class DataFunctionsTest : public ::testing::Test {
protected:
    testsupport::ScopedDeliveredDatabase m_db;

    // FIndex is set to the id, so the sort order follows the ids given.
    void addProduct(int id, int classId, const QString& name, const QString& model,
                    const QString& specification) {
        db().execute(QStringLiteral("INSERT INTO cqproduct(FModelID,FClassID,FName,FXinghao,FGuige,FIndex) "
                                    "VALUES(?,?,?,?,?,?)"),
                     {id, classId, name, model, specification, id});
    }
};

// GetNextId returns the largest key plus one as text, or "1" when no row matches. With keys 7 and
// 3 it gives "8"; restricted to FClassID 2, only key 3 counts, giving "4". A condition is accepted
// with or without a leading "where".
TEST_F(DataFunctionsTest, NextIdIsLargestPlusOneOrOne) {
    db().execute(QStringLiteral("DELETE FROM cqproduct"));
    EXPECT_EQ(core::GetNextId("cqproduct", "FModelID"), "1");
    addProduct(7, 1, "a", "m", "s");
    addProduct(3, 2, "b", "m", "s");
    EXPECT_EQ(core::GetNextId("cqproduct", "FModelID"), "8");
    EXPECT_EQ(core::GetNextId("cqproduct", "FModelID", "FClassID=?", {2}), "4");
    EXPECT_EQ(core::GetNextId("cqproduct", "FModelID", " where FClassID = ?", {2}), "4");
    EXPECT_EQ(core::GetNextId("cqproduct", "FModelID", "FClassID=?", {99}), "1");
    // The largest key deleted: its value comes round again.
    db().execute(QStringLiteral("DELETE FROM cqproduct WHERE FModelID=7"));
    // With 7 gone the largest key is 3, so "4" is handed out again.
    EXPECT_EQ(core::GetNextId("cqproduct", "FModelID"), "4");
}

TEST_F(DataFunctionsTest, NextIdRefusesAKeyThatIsNotAWholeNumber) {
    // The text 'x' in ftime makes that column unusable as a key, while finterid 1 still yields
    // "2".
    db().execute(QStringLiteral("INSERT INTO cqchangeprice(finterid, ftime) VALUES(1, 'x')"));
    EXPECT_EQ(core::GetNextId("cqchangeprice", "finterid"), "2");
    EXPECT_THROW(core::GetNextId("cqchangeprice", "ftime"), platform::SqlError);
}

// Table and field names are checked against the schema before any statement is built. Appended
// SQL, extra clauses or expressions in a name therefore raise SqlError.
TEST_F(DataFunctionsTest, NamesNotInTheSchemaAreRefused) {
    const char* const badTables[] = {"nosuch", "cqproduct; DROP TABLE cqproduct", "cqproduct where 1=1"};
    for (const char* t : badTables)
        EXPECT_THROW(core::GetFieldValue(QString::fromUtf8(t), "FName"), platform::SqlError) << t;
    const char* const badFields[] = {"nosuch", "FName) FROM cqproduct --", "max(FModelID)"};
    for (const char* f : badFields) {
        EXPECT_THROW(core::GetNextId("cqproduct", QString::fromUtf8(f)), platform::SqlError) << f;
        EXPECT_THROW(core::GetRecordCount("cqproduct", QString::fromUtf8(f)), platform::SqlError) << f;
    }
    // The table still exists, so none of the refused names reached the database as a statement.
    EXPECT_TRUE(db().hasTable("cqproduct"));
    // Letter case of a real name does not matter.
    EXPECT_NO_THROW(core::GetFieldValue("CQPRODUCT", "fxinghao"));
}

// Values go in as bound parameters, so apostrophes, doubled quotes, % and _ come back exactly as
// stored.
TEST_F(DataFunctionsTest, FieldValueFindsTextsWithQuotesAndWildcardsUnchanged) {
    const QStringList names{"O'Brien's 50% cable_x", "it''s", "%", "_", "Mixed Case Latin"};
    int id = 1000;
    for (const QString& n : names)
        addProduct(++id, 1, n, "M" + QString::number(id), "S");
    id = 1000;
    for (const QString& n : names) {
        ++id;
        EXPECT_EQ(core::GetFieldValue("cqproduct", "FName", "FModelID=?", {id}), n);
        // The reverse lookup returns the numeric key as text.
        EXPECT_EQ(core::GetFieldValue("cqproduct", "FModelID", "FName=?", {n}), QString::number(id)) << n.toStdString();
    }
    // "%" and "_" are plain text under "=".
    EXPECT_EQ(core::GetRecordCount("cqproduct", "FModelID", "FName=?", {"%"}), 1);
    // Text comparisons ignore letter case, as the system's statements expect.
    EXPECT_EQ(core::GetFieldValue("cqproduct", "FModelID", "FName=?", {"mixed case latin"}), "1005");
}

TEST_F(DataFunctionsTest, FieldValueOfAMissingRowIsEmptyAndNumbersShowAsStored) {
    // A condition that matches no row gives an empty string, not an error.
    EXPECT_EQ(core::GetFieldValue("cqproduct", "FName", "FModelID=?", {-5}), "");
    db().execute(QStringLiteral("INSERT INTO cqmaterial(FItemID,FParentID,FName,FPrice) VALUES(900,1,'m',?)"),
                 {0.1 + 0.2});
    // The double 0.30000000000000004 reads back as "0.3", and the whole price 60 reads back
    // without decimals.
    EXPECT_EQ(core::GetFieldValue("cqmaterial", "FPrice", "FItemID=?", {900}), "0.3");
    db().execute(QStringLiteral("UPDATE cqmaterial SET FPrice=60 WHERE FItemID=900"));
    EXPECT_EQ(core::GetFieldValue("cqmaterial", "FPrice", "FItemID=?", {900}), "60");
}

// VariantText gives empty text for a null value or a null string, plain digits for an integer, and
// a string unchanged, blanks included. The fixed doubles cover signed zero, the smallest
// subnormal, the largest double, the 1e-5 and 1e-4 edges and values near 1e15, each of which must
// match FloatToText.
TEST(DataFunctionsText, StoredValuesShowAsTheNumberModuleWritesThem) {
    EXPECT_EQ(core::VariantText(QVariant()), "");
    EXPECT_EQ(core::VariantText(QVariant(QMetaType(QMetaType::QString))), "");
    EXPECT_EQ(core::VariantText(QVariant(qlonglong(42))), "42");
    EXPECT_EQ(core::VariantText(QVariant(QStringLiteral(" O'Brien "))), " O'Brien ");
    const double fixed[] = {0.0, -0.0, 0.1 + 0.2, 60.5, 1e15, 1e-5, 1e-4, 0.00012345, 123456789012345.0,
                            99999999999999.9, 2.675, -1.005, 1e20, -3e-7, 5e-324, 1.7976931348623157e308,
                            12345.678901234567, 0.30000000000000004, 12345678901234.25, -429027959097178.5,
                            0.000125, 99999999999999.99};
    for (double v : fixed)
        EXPECT_EQ(core::VariantText(v), platform::FloatToText(v)) << v;
    // Whole columns of prices and amounts take a short way: the same text.
    QRandomGenerator gen(7);
    for (int i = 0; i < 20000; ++i) {
        // bounded(-8, 17) yields exponents from -8 to 16, so magnitudes run from about 1e-8 up to
        // 1e16.
        const double scale = std::pow(10.0, gen.bounded(-8, 17));
        double v = (gen.generateDouble() - 0.5) * scale;
        // Every third value is rounded to two decimals, like a stored price or amount.
        if (i % 3 == 0)
            v = std::round(v * 100) / 100;
        // ASSERT stops at the first mismatch instead of reporting thousands; the fixed seed 7
        // makes any failure repeat.
        ASSERT_EQ(core::VariantText(v), platform::FloatToText(v)) << v;
    }
}

TEST_F(DataFunctionsTest, RecordCountCountsTheSelectedRows) {
    db().execute(QStringLiteral("DELETE FROM cqproduct"));
    EXPECT_EQ(core::GetRecordCount("cqproduct", "FModelID"), 0);
    addProduct(1, 5, "a", "m", "s");
    addProduct(2, 5, "b", "m", "s");
    addProduct(3, 6, "c", "m", "s");
    EXPECT_EQ(core::GetRecordCount("cqproduct", "FModelID"), 3);
    // "*" counts whole rows; with FClassID=5, two of the three rows match.
    EXPECT_EQ(core::GetRecordCount("cqproduct", "*", "FClassID=?", {5}), 2);
}

// SplitByComma gives no parts for empty text and drops one trailing empty part only: "a,b,," keeps
// a final "". Blanks around the parts are kept.
TEST(DataFunctionsSplit, ByComma) {
    const struct {
        const char* text;
        QStringList parts;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a,,b,", {"a", "", "b"}},
        {" a , b", {" a ", " b"}},
        {",", {""}},
        {"a,b,,", {"a", "b", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::SplitByComma(QString::fromUtf8(c.text)), c.parts) << c.text;
}

// SplitBySpace gives one empty part for empty text. A run of blanks counts as a single separator,
// while a leading or trailing blank yields an empty first or last part.
TEST(DataFunctionsSplit, BySpace) {
    const struct {
        const char* text;
        QStringList parts;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a  b c", {"a", "b", "c"}},
        {" a b", {"", "a", "b"}},
        {"YJV 3*95", {"YJV", "3*95"}},
        {"a ", {"a", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::SplitBySpace(QString::fromUtf8(c.text)), c.parts) << c.text;
}

// Keys lose the characters up to the blank at both ends and nothing else; a
// statement trimming with TrimKeySqlCharacters gives the same key.
TEST_F(DataFunctionsTest, TrimKeyRemovesCharactersUpToTheBlankOnlyAndTheStatementTrimAgrees) {
    const struct {
        const char16_t* text;
        const char16_t* key;
    } cases[] = {
        {u"", u""},
        {u" \t\r\n ", u""},
        {u"HT-004", u"HT-004"},
        {u" \tHT-004\r\n", u"HT-004"},
        {u"HT-004\u3000", u"HT-004\u3000"},        // full-width blank: part of the key
        {u"\u3000甲公司 ", u"\u3000甲公司"},
        {u"\x1f甲 公司\x7f", u"甲 公司\x7f"},           // blanks inside stay; DEL is above the blank
        {u"\u00a0HT\u00a0", u"\u00a0HT\u00a0"},  // no-break blank stays
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const QString key = QString::fromUtf16(c.key);
        EXPECT_EQ(core::TrimKey(text), key) << text.toStdString();
        // SQLite's TRIM with a second argument removes any of those characters from both ends, so
        // keys trimmed in SQL match keys trimmed in code.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT TRIM(?, ?)"), {text, core::TrimKeySqlCharacters()}).toString(),
                  key)
            << text.toStdString();
    }
}

TEST_F(DataFunctionsTest, GridSettingColumnJoinsTheShownRowsInGridOrder) {
    // GetGridSettingColumn joins one column of the grid's shown picxGridsetting rows with commas,
    // in grid order.
    const QStringList fields = core::GetGridSettingColumn("cqsalebill", "ffieldname").split(',');
    ASSERT_GE(fields.size(), 17);
    EXPECT_EQ(fields.first(), "FInterID");
    EXPECT_EQ(fields.at(16), "FGRCB");  // added by the upgrade at 17
    // An unknown grid gives empty text; a column name that is not a real column raises SqlError.
    EXPECT_EQ(core::GetGridSettingColumn("nosuchgrid", "fshowname"), "");
    EXPECT_THROW(core::GetGridSettingColumn("cqsalebill", "fshowname FROM picxGridsetting --"),
                 platform::SqlError);
}

// GridSelectList double-quotes each configured field, and GridSelectSql selects exactly those
// columns. A setting row whose field is not a real column makes the list throw.
TEST_F(DataFunctionsTest, GridSelectListQuotesRealColumnsAndRefusesOthers) {
    const QString list = core::GridSelectList("cqproduct", "cqproduct");
    EXPECT_TRUE(list.startsWith("\"FModelID\",")) << list.toStdString();
    QSqlQuery q = db().query(core::GridSelectSql("cqproduct", "cqproduct") + " ORDER BY FModelID");
    EXPECT_EQ(q.record().count(), list.split(',').size());
    db().execute(QStringLiteral("INSERT INTO picxGridsetting(ftablename,ffieldname,fshowname,fwidth,falign,findex) "
                                "VALUES('cqproduct','1;DROP TABLE cqproduct','x',10,0,99)"));
    EXPECT_THROW(core::GridSelectList("cqproduct", "cqproduct"), platform::SqlError);
}

// A grid key of our own over cqunit: three shown columns and one hidden.
class DataFunctionsGridTest : public DataFunctionsTest {
protected:
    // Adds four setting rows for the grid key unitgrid: FItemID has width 0, the three alignments
    // are 1, -1 and 0, and FName appears a second time marked hidden.
    void SetUp() override {
        const struct {
            const char* field;
            const char* caption;
            QVariant width;
            int align;
            int index;
            int hide;
        } rows[] = {
            {"FItemID", "编号", 0, 1, 1, 0},
            {"FName", "单位, 名称", 120, -1, 2, 0},  // a comma inside stays one caption
            {"FDefault", "默认", 50, 0, 3, 0},
            {"FName", "隐藏", 70, 1, 4, 1},
        };
        for (const auto& r : rows)
            db().execute(QStringLiteral("INSERT INTO picxGridsetting(ftablename,ffieldname,fshowname,fwidth,"
                                        "falign,findex,fhide) VALUES('unitgrid',?,?,?,?,?,?)"),
                         {r.field, QString::fromUtf8(r.caption), r.width, r.align, r.index, r.hide});
    }
    // Ordering by FItemID puts the lowest id in data row 1.
    QSqlQuery unitQuery(const QString& cond = {}) {
        return db().query(core::GridSelectSql("unitgrid", "cqunit") + cond + " ORDER BY FItemID");
    }
};

TEST_F(DataFunctionsGridTest, FillsCaptionsWidthsAlignmentsAndNumberedRows) {
    platform::GridModel grid;
    QSqlQuery q = unitQuery();
    core::FillGridFromQuery(grid, q, "unitgrid");
    const int units = core::GetRecordCount("cqunit", "*");
    ASSERT_GT(units, 1);
    // Four columns: the row-number column 0 plus the three shown fields, since the hidden row adds
    // none.
    EXPECT_EQ(grid.gridColCount(), 4);
    // One caption row plus one row per unit.
    EXPECT_EQ(grid.gridRowCount(), units + 1);
    EXPECT_EQ(grid.cell(1, 0), "编号");
    EXPECT_EQ(grid.cell(2, 0), "单位, 名称");
    // Captions are centred, and the stored alignments map 1 to Right, -1 to Left and 0 to Center.
    EXPECT_EQ(grid.alignment(2, 0), platform::GridAlign::Center);
    EXPECT_EQ(grid.colWidth(1), 0);
    EXPECT_EQ(grid.colWidth(2), 120);
    EXPECT_EQ(grid.alignment(1, 1), platform::GridAlign::Right);
    EXPECT_EQ(grid.alignment(2, 1), platform::GridAlign::Left);
    EXPECT_EQ(grid.alignment(3, 2), platform::GridAlign::Center);
    for (int r = 1; r <= units; ++r)
        EXPECT_EQ(grid.cell(0, r), QString::number(r));
    EXPECT_EQ(grid.cell(1, 1), "1");
    // The lowest unit in the delivered data is 米, with FDefault 1.
    EXPECT_EQ(grid.cell(2, 1), "米");
    EXPECT_EQ(grid.cell(3, 1), "1");
}

// The grid starts at 9 columns by 50 rows with an old cell. The fill resets it to the captions
// plus one empty data row and removes the old contents.
TEST_F(DataFunctionsGridTest, EmptyResultShowsCaptionsAndOneEmptyRow) {
    platform::GridModel grid;
    grid.setColCount(9);
    grid.setRowCount(50);
    grid.setCell(5, 30, "old");
    QSqlQuery q = unitQuery(" WHERE FItemID < 0");
    core::FillGridFromQuery(grid, q, "unitgrid");
    EXPECT_EQ(grid.gridRowCount(), 2);
    EXPECT_EQ(grid.gridColCount(), 4);
    EXPECT_EQ(grid.cell(1, 0), "编号");
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(grid.cell(c, 1), "");
}

TEST_F(DataFunctionsGridTest, WidthThatIsNotAWholeNumberIsAnError) {
    // FDefault's width becomes the text 'wide', which makes the fill throw instead of guessing a
    // width.
    db().execute(QStringLiteral("UPDATE picxGridsetting SET fwidth='wide' WHERE ftablename='unitgrid' AND findex=3"));
    platform::GridModel grid;
    QSqlQuery q = unitQuery();
    EXPECT_THROW(core::FillGridFromQuery(grid, q, "unitgrid"), platform::SqlError);
}

// SumGridColumn adds data rows 1 onward and writes the sum with two decimals. Empty cells count as
// nothing. In the second case a blank-only or letter cell turns the whole sum into "0.00". With
// the footer shown, its row is left out.
TEST(DataFunctionsSum, SumsDataRowsFormattedWithTwoDecimals) {
    const struct {
        QStringList cells;
        bool footer;
        const char* sum;
    } cases[] = {
        {{"1.5", "", "2"}, false, "3.50"},
        {{"1.5", "  ", "2", "abc"}, false, "0.00"},
        {{"1.5", "", "2", "99"}, true, "3.50"},  // the footer's own value is not added
        {{}, false, "0.00"},
        {{"-0.001"}, false, "0.00"},
        {{"2.675"}, false, "2.68"},
    };
    for (const auto& c : cases) {
        platform::GridModel grid;
        grid.setColCount(3);
        // Row 0 is the caption row, so data starts at row 1.
        grid.setRowCount(int(c.cells.size()) + 1);
        for (int i = 0; i < c.cells.size(); ++i)
            grid.setCell(2, i + 1, c.cells[i]);
        grid.setFooterVisible(c.footer);
        EXPECT_EQ(core::SumGridColumn(grid, 2), c.sum) << c.cells.join('|').toStdString();
    }
}

// GetRandomHint draws a key from 0 to the row count, both included, and returns that hint trimmed.
// Key 0 matches no row, so empty text appears too. Four hundred draws with seed 42 reach every
// key.
TEST_F(DataFunctionsTest, RandomHintDrawsEveryKeyFromZeroToCount) {
    db().execute(QStringLiteral("DELETE FROM cqfriendhint"));
    db().execute(QStringLiteral("INSERT INTO cqfriendhint(finterid,fhint) VALUES(1,' one '),(2,'two'),(3,'three')"));
    QRandomGenerator gen(42);
    QSet<QString> seen;
    for (int i = 0; i < 400; ++i)
        seen.insert(core::GetRandomHint(&gen));
    EXPECT_EQ(seen, (QSet<QString>{"", "one", "two", "three"}));
    // A gap in the keys: key 3 finds nothing.
    db().execute(QStringLiteral("UPDATE cqfriendhint SET finterid=7 WHERE finterid=3"));
    seen.clear();
    for (int i = 0; i < 400; ++i)
        seen.insert(core::GetRandomHint(&gen));
    EXPECT_EQ(seen, (QSet<QString>{"", "one", "two"}));
}

TEST_F(DataFunctionsTest, ClassTreesCarryTheirRowsAndSkipHiddenAndItems) {
    db().execute(QStringLiteral("DELETE FROM cqmaterial"));
    // Rows 1 to 3 are top classes and row 3 is hidden; row 4 hangs under row 1.
    db().execute(QStringLiteral("INSERT INTO cqmaterial(FItemID,FParentID,FName,FHide,FIndex) VALUES"
                                "(1,0,'导体',0,2),(2,0,'绝缘',0,1),(3,0,'隐藏',1,3),(4,1,'铜',0,1)"));
    QTreeWidget tree;
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{"stale"}));
    // The loader clears the tree first, then adds the visible top classes ordered by FIndex, so 绝缘
    // (index 1) comes before 导体 (index 2).
    core::LoadMaterialClassTree(&tree);
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "绝缘");
    const core::TBases b = core::NodeBases(tree.topLevelItem(1));
    EXPECT_EQ(b.NodeId, 1);
    EXPECT_EQ(b.NodeParentId, 0);
    EXPECT_EQ(b.NodeName, "导体");
    EXPECT_EQ(b.NodeTable, "cqmaterial");
    // NodeBases of a null item gives an empty record with id 0.
    EXPECT_EQ(core::NodeBases(nullptr).NodeId, 0);

    // Each loader replaces the tree and tags its nodes with its own table.
    core::LoadCustomerClassTree(&tree);
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(core::NodeBases(tree.topLevelItem(0)).NodeTable, "picuslink");
    core::LoadContactClassTree(&tree);
    EXPECT_EQ(core::NodeBases(tree.topLevelItem(0)).NodeTable, "piperlink");
}

// LoadProductSubclasses walks the roots from the given one onward and adds each root's visible
// subclasses ordered by FIndex. It skips roots that already have children.
TEST_F(DataFunctionsTest, ProductSubclassesGoUnderTheirTopClassesOnce) {
    db().execute(QStringLiteral("DELETE FROM cqproductclass"));
    db().execute(QStringLiteral("INSERT INTO cqproductclass(FClassID,FParentID,FName,FHide,FIndex) VALUES"
                                "(1,0,'电力电缆',0,1),(2,0,'控制电缆',0,2),(3,1,'YJV',0,2),(4,1,'VV',0,1),"
                                "(5,2,'KVV',0,1),(6,2,'隐藏',1,2)"));
    QTreeWidget tree;
    core::LoadProductClassTree(&tree);
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    // From the second root on only.
    core::LoadProductSubclasses(&tree, tree.topLevelItem(1));
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 0);
    ASSERT_EQ(tree.topLevelItem(1)->childCount(), 1);
    core::LoadProductSubclasses(&tree, tree.topLevelItem(0));
    // Under the first root, VV (index 1) precedes YJV (index 2); the second root keeps its single
    // KVV.
    ASSERT_EQ(tree.topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(tree.topLevelItem(0)->child(0)->text(0), "VV");
    EXPECT_EQ(tree.topLevelItem(1)->childCount(), 1);  // not added twice
    const core::TBases sub = core::NodeBases(tree.topLevelItem(0)->child(1));
    EXPECT_EQ(sub.NodeId, 3);
    EXPECT_EQ(sub.NodeParentId, 1);
    EXPECT_EQ(sub.NodeTable, "cqproductclass");

    // A top class with subclasses opens in the view and stands open; its
    // subclasses are found like any node. Childless nodes show no mark.
    QAbstractItemModel* model = tree.model();
    // Model row 0 is the first top class, 电力电缆, which now has two subclasses.
    const QModelIndex root = model->index(0, 0);
    EXPECT_TRUE(model->hasChildren(root));
    EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());
    const auto found = tree.findItems(QStringLiteral("KVV"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(core::NodeBases(found.first()).NodeId, 5);
    EXPECT_FALSE(model->hasChildren(tree.indexFromItem(found.first())));
    EXPECT_NE(found.first()->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
}

// Every top-level entry of the knowledge index is a root with parent 0, its name equals its shown
// text, and it points to a table that exists.
TEST_F(DataFunctionsTest, KnowledgeEntriesNameTheirContentTable) {
    QTreeWidget tree;
    core::LoadKnowledgeIndexTree(&tree);
    ASSERT_GT(tree.topLevelItemCount(), 0);
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const core::TBases b = core::NodeBases(tree.topLevelItem(i));
        EXPECT_EQ(b.NodeParentId, 0);
        EXPECT_EQ(b.NodeName, tree.topLevelItem(i)->text(0));
        EXPECT_TRUE(db().hasTable(b.NodeTable)) << b.NodeTable.toStdString();
    }
}

}  // namespace
