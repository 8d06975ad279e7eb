/*
 * These tests check the schema upgrade on the delivered database before it was first upgraded.
 * They cover the parameter rows, columns, tables, tip row, indexes and grid-setting rows it adds.
 * The upgrade must also treat names in another letter case as present, roll back as a whole on
 * failure, and write nothing on a later start. UpgradeFixture opens the un-upgraded file on the
 * shared Database::instance connection, and each test then calls app::UpgradeDatabase. The helpers
 * read the settings tables directly. Other tests reopen the file through app::InitDatabase to see
 * what the loader puts into SysParas, or compare SHA-256 hashes to prove a start left the file
 * alone.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>

#include "app/database_setup.h"
#include "app/indexes.h"
#include "core/sqlnames.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/packedrows.h"
#include "sales/quotelookups.h"
#include "support/testdb.h"

using platform::Database;

namespace {

// Hashes the whole file. It returns an empty array when the file cannot be opened, which is why
// callers assert the first hash is non-empty before comparing.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Only rows with fhide=0 are read, ordered by findex. The list is therefore the columns in the
// order the grid shows them, and hidden rows drop out.
QStringList gridFields(const QString& table) {
    QStringList out;
    QSqlQuery q = Database::instance().query(
        "SELECT ffieldname FROM picxGridsetting WHERE ftablename=? AND fhide=0 ORDER BY findex", {table});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Looks a parameter up by its exact name in pisysparameter.
QString param(const QString& name) {
    return Database::instance().scalar("SELECT fparameter FROM pisysparameter WHERE fname=?", {name}).toString();
}

// Returns the first value of the result as an int. It serves both for COUNT(*) and for reading a
// single numeric field.
int count(const QString& sql, const QVariantList& params = {}) {
    return Database::instance().scalar(sql, params).toInt();
}

// The delivered database before its first upgrade.
struct UpgradeFixture : ::testing::Test {
    // With false the file stays as delivered, not yet upgraded. The connection it opens is the
    // process-wide instance that conn refers to.
    testsupport::ScopedDeliveredDatabase db{false};
    Database& conn = Database::instance();
};

}  // namespace

TEST_F(UpgradeFixture, FreshDeliveredDatabaseGetsEveryItem) {
    // These preconditions prove the file is not yet upgraded, so every later expectation measures
    // what the upgrade itself added.
    ASSERT_FALSE(conn.hasColumn("cqsaleshoukuan", "FInvoiceNo"));
    ASSERT_FALSE(conn.hasTable("cqchangeprice"));
    app::UpgradeDatabase();

    EXPECT_EQ(param("打印时自动保存"), "0");
    EXPECT_EQ(param("保存成功是否提示"), "0");
    EXPECT_EQ(param("送货单自动填写个人成本"), "1");
    EXPECT_EQ(param("报价单自动取个人成本价"), "1");
    // Reads the row's findex, not a number of rows. The new parameter sits at position 21.
    EXPECT_EQ(count("SELECT findex FROM pisysparameter WHERE fname=?", {"报价单自动取个人成本价"}), 21);
    for (const char* c : {"FInvoiceNo", "FTiChengPerent", "FTiCheng"})
        EXPECT_TRUE(conn.hasColumn("cqsaleshoukuan", c)) << c;
    EXPECT_TRUE(conn.hasColumn("cqsalebill", "FGRCB"));
    EXPECT_TRUE(conn.hasTable("cqchangeprice"));
    EXPECT_EQ(conn.scalar("SELECT fhint FROM cqfriendhint WHERE finterid=1").toString(), app::kWelcomeTip);
    EXPECT_TRUE(app::kWelcomeTip.startsWith("欢迎使用Torvik(CABLE)系列软件   登录"));
    EXPECT_TRUE(app::kWelcomeTip.endsWith("获取更多..."));
    // The delivered tips after the welcome row are kept.
    EXPECT_GT(count("SELECT COUNT(*) FROM cqfriendhint"), 1);

    // Every listed index statement creates one ix_ index. Equal counts mean the upgrade built each
    // one and no other ix_ index exists.
    EXPECT_EQ(count("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND name LIKE 'ix_%'"),
              app::IndexStatements().size());

    const QStringList bill = gridFields("cqsalebill");
    // The sale bill grid now has 17 visible columns, with FGRCB last at position 16. The new
    // column is appended at the end, and count reads its falign as 1.
    ASSERT_EQ(bill.size(), 17);
    EXPECT_EQ(bill[16], "FGRCB");
    EXPECT_EQ(count("SELECT falign FROM picxGridsetting WHERE ftablename='cqsalebill' AND ffieldname='FGRCB'"), 1);
}

// Names and statements read before the upgrade are not what the program
// sees after it.
TEST_F(UpgradeFixture, NothingReadBeforeTheUpgradeIsStaleAfterIt) {
    const QString all = "SELECT * FROM cqsaleshoukuan LIMIT 1";
    ASSERT_FALSE(conn.columns("cqsaleshoukuan").contains("FInvoiceNo"));
    ASSERT_FALSE(conn.tables().contains("cqchangeprice"));
    ASSERT_THROW(core::CheckedTable(conn, "cqchangeprice"), platform::SqlError);
    // Taken on the same connection before the upgrade. If the connection kept stale column lists
    // or prepared statements, the later size would not grow.
    const qsizetype before = conn.readRows(all)->columnNames.size();
    app::UpgradeDatabase();
    EXPECT_TRUE(conn.columns("cqsaleshoukuan").contains("FInvoiceNo"));
    EXPECT_TRUE(conn.tables().contains("cqchangeprice"));
    // The lower-case name matches. CheckedColumn returns the column's stored spelling,
    // double-quoted.
    EXPECT_EQ(core::CheckedColumn(conn, "cqsaleshoukuan", "finvoiceno"), "\"FInvoiceNo\"");
    // The upgrade adds three columns to cqsaleshoukuan (FInvoiceNo, FTiChengPerent and FTiCheng),
    // so SELECT * now yields three more names.
    EXPECT_EQ(conn.readRows(all)->columnNames.size(), before + 3);
}

TEST_F(UpgradeFixture, PaymentGridPutsInvoiceNumberAtSevenAndAmountAtEight) {
    const QStringList before = gridFields("cqsaleshoukuan");
    // As delivered there are 11 visible columns, with famount at list position 6, which is findex
    // 7.
    ASSERT_EQ(before.size(), 11);
    EXPECT_EQ(before[6], "famount");
    app::UpgradeDatabase();
    const QStringList after = gridFields("cqsaleshoukuan");
    QStringList expected = before;
    // The new column is inserted at list position 6, so FInvoiceNo gets findex 7 and famount moves
    // to findex 8. Every other column keeps its relative order.
    expected.insert(6, "FInvoiceNo");
    EXPECT_EQ(after, expected);
    EXPECT_EQ(after[0], "finterid");
    EXPECT_EQ(after[7], "famount");
    // The new column reads from the table the upgrade extended.
    EXPECT_NO_THROW(conn.query("SELECT " + after.join(',') + " FROM cqsaleshoukuan WHERE 1=2"));
    // The new grid column is 64 wide.
    EXPECT_EQ(count("SELECT fwidth FROM picxGridsetting WHERE ftablename='cqsaleshoukuan' AND ffieldname='FInvoiceNo'"),
              64);
}

TEST_F(UpgradeFixture, EveryGridIsContiguousAndSelectsFromItsTable) {
    // For every table named in picxGridsetting, the visible rows must be numbered 1, 2, 3… without
    // gaps. Each needs a non-empty caption without commas and a set width and alignment. WHERE 1=2
    // makes each field list compile against its table while returning no rows.
    app::UpgradeDatabase();
    QSqlQuery q = conn.query("SELECT DISTINCT ftablename FROM picxGridsetting");
    QStringList tables;
    while (q.next())
        tables << q.value(0).toString();
    for (const char* must : {"cqsalequote", "cqsalebill", "cqsaleshoukuan", "cqproduct", "cqmaterial",
                             "picuslink", "piperlink"})
        EXPECT_TRUE(tables.contains(must)) << must;
    for (const QString& t : tables) {
        SCOPED_TRACE(t.toStdString());
        QSqlQuery r = conn.query(
            "SELECT findex, fshowname, fwidth, falign FROM picxGridsetting WHERE ftablename=? AND fhide=0 "
            "ORDER BY findex",
            {t});
        // findex is one-based. A hidden row may keep any number, since only fhide=0 rows are read.
        int expected = 1;
        while (r.next()) {
            EXPECT_EQ(r.value(0).toInt(), expected++);
            EXPECT_FALSE(r.value(1).toString().isEmpty());
            EXPECT_FALSE(r.value(1).toString().contains(','));
            EXPECT_FALSE(r.value(2).isNull());
            EXPECT_FALSE(r.value(3).isNull());
        }
        EXPECT_NO_THROW(conn.query("SELECT " + gridFields(t).join(',') + " FROM " + t + " WHERE 1=2"));
    }
    const QStringList quote = gridFields("cqsalequote");
    // The complete expected order of the quote grid, personal cost included.
    const QStringList quoteExpected = {"FInterID", "FEntryID", "fbianma", "Fname", "fxinghao", "fguige", "fcolor",
                                       "fpack", "fqty", "funit", "FJGCB", "FGRCB", "FCBMLL", "fprice", "FBJMLL",
                                       "famount", "FRL", "fcompany", "fdescription", "FMaterialPrice"};
    EXPECT_EQ(quote, quoteExpected);
    const QStringList product = gridFields("cqproduct");
    EXPECT_EQ(product[0], "FModelID");
    EXPECT_EQ(product.mid(3, 3), QStringList({"FName", "FXinghao", "FGuige"}));
    const QStringList material = gridFields("cqmaterial");
    EXPECT_EQ(material.size(), 8);
    EXPECT_EQ(material[0], "FItemID");
    EXPECT_EQ(material[2], "FName");
    EXPECT_EQ(material[3], "FPrice");
    for (const char* t : {"picuslink", "piperlink"}) {
        EXPECT_EQ(gridFields(t)[0], "FItemID");
        EXPECT_EQ(gridFields(t)[2], "fname");
    }
}

TEST(UpgradeIdempotence, SecondStartChangesNoByteOfTheFile) {
    // Without an argument the fixture gives a file already upgraded on its first start.
    testsupport::ScopedDeliveredDatabase db;  // first start: upgraded
    // Closed so the hash is taken with no connection holding the file.
    Database::instance().close();
    const QByteArray before = fileHash(db.path());
    ASSERT_FALSE(before.isEmpty());
    app::InitDatabase(db.path());
    app::UpgradeDatabase();
    Database::instance().close();
    // Identical hashes mean neither the load nor the repeated upgrade committed anything. Even an
    // empty write transaction would change SQLite's file change counter in the header.
    EXPECT_EQ(fileHash(db.path()), before);
}

TEST_F(UpgradeFixture, ColumnsAndTablesInOtherLetterCaseCountAsPresent) {
    // The invoice column, the bill cost column and the price-change table are created in other
    // letter cases. A hidden grid row for the invoice column is added under an upper-case table
    // name.
    conn.execute("ALTER TABLE cqsaleshoukuan ADD COLUMN finvoiceno VARCHAR(50)");
    conn.execute("ALTER TABLE cqsalebill ADD COLUMN fgrcb FLOAT");
    conn.execute("CREATE TABLE CQCHANGEPRICE(finterid INTEGER, ftime TEXT, fuser TEXT, fmatname TEXT,"
                 " foldprice TEXT, fnewprice TEXT)");
    conn.execute("INSERT INTO picxGridsetting(ftablename,ffieldname,fshowname,fwidth,findex,fhide)"
                 " VALUES('CQSALESHOUKUAN','finvoiceno','发票',50,20,1)");
    // Captured after that hidden row exists. If the upgrade added a second, visible invoice row or
    // shifted the findex values, the grid would differ.
    const QStringList gridBefore = gridFields("cqsaleshoukuan");

    EXPECT_NO_THROW(app::UpgradeDatabase());
    int invoiceColumns = 0;
    for (const QString& c : conn.columns("cqsaleshoukuan"))
        invoiceColumns += c.compare("FInvoiceNo", Qt::CaseInsensitive) == 0;
    // Exactly one column matches without case, so the upgrade added no second invoice column.
    EXPECT_EQ(invoiceColumns, 1);
    EXPECT_EQ(gridFields("cqsaleshoukuan"), gridBefore);  // no shift, no second row
    EXPECT_EQ(count("SELECT COUNT(*) FROM picxGridsetting WHERE ffieldname='FInvoiceNo'"), 1);
}

TEST_F(UpgradeFixture, FailureRollsBackEveryStep) {
    // A view in the way of the tip table makes the late CREATE TABLE fail.
    conn.execute("DROP TABLE cqfriendhint");
    conn.execute("CREATE VIEW cqfriendhint AS SELECT 1 AS finterid, '' AS fhint");
    // The CREATE TABLE for the tip table comes late in the upgrade, so earlier steps have already
    // run inside the same transaction when it throws.
    EXPECT_THROW(app::UpgradeDatabase(), platform::SqlError);
    // After the throw no transaction is left open. All earlier steps are undone: 15 parameter rows
    // and 11 payment grid columns, as delivered, and neither the invoice column nor the price
    // table.
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count("SELECT COUNT(*) FROM pisysparameter"), 15);
    EXPECT_FALSE(conn.hasColumn("cqsaleshoukuan", "FInvoiceNo"));
    EXPECT_EQ(gridFields("cqsaleshoukuan").size(), 11);
    EXPECT_FALSE(conn.hasTable("cqchangeprice"));
}

// Parameter rows as the settings loader sees them.
TEST_F(UpgradeFixture, HiddenAndDuplicateParameterRows) {
    // Hiding the bill-prefix row empties BillPrefix, while the other prefixes still load.
    conn.execute("UPDATE pisysparameter SET fhide=1 WHERE fname='单据前缀'");
    // A later visible duplicate wins, a later hidden one does not.
    conn.execute("INSERT INTO pisysparameter(fitemid,fname,fparameter,fhide,findex) VALUES(30,'数量精度','0.000',0,30)");
    conn.execute("INSERT INTO pisysparameter(fitemid,fname,fparameter,fhide,findex) VALUES(31,'单价精度','0.0000',1,31)");
    // An existing hidden row is not added again by the upgrade and stays empty.
    conn.execute("INSERT INTO pisysparameter(fitemid,fname,fparameter,fhide,findex) VALUES(19,'保存成功是否提示','1',1,19)");
    // A name that is not exactly a parameter's fills nothing.
    conn.execute("UPDATE pisysparameter SET fname='用户名 ' WHERE fname='用户名'");
    // Closed so InitDatabase opens the file afresh and loads the settings from what was written
    // here.
    conn.close();

    // InitDatabase loads SysParas. The single row for the save-hint name afterwards shows the
    // upgrade did not add a visible twin of the hidden row.
    app::InitDatabase(db.path());
    EXPECT_EQ(SysParas.BillPrefix, "");
    EXPECT_EQ(SysParas.QuotePrefix, "BJ");
    EXPECT_EQ(SysParas.ReceiptPrefix, "SK");
    // The later visible quantity-precision row wins. The later hidden price-precision row is
    // skipped, so PriceFormat keeps its visible value.
    EXPECT_EQ(SysParas.QtyFormat, "0.000");
    EXPECT_EQ(SysParas.PriceFormat, "0.00");
    EXPECT_EQ(SysParas.SaveSuccessHint, "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM pisysparameter WHERE fname='保存成功是否提示'"), 1);
    // The user-name row now carries a trailing space, so no field matches it and UserName stays
    // empty.
    EXPECT_EQ(SysParas.UserName, "");
    EXPECT_EQ(SysParas.BillAutoPersonalCost, "1");
}

TEST(SysParasLoad, FreshStartFillsEveryField) {
    // The default fixture is a first start, so the loader has already filled SysParas.
    testsupport::ScopedDeliveredDatabase db;
    EXPECT_EQ(SysParas.UserName, "管理员");
    EXPECT_EQ(SysParas.Password, "d47674ac2c7e54972b55dccb0338e717");
    EXPECT_EQ(SysParas.QtyFormat, "0.00");
    EXPECT_EQ(SysParas.PriceFormat, "0.00");
    EXPECT_EQ(SysParas.AmountFormat, "0.00");
    EXPECT_EQ(SysParas.BillPrefix, "XS");
    EXPECT_EQ(SysParas.QuotePrefix, "BJ");
    EXPECT_EQ(SysParas.ReceiptPrefix, "SK");
    EXPECT_EQ(SysParas.DefaultUnitName, "米");
    // The default standard comes from the delivered data, so only its presence is checked.
    EXPECT_FALSE(SysParas.DefaultStandardId.isEmpty());
    EXPECT_FALSE(SysParas.DefaultStandardName.isEmpty());
    EXPECT_EQ(SysParas.WindowTitle, "Torvik软件 - 电缆Veltrano(销售版)");
    EXPECT_EQ(SysParas.ProductName, "Torvik电缆Veltrano(销售版)");
    EXPECT_EQ(SysParas.EnglishName, "TORVIK SALE BUSINESS");
    EXPECT_EQ(SysParas.Version, "TQS V2.0");
    // AppPath ends with '/', so file names can be appended to it directly.
    EXPECT_TRUE(SysParas.AppPath.endsWith('/'));
    EXPECT_EQ(SysParas.SaveSuccessHint, "0");
    EXPECT_EQ(SysParas.AutoSaveOnPrint, "0");
    EXPECT_EQ(SysParas.BillAutoPersonalCost, "1");
    EXPECT_EQ(SysParas.QuoteAutoPersonalCost, "1");
    // All three bill-number counters start at "0".
    for (const char* counter : {"单据编号", "单据编号(报价)", "单据编号(收款)"})
        EXPECT_EQ(param(counter), "0");
}

TEST_F(UpgradeFixture, MissingTipTableIsCreatedWithTheWelcomeRow) {
    conn.execute("DROP TABLE cqfriendhint");
    app::UpgradeDatabase();
    ASSERT_TRUE(conn.hasTable("cqfriendhint"));
    // A table the upgrade creates holds only the welcome row. The delivered table, by contrast,
    // keeps its further tips.
    EXPECT_EQ(count("SELECT COUNT(*) FROM cqfriendhint"), 1);
    EXPECT_EQ(conn.scalar("SELECT fhint FROM cqfriendhint WHERE finterid=1").toString(), app::kWelcomeTip);
}

TEST_F(UpgradeFixture, OnlyMissingIndexesAreBuiltWithProgress) {
    app::UpgradeDatabase();
    EXPECT_TRUE(app::MissingIndexStatements(conn).isEmpty());
    int calls = 0;
    // With no index missing, the progress callback is never called, so no progress dialog would
    // appear.
    app::EnsureIndexes(conn, [&](int, int) { ++calls; });
    EXPECT_EQ(calls, 0);  // a current file: nothing rebuilt, no dialog

    conn.execute("DROP INDEX ix_cqsalebill_billno");
    conn.execute("DROP INDEX ix_cqsalequote_date");
    ASSERT_EQ(app::MissingIndexStatements(conn).size(), 2);
    QList<QPair<int, int>> steps;
    app::EnsureIndexes(conn, [&](int done, int total) { steps.append({done, total}); });
    // Progress is reported once before the first build and once after each one: (0,2), (1,2),
    // (2,2). That is the number of missing indexes plus one calls.
    EXPECT_EQ(steps, (QList<QPair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
    EXPECT_TRUE(app::MissingIndexStatements(conn).isEmpty());
}

// Quote lines saved before texts were bound as empty text hold NULL where no
// cell was edited; after the upgrade the lookups find them.
TEST(UpgradeNullTexts, QuoteLinesStoredWithNullTextsAreFoundAfterTheUpgrade) {
    testsupport::ScopedDeliveredDatabase db{false};
    Database& conn = Database::instance();
    // The first line stores NULL in fguige and fcolor and leaves fmemo unset. The second line has
    // specification text "2.5", which the upgrade must leave alone.
    conn.execute("INSERT INTO cqsalequote(FInterID,FEntryID,fbillno,FDate,fcs,fxinghao,fguige,fcolor,"
                 "fprice,FGRCB) VALUES(1,1,'BJ0001','2026-11-02','华东电力','TJ',NULL,NULL,7,6.5)");
    conn.execute("INSERT INTO cqsalequote(FInterID,FEntryID,fbillno,FDate,fcs,fxinghao,fguige,fprice) "
                 "VALUES(1,2,'BJ0001','2026-11-02','华东电力','BV','2.5',3)");
    // Before the upgrade, a lookup by empty texts misses the line, because NULL never compares
    // equal to ''.
    ASSERT_TRUE(sales::LoadRecentPrices("TJ", "", "").entries.isEmpty());

    app::UpgradeDatabase();
    // The upgrade has replaced every NULL text in these three columns.
    EXPECT_EQ(count("SELECT COUNT(*) FROM cqsalequote WHERE fguige IS NULL OR fcolor IS NULL OR fmemo IS NULL"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM cqsalequote WHERE FDate='2026-11-02' AND fguige='2.5'"), 1);
    const auto rp = sales::LoadRecentPrices("TJ", QString(), "");
    ASSERT_EQ(rp.entries.size(), 1);
    EXPECT_EQ(rp.entries[0].price, "7");
    // The personal cost comes from the line's FGRCB value, 6.5.
    EXPECT_EQ(sales::LastPersonalCost("TJ", "", "华东电力"), "6.5");

    // Once mended, a further start changes no byte of the file.
    conn.close();
    const QByteArray before = fileHash(db.path());
    app::InitDatabase(db.path());
    conn.close();
    // The second start, on the already mended file, commits nothing.
    EXPECT_EQ(fileHash(db.path()), before);
}
