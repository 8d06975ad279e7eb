// The synthetic data set at a tiny scale: the counts asked for, the same rows
// for the same seed, and the awkward texts and shapes it promises.
#include <gtest/gtest.h>

#include "core/salesroutines.h"
#include "core/syntheticdata.h"
#include "platform/database.h"
#include "support/testdb.h"

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

// Condenses counts, sums and concatenated texts of five generated tables into one string, so equal
// fingerprints mean the same rows as far as these columns tell.
QString fingerprint() {
    QStringList parts;
    for (const char* sql : {"SELECT COUNT(*), SUM(famount), SUM(length(fcs)), SUM(FQuoteInterID * 7 + FQuoteEntryID), "
                            "group_concat(FDate, '') FROM cqsalebill",
                            "SELECT COUNT(*), SUM(famount), SUM(FOutQty), group_concat(fcontractno, '') FROM cqsalequote",
                            "SELECT COUNT(*), SUM(famount), group_concat(fcs, '') FROM cqsaleshoukuan",
                            "SELECT COUNT(*), group_concat(FXinghao || FGuige, '') FROM cqproduct",
                            "SELECT COUNT(*), SUM(FConsume) FROM cqconsume"}) {
        QSqlQuery q = db().query(QString::fromUtf8(sql));
        // Each query is an aggregate, so its single row is read.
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
    const core::SyntheticDataSize size = core::SyntheticDataSize::scaled(0.004);
    core::GenerateSyntheticData(db(), 7, size);
    const QString first = fingerprint();
    // The same seed gives the same fingerprint, counts included, so a run replaces the earlier
    // rows instead of adding to them.
    core::GenerateSyntheticData(db(), 7, size);
    EXPECT_EQ(fingerprint(), first);
    core::GenerateSyntheticData(db(), 8, size);
    EXPECT_NE(fingerprint(), first);
    // Seed 7 is generated last so the checks below see its rows.
    core::GenerateSyntheticData(db(), 7, size);

    // Each table holds exactly the scaled count; materials, customers and contacts are counted
    // only among rows whose FParentID is nonzero.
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
    // Ratios are allowed 0.15 either side of the target, since the scale is tiny.
    EXPECT_NEAR(contracts / size.quotes, 0.4, 0.15);
    const double linked = count("SELECT COUNT(*) FROM cqsalebill WHERE FQuoteInterID > 0");
    EXPECT_NEAR(linked / size.billLines, 0.6, 0.15);
    // Every link names an existing quote line.
    EXPECT_EQ(count("SELECT COUNT(*) FROM cqsalebill b WHERE FQuoteInterID > 0 AND NOT EXISTS (SELECT 1 FROM "
                    "cqsalequote q WHERE q.FInterID = b.FQuoteInterID AND q.FEntryID = b.FQuoteEntryID)"),
              0);
    // A date longer than ten characters carries a time of day.
    EXPECT_GT(count("SELECT COUNT(*) FROM cqsalebill WHERE length(FDate) > 10"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM picuslink WHERE fname LIKE '%''%'"), 0);
    // instr is used here because LIKE would read % and _ as wildcards.
    EXPECT_GT(count("SELECT COUNT(*) FROM picuslink WHERE instr(fname, '%') > 0 OR instr(fname, '_') > 0"), 0);
    // The delivered quantities are already in step with the bills.
    const QString before = fingerprint();
    // Syncing must change nothing the fingerprint covers, SUM(FOutQty) included.
    core::SyncQuoteOutQty();
    EXPECT_EQ(fingerprint(), before);
    // The bill counter stored by generation equals the number of bills.
    EXPECT_EQ(count("SELECT fparameter FROM pisysparameter WHERE fname = '单据编号'"), size.bills);
}

}  // namespace
