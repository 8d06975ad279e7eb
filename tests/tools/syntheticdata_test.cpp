// The synthetic data set at a tiny scale: the counts asked for, the same rows
// for the same seed, and the awkward texts and shapes it promises.
#include <gtest/gtest.h>

#include "app/nulltexts.h"
#include "core/salesroutines.h"
#include "synthetic/syntheticdata.h"
#include "platform/database.h"
#include "support/testdb.h"

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

QString fingerprint() {
    QStringList parts;
    for (const char* sql : {"SELECT COUNT(*), SUM(famount), SUM(length(fcs)), SUM(FQuoteInterID * 7 + FQuoteEntryID), "
                            "group_concat(FDate, '') FROM cqsalebill",
                            "SELECT COUNT(*), SUM(famount), SUM(FOutQty), group_concat(fcontractno, '') FROM cqsalequote",
                            "SELECT COUNT(*), SUM(famount), group_concat(fcs, '') FROM cqsaleshoukuan",
                            "SELECT COUNT(*), group_concat(FXinghao || FGuige, '') FROM cqproduct",
                            "SELECT COUNT(*), SUM(FConsume) FROM cqconsume"}) {
        QSqlQuery q = db().query(QString::fromUtf8(sql));
        q.next();
        for (int i = 0; i < q.record().count(); ++i)
            parts << q.value(i).toString();
    }
    return parts.join('|');
}

qlonglong count(const QString& sql) {
    return db().scalar(sql).toLongLong();
}

TEST(SyntheticDataTest, SmallScaleIsCompleteDeterministicAndAwkward) {
    testsupport::ScopedDeliveredDatabase scoped;
    const synthetic::SyntheticDataSize size = synthetic::SyntheticDataSize::scaled(0.004);
    synthetic::GenerateSyntheticData(db(), 7, size);
    const QString first = fingerprint();
    synthetic::GenerateSyntheticData(db(), 7, size);
    EXPECT_EQ(fingerprint(), first);
    synthetic::GenerateSyntheticData(db(), 8, size);
    EXPECT_NE(fingerprint(), first);
    synthetic::GenerateSyntheticData(db(), 7, size);

    EXPECT_EQ(count("SELECT COUNT(*) FROM cqproduct"), size.products);
    EXPECT_EQ(count("SELECT COUNT(*) FROM cqconsume"), size.consumption);
    EXPECT_EQ(count("SELECT COUNT(*) FROM cqmaterial WHERE FParentID <> 0"), size.materials);
    EXPECT_EQ(count("SELECT COUNT(*) FROM cqproductclass"), size.productClasses);
    EXPECT_EQ(count("SELECT COUNT(*) FROM picuslink WHERE FParentID <> 0"), size.customers);
    EXPECT_EQ(count("SELECT COUNT(*) FROM piperlink WHERE FParentID <> 0"), size.contacts);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT FInterID) FROM cqsalequote"), size.quotes);
    EXPECT_EQ(count("SELECT COUNT(*) FROM cqsalequote"), size.quoteLines);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT FInterID) FROM cqsalebill"), size.bills);
    EXPECT_EQ(count("SELECT COUNT(*) FROM cqsalebill"), size.billLines);
    EXPECT_EQ(count("SELECT COUNT(*) FROM cqsaleshoukuan"), size.payments);

    // About two in five quotes are contracts; most bill lines deliver one.
    const double contracts = count("SELECT COUNT(DISTINCT FInterID) FROM cqsalequote WHERE fcontractno <> ''");
    EXPECT_NEAR(contracts / size.quotes, 0.4, 0.15);
    const double linked = count("SELECT COUNT(*) FROM cqsalebill WHERE FQuoteInterID > 0");
    EXPECT_NEAR(linked / size.billLines, 0.6, 0.15);
    // Every link names an existing quote line.
    EXPECT_EQ(count("SELECT COUNT(*) FROM cqsalebill b WHERE FQuoteInterID > 0 AND NOT EXISTS (SELECT 1 FROM "
                    "cqsalequote q WHERE q.FInterID = b.FQuoteInterID AND q.FEntryID = b.FQuoteEntryID)"),
              0);
    EXPECT_GT(count("SELECT COUNT(*) FROM cqsalebill WHERE length(FDate) > 10"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM picuslink WHERE fname LIKE '%''%'"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM picuslink WHERE instr(fname, '%') > 0 OR instr(fname, '_') > 0"), 0);
    // What years of real use leave: repeated model and specification pairs,
    // contracts over several quotes, keys stored NULL as well as empty, and
    // payments above their bill.
    EXPECT_GT(count("SELECT COUNT(*) FROM (SELECT 1 FROM cqproduct GROUP BY FXinghao, FGuige HAVING COUNT(*) > 1)"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM (SELECT fcontractno FROM cqsalequote WHERE fcontractno <> '' "
                    "GROUP BY fcontractno HAVING COUNT(DISTINCT FInterID) > 1)"),
              0);
    for (const char* sql : {"SELECT COUNT(*) FROM cqsalebill WHERE fcontractno IS NULL",
                            "SELECT COUNT(*) FROM cqsalebill WHERE fcontractno = ''",
                            "SELECT COUNT(*) FROM cqsalebill WHERE fchepai IS NULL",
                            "SELECT COUNT(*) FROM cqsalebill WHERE FQuoteInterID IS NULL",
                            "SELECT COUNT(*) FROM cqsalebill WHERE FGRCB IS NULL",
                            "SELECT COUNT(*) FROM cqsaleshoukuan WHERE FInvoiceNo IS NULL",
                            "SELECT COUNT(*) FROM cqsaleshoukuan p WHERE famount > (SELECT SUM(famount) FROM "
                            "cqsalebill b WHERE b.fbillno = p.foutstockno)"})
        EXPECT_GT(count(sql), 0) << sql;
    // Quote texts are stored empty, as the program saves them: the first
    // start has no old rows to mend.
    int mendSteps = 0;
    app::EmptyNullQuoteTexts(db(), [&](int, int) { ++mendSteps; });
    EXPECT_EQ(mendSteps, 0);
    // The delivered quantities are already in step with the bills.
    const QString before = fingerprint();
    core::SyncQuoteOutQty();
    EXPECT_EQ(fingerprint(), before);
    EXPECT_EQ(count("SELECT fparameter FROM pisysparameter WHERE fname = '单据编号'"), size.bills);
}

TEST(SyntheticDataTest, ProductCountIsItsOwnOption) {
    testsupport::ScopedDeliveredDatabase scoped;
    synthetic::SyntheticDataSize size = synthetic::SyntheticDataSize::scaled(0.002);
    size.products = 25000;  // more than the distinct model/specification pairs
    synthetic::GenerateSyntheticData(db(), 3, size);
    EXPECT_EQ(count("SELECT COUNT(*) FROM cqproduct"), 25000);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT FBianma) FROM cqproduct"), 25000);
    EXPECT_LT(count("SELECT COUNT(*) FROM (SELECT DISTINCT FXinghao, FGuige FROM cqproduct)"), 25000);
}

// Saves and deletes of many documents, each followed by the scoped syncs with
// the keys the store passes: the full syncs then find nothing to change.
TEST(SyntheticDataTest, ScopedSyncsAgreeWithTheFullSyncs) {
    testsupport::ScopedDeliveredDatabase scoped;
    synthetic::GenerateSyntheticData(db(), 5, synthetic::SyntheticDataSize::scaled(0.002));
    core::SyncBillPersonalCost();
    auto state = [] {
        return db().scalar("SELECT group_concat(FInterID || ':' || FEntryID || '=' || quote(FOutQty), ',') FROM "
                           "(SELECT * FROM cqsalequote ORDER BY FInterID, FEntryID)").toString() + '|' +
               db().scalar("SELECT group_concat(quote(FGRCB), ',') FROM (SELECT FGRCB FROM cqsalebill "
                           "ORDER BY FInterID, FEntryID)").toString();
    };
    const qlonglong bills = count("SELECT MAX(FInterID) FROM cqsalebill");
    const qlonglong quotes = count("SELECT MAX(FInterID) FROM cqsalequote");
    for (qlonglong i = 1; i <= 40; ++i) {
        const qlonglong bill = 1 + (i * 7919) % bills;
        const qlonglong quote = 1 + (i * 104729) % quotes;
        QList<qlonglong> keys = core::QuotesLinkedFromBill(bill);
        switch (i % 4) {
        case 0:  // a bill deleted
            db().execute("DELETE FROM cqsalebill WHERE FInterID = ?", {bill});
            break;
        case 1:  // a bill saved with other quantities, one line moved to another quote's line
            db().execute("UPDATE cqsalebill SET fqty = fqty + 100 WHERE FInterID = ?", {bill});
            db().execute("UPDATE cqsalebill SET FQuoteInterID = ?, FQuoteEntryID = 1 WHERE FInterID = ? "
                         "AND FEntryID = 1",
                         {quote, bill});
            break;
        case 2:  // a quote saved with a line less and other costs
            db().execute("DELETE FROM cqsalequote WHERE FInterID = ? AND FEntryID = "
                         "(SELECT MAX(FEntryID) FROM cqsalequote WHERE FInterID = ?)",
                         {quote, quote});
            db().execute("UPDATE cqsalequote SET FOutQty = 0, FGRCB = FGRCB + 1 WHERE FInterID = ?", {quote});
            keys.clear();
            break;
        default:  // a quote deleted
            db().execute("DELETE FROM cqsalequote WHERE FInterID = ?", {quote});
            keys.clear();
            break;
        }
        keys << core::QuotesLinkedFromBill(bill) << quote;
        core::SyncQuoteOutQtyFor(keys);
        core::SyncBillPersonalCostFor(keys);
    }
    const QString scopedState = state();
    core::SyncQuoteOutQty();
    core::SyncBillPersonalCost();
    EXPECT_EQ(state(), scopedState);
}

}  // namespace
