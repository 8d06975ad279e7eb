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
