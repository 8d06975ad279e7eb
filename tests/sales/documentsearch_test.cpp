// The document search without its window: one row per document of each kind,
// the customer text as a literal, the range of whole days, the footer, and
// the delete with what follows it.
#include "sales/accountsfixture.h"
#include "sales/search/documentsearch.h"

#include "core/listing/listingtext.h"
#include "core/searchcondition.h"
#include "platform/database.h"

#include <gtest/gtest.h>

using namespace sales;
using core::listing::ListingResult;
using core::listing::RowKind;

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

const QDate kMarch1(2024, 3, 1);
const QDate kMarch31(2024, 3, 31);

// Runs the search as the search window would, over March 2024 unless a range is given, with number
// formats taken from SysParas.
ListingResult search(DocumentType kind, const QString& customer, QDate from = kMarch1, QDate to = kMarch31) {
    return runDocumentSearch(SearchInputs{kind, from, to, customer}, core::listing::Formats::fromSysParas());
}

// Column `col` of every detail row.
QStringList column(const ListingResult& r, int col) {
    // Placeholder and footer rows are skipped; value() gives an empty string where a row has fewer
    // cells than col.
    QStringList out;
    for (const auto& row : r.rows)
        if (row.kind == RowKind::Detail)
            out << row.cells.value(col);
    return out;
}

QStringList footer(const ListingResult& r) {
    // An empty list when the last row is no footer, so value() on it yields empty strings and the
    // comparisons fail instead of crashing.
    return r.rows.back().kind == RowKind::Footer ? r.rows.back().cells : QStringList();
}

// Reads a quote line's delivered quantity straight from the table, independent of the search code.
double outQty(int quote, int entry) {
    return db().scalar(QStringLiteral("SELECT FOutQty FROM cqsalequote WHERE FInterID=? AND FEntryID=?"),
                       {quote, entry})
        .toDouble();
}

int rowsOf(const QString& table, int key) {
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FInterID=?").arg(table), {key}).toInt();
}

TEST(DocumentSearch, BillsOfTheRangeOneRowPerDocumentWithLineTotals) {
    testsupport::AccountsDatabase database;
    const ListingResult r = search(DocumentType::Bill, QString());
    // By date, a document dated at any time of the last day included, the
    // first day included, the day after not.
    EXPECT_EQ(column(r, ScKey), (QStringList{"2", "6", "7", "8", "5", "3"}));
    // Bills 6 and 7 share a date; bill 3 is dated on the last day and still falls inside the
    // range.
    EXPECT_EQ(column(r, ScDate),
              (QStringList{"2024-03-01", "2024-03-02", "2024-03-02", "2024-03-03", "2024-03-10", "2024-03-31"}));
    // Bill 2 has three lines: one row with their sums.
    const QStringList first = r.rows.front().cells;
    // The cells hold the row number, the hidden key 2, then the visible columns; 6.00 and 50.00
    // are the sums of bill 2's three lines.
    EXPECT_EQ(first, (QStringList{"1", "2", "XS0002", "2024-03-01", "华东电力", "6.00", "50.00", "HT-01", "FP-2",
                                  "张三", "李四", "王五", ""}));
    // The footer totals all six bills of the range.
    EXPECT_EQ(footer(r).value(ScQty), "64.00");
    EXPECT_EQ(footer(r).value(ScAmount), "870.00");
    // The text the listing tool prints leaves the hidden key out.
    EXPECT_TRUE(core::listing::listingText(r).startsWith(
        QStringLiteral("\t单号\t日期\t客户名称\t数量\t金额\t合同号\t发票号\t制单人\t经手人\t业务员\t备注\n"
                       "1\tXS0002\t2024-03-01\t华东电力\t6.00\t50.00\tHT-01\tFP-2\t张三\t李四\t王五\t\n")));
}

TEST(DocumentSearch, QuotesAndPayments) {
    testsupport::AccountsDatabase database;
    const ListingResult quotes = search(DocumentType::Quote, QString());
    EXPECT_EQ(column(quotes, ScBillNo), (QStringList{"BJ0010", "BJ0011"}));
    EXPECT_EQ(column(quotes, ScQty), (QStringList{"150.00", "5.00"}));
    EXPECT_EQ(footer(quotes).value(ScAmount), "1555.00");

    // Payments take the columns of their grid settings; the amount column is
    // found by its field, and totalled.
    const QStringList fields = PaymentLayoutFields();
    const int key = PaymentLayoutColumn(fields, QStringLiteral("FINTERID"));
    const int amount = PaymentLayoutColumn(fields, QStringLiteral("famount"));
    // Cell 0 holds the row number, so the key field lands in cell 1.
    ASSERT_EQ(key, 1);
    ASSERT_GT(amount, 1);
    const ListingResult payments = search(DocumentType::Payment, QString());
    EXPECT_EQ(column(payments, key), (QStringList{"3", "2"}));
    EXPECT_EQ(column(payments, amount), (QStringList{"500", "70"}));
    // Detail cells keep the stored "500" and "70"; only the footer total is formatted, as 570.00.
    EXPECT_EQ(footer(payments).value(amount), "570.00");
    // Listing columns sit one place behind the row cells, so cell amount takes its caption from
    // column amount - 1.
    EXPECT_EQ(payments.listing.columns.at(amount - 1).caption, "收款金额");
    EXPECT_EQ(PaymentLayoutColumn(fields, QStringLiteral("nosuchfield")), -1);
}

TEST(DocumentSearch, CustomerTextIsALiteralSubstringIgnoringCase) {
    testsupport::AccountsDatabase database;
    struct Case {
        const char* text;
        QStringList keys;
    };
    const Case cases[] = {
        {"华东电力", {"2", "7", "8", "5", "3"}},
        {"  电力公司 ", {"7", "8", "5"}},
        {"o'brien", {"6"}},
        {"%", {"6"}},
        {"_", {"6"}},
        {"\\", {"6"}},
        {"100%_co\\", {"6"}},
        {"'; DROP TABLE cqsalebill; --", {}},
        {"无此客户", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(column(search(DocumentType::Bill, QString::fromUtf8(c.text)), ScKey), c.keys) << c.text;
    EXPECT_EQ(column(search(DocumentType::Payment, QStringLiteral("%")), 1), (QStringList{"3"}));
    EXPECT_EQ(rowsOf(QStringLiteral("cqsalebill"), 6), 1);
}

TEST(DocumentSearch, EmptyRangeAndOverlongText) {
    testsupport::AccountsDatabase database;
    // First day after the last: one empty row and zero sums.
    const ListingResult r = search(DocumentType::Bill, QString(), kMarch31, kMarch1);
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows.front().kind, RowKind::Placeholder);
    EXPECT_EQ(footer(r).value(ScQty), "0.00");
    EXPECT_EQ(footer(r).value(ScAmount), "0.00");

    // kMaxSearchTextLength characters are accepted and one more is refused, both by
    // SearchCustomerRefusal and by the search itself, which throws.
    const QString longText(core::kMaxSearchTextLength + 1, QLatin1Char('x'));
    EXPECT_FALSE(SearchCustomerRefusal(longText).isEmpty());
    EXPECT_TRUE(SearchCustomerRefusal(QString(core::kMaxSearchTextLength, QLatin1Char('x'))).isEmpty());
    EXPECT_THROW(search(DocumentType::Bill, longText), core::SearchTextTooLong);
}

TEST(DocumentSearch, FooterDecimalsFollowTheLongerOfQuantityAndAmountPatterns) {
    struct Case {
        const char* qty;
        const char* amount;
        int decimals;
    };
    // The footer takes the longer decimal part of the two patterns, e.g. "0.000" and "0.00" give
    // 3, and falls back to 2 when neither pattern has decimals.
    for (const Case& c : {Case{"0", "0.00", 2}, Case{"0.000", "0.00", 3}, Case{"0", "0", 2}, Case{"0.0", "0.0", 1}}) {
        core::listing::Formats f;
        f.qty = QString::fromLatin1(c.qty);
        f.amount = QString::fromLatin1(c.amount);
        EXPECT_EQ(SearchFooterDecimals(f), c.decimals) << c.qty << " " << c.amount;
    }
}

TEST(DocumentSearch, DeleteQuestionNamesTheKind) {
    // The question names the document kind and puts the given text in 【】 unchanged.
    EXPECT_EQ(DeleteDocumentQuestion(DocumentType::Bill, QStringLiteral("XS0002-华东电力")),
              "确实要删除销售(送货)单【XS0002-华东电力】吗？");
    EXPECT_EQ(DeleteDocumentQuestion(DocumentType::Quote, QStringLiteral("a-b")), "确实要删除销售(报价)单【a-b】吗？");
    EXPECT_EQ(DeleteDocumentQuestion(DocumentType::Payment, QStringLiteral("a-b")), "确实要删除销售(回款)单【a-b】吗？");
}

TEST(DocumentDelete, BillGivesTheQuoteLinesItDeliveredBack) {
    testsupport::AccountsDatabase database;
    ASSERT_EQ(outQty(10, 1), 50.0);
    ASSERT_EQ(outQty(10, 2), 5.0);
    DeleteStoredDocument(DocumentType::Bill, QStringLiteral(" 7 "));
    EXPECT_EQ(rowsOf(QStringLiteral("cqsalebill"), 7), 0);
    EXPECT_EQ(outQty(10, 1), 20.0);  // bill 8 still delivers 20
    EXPECT_EQ(outQty(10, 2), 0.0);
    DeleteStoredDocument(DocumentType::Bill, QStringLiteral("8"));
    EXPECT_EQ(outQty(10, 1), 0.0);
    // No transaction is left open after the deletes.
    EXPECT_FALSE(db().inTransaction());
}

TEST(DocumentDelete, QuoteAndPaymentTouchNothingElse) {
    testsupport::AccountsDatabase database;
    DeleteStoredDocument(DocumentType::Quote, QStringLiteral("10"));
    EXPECT_EQ(rowsOf(QStringLiteral("cqsalequote"), 10), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("cqsalequote"), 11), 1);
    // Bill lines keep their links to a deleted quote's lines.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM cqsalebill WHERE FQuoteInterID=10")).toInt(), 3);
    DeleteStoredDocument(DocumentType::Payment, QStringLiteral("3"));
    EXPECT_EQ(rowsOf(QStringLiteral("cqsaleshoukuan"), 3), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("cqsaleshoukuan"), 2), 1);
}

TEST(DocumentDelete, AFailureChangesNothing) {
    testsupport::AccountsDatabase database;
    // The re-sync fails after the bill's lines were deleted: all goes back.
    db().execute(QStringLiteral("CREATE TRIGGER no_sync BEFORE UPDATE ON cqsalequote "
                                "BEGIN SELECT RAISE(ABORT, 'sync refused'); END"));
    EXPECT_THROW(DeleteStoredDocument(DocumentType::Bill, QStringLiteral("7")), platform::SqlError);
    // Bill 7 keeps both its lines and the quote's quantities are unchanged, so the deletion was
    // rolled back as a whole.
    EXPECT_EQ(rowsOf(QStringLiteral("cqsalebill"), 7), 2);
    EXPECT_EQ(outQty(10, 1), 50.0);
    EXPECT_EQ(outQty(10, 2), 5.0);
    EXPECT_FALSE(db().inTransaction());
    // A key that is not a whole number is refused before anything runs.
    EXPECT_THROW(DeleteStoredDocument(DocumentType::Bill, QStringLiteral("7 OR 1=1")), std::invalid_argument);
    EXPECT_THROW(DeleteStoredDocument(DocumentType::Payment, QString()), std::invalid_argument);
    EXPECT_EQ(rowsOf(QStringLiteral("cqsalebill"), 7), 2);
}

}  // namespace
