// The header hints of the quote grid, read in one pass over the grid settings.
#include "sales/quotelists.h"
#include "sales/quoteline.h"

#include "core/datafunctions.h"
#include "platform/database.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

using namespace sales;

namespace {

// The hint a lookup of the one column would give: its first stored row.
QString hintOf(int col) {
    return core::VariantText(platform::Database::instance().scalar(
        QStringLiteral("SELECT FHint FROM picxGridsetting WHERE ftablename='cqsalequote' "
                       "AND findex=? ORDER BY rowid"),
        {col}));
}

}  // namespace

TEST(QuoteLists, HeaderHintsFollowTheStoredIndexAndTheFirstRowOfAnIndex) {
    testsupport::ScopedDeliveredDatabase database;
    platform::Database& db = platform::Database::instance();
    db.execute(QStringLiteral("UPDATE picxGridsetting SET FHint=? "
                              "WHERE ftablename='cqsalequote' AND findex=3"),
               {QStringLiteral("型号提示")});
    // A second row for an index and rows outside the grid change nothing.
    for (int index : {3, -1, int(QuoteColumnCount), 999})
        db.execute(QStringLiteral("INSERT INTO picxGridsetting(ftablename,ffieldname,fshowname,"
                                  "fwidth,findex,FHint) VALUES('cqsalequote','x','x',10,?,'多余')"),
                   {index});

    const QStringList hints = QuoteHeaderHints();
    ASSERT_EQ(hints.size(), QuoteColumnCount);
    EXPECT_EQ(hints[3], QStringLiteral("型号提示"));
    for (int col = 0; col < QuoteColumnCount; ++col)
        EXPECT_EQ(hints[col], hintOf(col)) << col;
    EXPECT_FALSE(hints.contains(QStringLiteral("多余")));
}

// The line cells' lists are read once per window: a second ask of the same
// column and model reuses the first read, another model reads its own, and
// a new document (clear) reads again.
TEST(QuoteLists, LineListsAreReadOncePerWindowUntilCleared) {
    testsupport::ScopedDeliveredDatabase database;
    platform::Database& db = platform::Database::instance();
    auto addProduct = [&](const char* model, const char* spec) {
        db.execute(QStringLiteral("INSERT INTO cqproduct(FModelID,FClassID,FName,FXinghao,FGuige,FHide) "
                                  "VALUES((SELECT COALESCE(MAX(FModelID),0)+1 FROM cqproduct),1,'电缆',?,?,0)"),
                   {QString::fromUtf8(model), QString::fromUtf8(spec)});
    };
    addProduct("ZZ-A", "1*1");
    addProduct("ZZ-B", "2*2");
    LineItemsCache cache;
    const QStringList a = cache.items(quoteKind(), QcSpec, QStringLiteral("ZZ-A"), QStringLiteral("1"));
    EXPECT_EQ(a, QStringList{QStringLiteral("1*1")});
    EXPECT_EQ(cache.items(quoteKind(), QcSpec, QStringLiteral("ZZ-B"), QStringLiteral("1")),
              QStringList{QStringLiteral("2*2")});
    const QStringList models = cache.items(quoteKind(), QcModel, QString(), QStringLiteral("1"));
    EXPECT_TRUE(models.contains(QStringLiteral("ZZ-A")));

    addProduct("ZZ-A", "3*3");
    EXPECT_EQ(cache.items(quoteKind(), QcSpec, QStringLiteral("ZZ-A"), QStringLiteral("1")), a);
    cache.clear();
    EXPECT_EQ(cache.items(quoteKind(), QcSpec, QStringLiteral("ZZ-A"), QStringLiteral("1")),
              (QStringList{QStringLiteral("1*1"), QStringLiteral("3*3")}));
}
