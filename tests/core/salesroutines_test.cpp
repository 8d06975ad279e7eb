// Document numbers, balances, structure cost and the two sync routines over a
// fresh delivered database.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include <vector>

#include "core/salesroutines.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "support/testdb.h"

namespace {

// Shorthand for the process-wide connection that the helpers and the routines under test share, so
// rows written here are the rows the routines read.
platform::Database& db() {
    return platform::Database::instance();
}

// m_db is constructed before SetUp runs, and the helpers below write and read the sales tables by
// their raw column names.
class SalesRoutinesTest : public ::testing::Test {
protected:
    testsupport::ScopedDeliveredDatabase m_db;

    void SetUp() override {
        // Only these six tables are emptied, so each test sees just the rows it inserts; the
        // parameter table with its counters keeps its delivered rows.
        for (const char* t : {"cqsalebill", "cqsalequote", "cqsaleshoukuan", "cqproduct", "cqconsume", "cqmaterial"})
            db().execute(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
    }

    // One bill line: the invoice text goes to fchepai, and quote keys of 0 mean the line was typed
    // in rather than taken from a quote line.
    struct Bill {
        int inter;
        int entry;
        QString customer;
        QString contract;
        QString invoice;
        QString date;
        double amount;
        double qty = 0;
        int quoteInter = 0;
        int quoteEntry = 0;
        // A QVariant, so a test can store NULL as well as a number.
        QVariant personalCost = 0;
    };
    // The values bind in the column order of the INSERT, so a field added here must be added at
    // the same place in both lists.
    void addBill(const Bill& b) {
        db().execute(QStringLiteral("INSERT INTO cqsalebill(FInterID,FEntryID,fcs,fcontractno,fchepai,FDate,famount,"
                                    "fqty,FQuoteInterID,FQuoteEntryID,FGRCB) VALUES(?,?,?,?,?,?,?,?,?,?,?)"),
                     {b.inter, b.entry, b.customer, b.contract, b.invoice, b.date, b.amount, b.qty, b.quoteInter,
                      b.quoteEntry, b.personalCost});
    }
    // Payments keep the invoice in FInvoiceNo, which the invoice mode compares with the bills'
    // fchepai.
    void addPayment(int id, const QString& customer, const QString& contract, const QString& invoice,
                    const QString& date, double amount) {
        db().execute(QStringLiteral("INSERT INTO cqsaleshoukuan(finterid,fcs,fcontractno,FInvoiceNo,fdate,famount) "
                                    "VALUES(?,?,?,?,?,?)"),
                     {id, customer, contract, invoice, date, amount});
    }
    // Every quote line is written under contract HT1; a null personalCost stores NULL.
    void addQuoteLine(int inter, int entry, double qty, const QVariant& personalCost = 0, double outQty = 0) {
        db().execute(QStringLiteral("INSERT INTO cqsalequote(FInterID,FEntryID,fcontractno,fqty,FGRCB,FOutQty) "
                                    "VALUES(?,?,'HT1',?,?,?)"),
                     {inter, entry, qty, personalCost, outQty});
    }
    // Returns the raw QVariant so a test can tell NULL, integer 0 and a real apart.
    QVariant outQty(int inter, int entry) {
        return db().scalar(QStringLiteral("SELECT FOutQty FROM cqsalequote WHERE FInterID=? AND FEntryID=?"),
                           {inter, entry});
    }
    QVariant billCost(int inter, int entry) {
        return db().scalar(QStringLiteral("SELECT FGRCB FROM cqsalebill WHERE FInterID=? AND FEntryID=?"),
                           {inter, entry});
    }
    // The text is stored as given, so blanks and non-numbers reach the routine unchanged.
    void setCounter(const QString& name, const QString& value) {
        db().execute(QStringLiteral("UPDATE pisysparameter SET fparameter=? WHERE fname=?"), {value, name});
    }
};

// The next number is the stored counter plus one, zero-padded to the width and put behind the
// counter's prefix: stored 41 with width 4 gives 0042, so XS0042.
TEST_F(SalesRoutinesTest, DocumentNumberIsPrefixAndNextCounterAtLeastFourDigits) {
    ASSERT_EQ(SysParas.BillPrefix, "XS");
    const struct {
        const char* counter;
        const char* stored;
        int width;
        const char* number;
    } cases[] = {
        {"单据编号", "41", 4, "XS0042"},
        {"单据编号", "0", 4, "XS0001"},
        {"单据编号", "9998", 4, "XS9999"},
        {"单据编号", "9999", 4, "XS10000"},  // a longer number is not cut
        {"单据编号", "123456", 4, "XS123457"},
        {"单据编号", " 7 ", 4, "XS0008"},
        {"单据编号", "5", 6, "XS000006"},
        {"单据编号(报价)", "41", 4, "BJ0042"},
        {"单据编号(收款)", "41", 4, "SK0042"},
    };
    // Each case sets the counter first because cases share one row per name; " 7 " shows the text
    // is trimmed before it is read.
    for (const auto& c : cases) {
        setCounter(QString::fromUtf8(c.counter), QString::fromUtf8(c.stored));
        EXPECT_EQ(core::GetNextDocumentNo(QString::fromUtf8(c.counter), c.width), QString::fromUtf8(c.number))
            << c.counter << " " << c.stored;
    }
    // The counter is read, not advanced.
    EXPECT_EQ(core::GetNextDocumentNo("单据编号(收款)"), "SK0042");
}

// Counter 0 on a table holding XS0001, xs0002 and XS0004 twice: 1 and 2 are taken, letter case
// ignored, so 3 is the first free number.
TEST_F(SalesRoutinesTest, DocumentNumberSkipsNumbersStoredDocumentsOfItsKindCarry) {
    // After a counter reset on a table that still holds documents.
    auto counter = [](const char* name) {
        // Reads the stored counter text to see whether a call moved it.
        return db().scalar(QStringLiteral("SELECT fparameter FROM pisysparameter WHERE fname=?"),
                           {QString::fromUtf8(name)}).toString();
    };
    // The table accepts the duplicate XS0004, and the search must cope with it.
    for (const char* no : {"XS0001", "xs0002", "XS0004", "XS0004"})
        db().execute(QStringLiteral("INSERT INTO cqsalebill(FInterID,FEntryID,fbillno) VALUES(1,1,?)"),
                     {QString::fromUtf8(no)});
    db().execute(QStringLiteral("INSERT INTO cqsalequote(FInterID,FEntryID,fbillno) VALUES(1,1,'BJ0001')"));
    db().execute(QStringLiteral("INSERT INTO cqsaleshoukuan(finterid,fbillno) VALUES(1,'SK0001')"));
    setCounter("单据编号", "0");
    setCounter("单据编号(报价)", "5");
    setCounter("单据编号(收款)", "0");

    EXPECT_EQ(core::GetNextDocumentNo("单据编号"), "XS0003");  // letter case as the column compares
    // A number only shown moves no counter: written outside the save's
    // transaction it could undo another seat's save.
    EXPECT_EQ(counter("单据编号"), "0");
    {
        platform::Transaction save(db());  // a save moves it past the taken ones
        EXPECT_EQ(core::GetNextDocumentNo("单据编号"), "XS0003");
        // The counter is left one below the number handed out: 3 is free, so 2 is recorded.
        EXPECT_EQ(counter("单据编号"), "2");
        save.commit();
    }
    db().execute(QStringLiteral("INSERT INTO cqsalebill(FInterID,FEntryID,fbillno) VALUES(2,1,'XS0003')"));
    {
        platform::Transaction save(db());
        // From counter 2, both 3 and 4 are now taken, so XS0005 is given and 4 recorded.
        EXPECT_EQ(core::GetNextDocumentNo("单据编号"), "XS0005");
        EXPECT_EQ(counter("单据编号"), "4");
        save.commit();
    }
    // Only documents of the counter's own kind count; a free number leaves the counter alone.
    EXPECT_EQ(core::GetNextDocumentNo("单据编号(报价)"), "BJ0006");
    EXPECT_EQ(counter("单据编号(报价)"), "5");
    // SK0001 is taken, so counter 0 yields SK0002.
    EXPECT_EQ(core::GetNextDocumentNo("单据编号(收款)"), "SK0002");
    // Another width is another text: "XS01" is not taken by "XS0001".
    setCounter("单据编号", "0");
    // Width 2 pads 1 to XS01, a text no stored number equals.
    EXPECT_EQ(core::GetNextDocumentNo("单据编号", 2), "XS01");

    // An emptied table starts at 1 again after a reset.
    db().execute(QStringLiteral("DELETE FROM cqsalebill"));
    setCounter("单据编号", "0");
    EXPECT_EQ(core::GetNextDocumentNo("单据编号"), "XS0001");
}

// Non-counter and unknown names give empty text, while a counter that is unreadable as a whole
// number, empty text included, or whose row is gone, throws.
TEST_F(SalesRoutinesTest, DocumentNumberFaults) {
    EXPECT_EQ(core::GetNextDocumentNo("单据前缀"), "");  // not a counter: no number
    EXPECT_EQ(core::GetNextDocumentNo("nosuch"), "");
    for (const char* bad : {"abc", "", "4.5"}) {
        setCounter("单据编号", QString::fromUtf8(bad));
        EXPECT_THROW(core::GetNextDocumentNo("单据编号"), std::exception) << bad;
    }
    db().execute(QStringLiteral("DELETE FROM pisysparameter WHERE fname=?"), {QStringLiteral("单据编号(报价)")});
    EXPECT_THROW(core::GetNextDocumentNo("单据编号(报价)"), std::exception);
    // A hidden prefix leaves the number without one.
    SysParas.BillPrefix.clear();
    setCounter("单据编号", "41");
    // With the prefix cleared, the padded digits stand alone.
    EXPECT_EQ(core::GetNextDocumentNo("单据编号"), "0042");
}

// Outstanding is the sum of matching bill amounts minus matching payments, printed with two
// decimals: for 华东, 600.25 + 400.25 - 400 - 0.5 = 600.00.
TEST_F(SalesRoutinesTest, OutstandingAndReceivedByCustomerContractAndInvoice) {
    // A quote, a percent sign and an underscore in one key check that matching is exact rather
    // than a LIKE pattern.
    const QString tricky = QStringLiteral("O'Neil 50%_电缆");
    addBill({1, 1, "华东", "HT-1", "FP1", "2024-01-02", 600.25});
    addBill({1, 2, "华东", "HT-1", "FP1", "2024-01-02", 400.25});
    addBill({2, 1, "华西", "HT-1", "FP2", "2024-02-01", 100});  // same contract, other customer
    addBill({3, 1, tricky, "", "", "2024-03-01", 50});
    addPayment(1, "华东", "HT-1", "FP1", "2024-01-10", 400);
    addPayment(2, "华西", "HT-2", "FP1", "2024-02-10", 30);
    addPayment(3, "华东", "", "FP9", "2024-02-10", 0.5);

    // Contract HT-1 spans both customers: 1100.50 - 400 = 700.50; invoice FP1 gives 1000.50 - (400
    // + 30) = 570.50.
    const struct {
        QString key;
        int mode;
        const char* outstanding;
        const char* received;
    } cases[] = {
        {"华东", core::ByCustomer, "600.00", "400.50"},
        {"华西", core::ByCustomer, "70.00", "30.00"},
        {tricky, core::ByCustomer, "50.00", "0.00"},
        {"o'neil 50%_电缆", core::ByCustomer, "50.00", "0.00"},  // letter case ignored
        {"O'Neil %", core::ByCustomer, "0.00", "0.00"},          // no pattern matching
        {"nobody", core::ByCustomer, "0.00", "0.00"},
        {"HT-1", core::ByContract, "700.50", "400.00"},  // every customer with that contract
        {"HT-2", core::ByContract, "-30.00", "30.00"},
        {"FP1", core::ByInvoice, "570.50", "430.00"},  // fchepai against FInvoiceNo
        {"FP9", core::ByInvoice, "-0.50", "0.50"},
        {"", core::ByCustomer, "0", "0"},
        {"华东", 4, "0", "0"},
        {"华东", 0, "0", "0"},
    };
    // An empty key, or mode 0 or 4, gives the bare text 0 rather than 0.00.
    for (const auto& c : cases) {
        EXPECT_EQ(core::GetOutstandingAmount(c.key, c.mode), c.outstanding) << c.key.toStdString() << c.mode;
        EXPECT_EQ(core::GetReceivedAmount(c.key, c.mode), c.received) << c.key.toStdString() << c.mode;
    }
    // Sums such as 0.1 + 0.2 carry binary error, which must not show in the two printed decimals.
    addBill({4, 1, "华东", "", "", "2024-05-01", 0.1});
    addBill({4, 2, "华东", "", "", "2024-05-01", 0.2});
    EXPECT_EQ(core::GetOutstandingAmount("华东", core::ByCustomer), "600.30");
}

// Only rows dated before the day count, compared by calendar day: a bill at 23:59:59 on the 4th
// counts for the 5th, while 08:00 on the 5th does not. For 甲 before 2024-03-05, 100 + 10 - 30 =
// 80.00, and the contract adds 乙's 7 for 87.00.
TEST_F(SalesRoutinesTest, BalanceBeforeADayLeavesThatDayOut) {
    addBill({1, 1, "甲", "HT-9", "", "2024-03-04", 100});
    addBill({2, 1, "甲", "HT-9", "", "2024-03-04 23:59:59", 10});  // a time of day
    addBill({3, 1, "甲", "HT-9", "", "2024-03-05", 1000});
    addBill({4, 1, "甲", "HT-9", "", "2024-03-05 08:00:00", 1000});
    addBill({5, 1, "乙", "HT-9", "", "2024-01-01", 7});
    addPayment(1, "甲", "HT-9", "", "2024-03-01", 30);
    addPayment(2, "甲", "HT-9", "", "2024-03-05", 500);

    const struct {
        const char* day;
        const char* customer;
        const char* contract;
    } cases[] = {
        {"2024-03-05", "80.00", "87.00"},
        {"2024-03-04", "-30.00", "-23.00"},
        {"2024-03-06", "1580.00", "1587.00"},
        {"2023-12-31", "0.00", "0.00"},
        {" 2024-03-05 ", "80.00", "87.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::GetCustomerBalanceBefore("甲", c.day), c.customer) << c.day;
        EXPECT_EQ(core::GetContractBalanceBefore("HT-9", c.day), c.contract) << c.day;
    }
    // An empty day, a day that does not exist, another date layout or a word throws instead of
    // giving a balance.
    for (const char* bad : {"", "2024-02-30", "05/03/2024", "yesterday"}) {
        EXPECT_THROW(core::GetCustomerBalanceBefore("甲", bad), std::exception) << bad;
        EXPECT_THROW(core::GetContractBalanceBefore("HT-9", bad), std::exception) << bad;
    }
}

// Prices print with two decimals unless a test changes PriceFormat; the three materials cost 3.5,
// 12 and 0.25, and the third name's doubled SQL quote is stored as one apostrophe.
class SalesRoutinesCostTest : public SalesRoutinesTest {
protected:
    void SetUp() override {
        SalesRoutinesTest::SetUp();
        SysParas.PriceFormat = "0.00";
        db().execute(QStringLiteral("INSERT INTO cqmaterial(FItemID,FParentID,FName,FPrice) VALUES"
                                    "(10,1,'铜',3.5),(11,1,'PVC',12),(12,1,'钢''带',0.25)"));
    }
    void addProduct(int id, const QString& model, const QString& specification) {
        db().execute(QStringLiteral("INSERT INTO cqproduct(FModelID,FClassID,FName,FXinghao,FGuige) VALUES(?,1,'p',?,?)"),
                     {id, model, specification});
    }
    void addConsume(int product, int entry, int material, double consume) {
        db().execute(QStringLiteral("INSERT INTO cqconsume(FModelID,FEntryID,FMaterialID,FConsume) VALUES(?,?,?,?)"),
                     {product, entry, material, consume});
    }
};

// Cost sums price times consumption divided by 1000 over the product's consumption rows: 3.5 ×
// 2000 / 1000 = 7.00, and adding 12 × 100 / 1000 = 1.20 gives 8.20.
TEST_F(SalesRoutinesCostTest, CostIsPriceTimesConsumptionPerThousand) {
    addProduct(1, "YJV", "3*95");
    addConsume(1, 1, 10, 2000);
    EXPECT_EQ(core::GetProductMaterialCost("YJV", "3*95"), "7.00");
    EXPECT_EQ(core::GetProductMaterialCost("  YJV ", " 3*95\t"), "7.00");  // trimmed
    EXPECT_EQ(core::GetProductMaterialCost("yjv", "3*95"), "7.00");        // letter case ignored
    addConsume(1, 2, 11, 100);
    addConsume(1, 3, 99, 5000);  // the material is gone: counts 0
    EXPECT_EQ(core::GetProductMaterialCost("YJV", "3*95"), "8.20");
    SysParas.PriceFormat = "0.0000";
    EXPECT_EQ(core::GetProductMaterialCost("YJV", "3*95"), "8.2000");
    // Each found material is named with its price in entry order, and the missing material is left
    // out.
    EXPECT_EQ(core::GetProductMaterialList("YJV", "3*95"), "铜:3.5,PVC:12");

    addProduct(2, "VV", "2*1.5");  // no consumption rows
    EXPECT_EQ(core::GetProductMaterialCost("VV", "2*1.5"), "0.0000");
    EXPECT_EQ(core::GetProductMaterialList("VV", "2*1.5"), "");
    // An unknown model and specification gives empty text for both, and a model holding a quote
    // simply matches nothing.
    EXPECT_EQ(core::GetProductMaterialCost("NONE", "1"), "");
    EXPECT_EQ(core::GetProductMaterialList("NONE", "1"), "");
    EXPECT_EQ(core::GetProductMaterialCost("YJV'", "3*95"), "");
}

// Key 5 wins over key 9 although it was inserted later: 0.25 × 1000 / 1000 + 12 × 500 / 1000 =
// 6.25, not key 9's 3.50.
TEST_F(SalesRoutinesCostTest, DuplicateModelAndSpecUsesTheLowestKey) {
    addProduct(9, "KVV", "4*2.5");  // inserted first, larger key
    addProduct(5, "KVV", "4*2.5");
    addConsume(9, 1, 10, 1000);
    addConsume(5, 1, 12, 1000);
    addConsume(5, 2, 11, 500);
    EXPECT_EQ(core::GetProductMaterialCost("KVV", "4*2.5"), "6.25");
    EXPECT_EQ(core::GetProductMaterialList("KVV", "4*2.5"), "钢'带:0.25,PVC:12");
}

// The full sync sets each quote line's FOutQty to the sum of fqty over bill lines naming both of
// its keys: (1,1) gets 30 + 25.5 = 55.5, and lines that no bill names go to 0.
TEST_F(SalesRoutinesTest, SyncQuoteOutQtyFollowsTheLinkedBillLines) {
    addQuoteLine(1, 1, 100);
    addQuoteLine(1, 2, 50, 0, 42);  // stale value, nothing points to it
    addQuoteLine(2, 1, 10);
    addBill({10, 1, "甲", "HT1", "", "2024-01-01", 0, 30, 1, 1});
    addBill({11, 1, "甲", "HT1", "", "2024-01-02", 0, 25.5, 1, 1});
    addBill({11, 2, "甲", "", "", "2024-01-02", 0, 999, 0, 0});  // typed in
    addBill({11, 3, "甲", "", "", "2024-01-02", 0, 888, 2, 0});  // half a link counts nothing
    core::SyncQuoteOutQty();
    EXPECT_DOUBLE_EQ(outQty(1, 1).toDouble(), 55.5);
    EXPECT_DOUBLE_EQ(outQty(1, 2).toDouble(), 0);
    EXPECT_DOUBLE_EQ(outQty(2, 1).toDouble(), 0);

    db().execute(QStringLiteral("DELETE FROM cqsalebill WHERE FInterID=10"));
    core::SyncQuoteOutQty();
    EXPECT_DOUBLE_EQ(outQty(1, 1).toDouble(), 25.5);
    db().execute(QStringLiteral("DELETE FROM cqsalebill WHERE FInterID=11"));
    core::SyncQuoteOutQty();
    EXPECT_DOUBLE_EQ(outQty(1, 1).toDouble(), 0);

    // A quote saved again has FOutQty 0 (and NULL when written so) until the next sync.
    addBill({12, 1, "甲", "HT1", "", "2024-01-03", 0, 7, 2, 1});
    db().execute(QStringLiteral("UPDATE cqsalequote SET FOutQty=NULL WHERE FInterID=2"));
    db().execute(QStringLiteral("UPDATE cqsalequote SET FOutQty=NULL WHERE FInterID=1 AND FEntryID=2"));
    core::SyncQuoteOutQty();
    EXPECT_DOUBLE_EQ(outQty(2, 1).toDouble(), 7);
    // A NULL that nothing names becomes integer 0; comparing as a QVariant makes a remaining NULL
    // fail.
    EXPECT_EQ(outQty(1, 2), QVariant(0));
}

// A bill line linked to an existing quote line takes that line's FGRCB, and a NULL there becomes
// 0. Lines whose link is gone or absent keep their value, but a NULL on them also becomes 0.
TEST_F(SalesRoutinesTest, SyncBillPersonalCostCopiesFromExistingQuoteLinesOnly) {
    addQuoteLine(1, 1, 100, 12.5);
    addQuoteLine(1, 2, 100, QVariant());  // no personal cost
    addBill({10, 1, "甲", "", "", "2024-01-01", 0, 1, 1, 1, 3});
    addBill({10, 2, "甲", "", "", "2024-01-01", 0, 1, 1, 2, 4});
    addBill({10, 3, "甲", "", "", "2024-01-01", 0, 1, 1, 3, 5});      // its quote line is gone
    addBill({10, 4, "甲", "", "", "2024-01-01", 0, 1, 0, 0, 6});      // typed in
    addBill({10, 5, "甲", "", "", "2024-01-01", 0, 1, 0, 0, QVariant()});
    addBill({10, 6, "甲", "", "", "2024-01-01", 0, 1, 7, 1, QVariant()});  // gone, and empty
    core::SyncBillPersonalCost();
    EXPECT_DOUBLE_EQ(billCost(10, 1).toDouble(), 12.5);
    EXPECT_EQ(billCost(10, 2), QVariant(0));
    EXPECT_DOUBLE_EQ(billCost(10, 3).toDouble(), 5);
    EXPECT_DOUBLE_EQ(billCost(10, 4).toDouble(), 6);
    EXPECT_EQ(billCost(10, 5), QVariant(0));
    EXPECT_EQ(billCost(10, 6), QVariant(0));
}

// The scoped syncs leave the same numbers as the full ones: after each change
// and the scoped call with the keys a save or delete would pass, the full sync
// finds nothing left to do.
TEST_F(SalesRoutinesTest, ScopedSyncsMatchTheFullSyncs) {
    // SQLite's quote() renders NULL, integer and real differently, so the compared text catches a
    // NULL left behind or a changed type.
    auto snapshot = [] {
        QStringList rows;
        for (const char* sql : {"SELECT FInterID, FEntryID, quote(FOutQty) FROM cqsalequote ORDER BY 1, 2",
                                "SELECT FInterID, FEntryID, quote(FGRCB) FROM cqsalebill ORDER BY 1, 2"}) {
            QSqlQuery q = db().query(QString::fromUtf8(sql));
            while (q.next())
                rows << q.value(0).toString() + ',' + q.value(1).toString() + ',' + q.value(2).toString();
        }
        return rows;
    };
    // Nine quote lines with quantity 100, whose personal cost is quote × 10 + entry, from 11 to
    // 33.
    for (int quote = 1; quote <= 3; ++quote)
        for (int entry = 1; entry <= 3; ++entry)
            addQuoteLine(quote, entry, 100, quote * 10 + entry);
    addBill({10, 1, "甲", "HT1", "", "2024-01-01", 0, 30, 1, 1});
    addBill({10, 2, "甲", "HT1", "", "2024-01-01", 0, 20, 1, 2});
    addBill({10, 3, "甲", "HT1", "", "2024-01-01", 0, 5, 2, 3});
    addBill({11, 1, "甲", "HT1", "", "2024-01-02", 0, 7, 1, 1, QVariant()});
    addBill({11, 2, "甲", "", "", "2024-01-02", 0, 9, 0, 0, QVariant()});  // typed in
    // Both full syncs run first, so every case starts in step.
    core::SyncQuoteOutQty();
    core::SyncBillPersonalCost();

    const struct {
        const char* what;
        std::vector<const char*> change;
        qlonglong bill;  // the bill saved or deleted, 0 for a quote save
        qlonglong quote;
    } cases[] = {
        {"bill saved with another quantity", {"UPDATE cqsalebill SET fqty = 12 WHERE FInterID = 10 AND FEntryID = 1"},
         10, 0},
        {"bill lines moved to another quote",
         {"UPDATE cqsalebill SET FQuoteInterID = 3, FQuoteEntryID = 1 WHERE FInterID = 10 AND FEntryID = 2"}, 10, 0},
        {"bill deleted", {"DELETE FROM cqsalebill WHERE FInterID = 10"}, 10, 0},
        {"new bill importing two quotes",
         {"INSERT INTO cqsalebill(FInterID, FEntryID, fqty, FQuoteInterID, FQuoteEntryID) VALUES(12, 1, 4, 2, 1)",
          "INSERT INTO cqsalebill(FInterID, FEntryID, fqty, FQuoteInterID, FQuoteEntryID) VALUES(12, 2, 6, 3, 2)"},
         12, 0},
        {"quote saved with a line less and other costs",
         {"DELETE FROM cqsalequote WHERE FInterID = 1 AND FEntryID = 3",
          "UPDATE cqsalequote SET FOutQty = 0, FGRCB = FGRCB + 100 WHERE FInterID = 1",
          "UPDATE cqsalequote SET FGRCB = NULL WHERE FInterID = 1 AND FEntryID = 2"},
         0, 1},
        {"quote lines written with no delivered quantity",
         {"UPDATE cqsalequote SET FOutQty = NULL WHERE FInterID = 2"}, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // For a bill, the quotes it links are gathered before and after the change, so a quote it
        // no longer names is refreshed along with the new ones; a quote save passes only its own
        // key.
        QList<qlonglong> keys;
        if (c.bill)
            keys << core::QuotesLinkedFromBill(c.bill);
        for (const char* sql : c.change)
            db().execute(QString::fromUtf8(sql));
        if (c.bill)
            keys << core::QuotesLinkedFromBill(c.bill);
        else
            keys << c.quote;
        // The scoped syncs run first; the full syncs after them must leave the snapshot unchanged.
        core::SyncQuoteOutQtyFor(keys);
        core::SyncBillPersonalCostFor(keys);
        const QStringList scoped = snapshot();
        core::SyncQuoteOutQty();
        core::SyncBillPersonalCost();
        EXPECT_EQ(scoped, snapshot());
    }
    // Bill 12's lines give 4 and 6. With bill 10 deleted, bill 11's line gives (1,1) 7, and its
    // cost is quote (1,1)'s 11 + 100.
    EXPECT_DOUBLE_EQ(outQty(2, 1).toDouble(), 4);
    EXPECT_DOUBLE_EQ(outQty(3, 2).toDouble(), 6);
    EXPECT_DOUBLE_EQ(outQty(1, 1).toDouble(), 7);
    EXPECT_EQ(billCost(11, 1), QVariant(111.0));
}

}  // namespace
