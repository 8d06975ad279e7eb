// Saving, numbering, loading and printing a quote against a delivered database.
#include "sales/quotelookups.h"
#include "sales/quoteprint.h"
#include "sales/quotestore.h"

#include "core/datafunctions.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "support/keysuffixes.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace sales;

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

// Reads the quote counter parameter as text; a fresh database holds "0", as the refusal test
// checks.
QString counter() {
    return core::GetFieldValue(QStringLiteral("pisysparameter"), QStringLiteral("fparameter"),
                               QStringLiteral("FName=?"), {kQuoteCounter});
}

// Writes the counter directly; NextQuoteNumber then gives the number one past it.
void setCounter(const QString& value) {
    db().execute(QStringLiteral("UPDATE pisysparameter SET fparameter=? WHERE FName=?"),
                 {value, kQuoteCounter});
}

// The amount is left to the caller, so each test states the figure it expects stored.
QuoteLine productLine(const QString& model, const QString& specification, const QString& qty,
                      const QString& price) {
    QuoteLine l;
    l[QcName] = QStringLiteral("电力电缆");
    l[QcModel] = model;
    l[QcSpec] = specification;
    l[QcQty] = qty;
    l[QcUnit] = QStringLiteral("米");
    l[QcPrice] = price;
    return l;
}

// Each test starts from a document with a padded customer and challenge and a fresh number. Of its
// five lines only the first and fourth hold products.
class QuoteStore : public ::testing::Test {
protected:
    testsupport::ScopedDeliveredDatabase database;
    QuoteDocument doc;

    void SetUp() override {
        doc.header.customer = QStringLiteral("  华东电力 ");
        doc.header.contractNo = QStringLiteral("HT-01");
        doc.header.billNo = NextQuoteNumber();
        doc.header.date = QDate(2026, 12, 1);
        doc.header.validDate = QDate(2026, 12, 8);
        doc.header.challenge = QStringLiteral(" 对手 ");
        doc.header.memo = QStringLiteral("O'Brien 的备注");
        QuoteLine a = productLine(QStringLiteral("YJV"), QStringLiteral("3*95"),
                                  QStringLiteral("10"), QStringLiteral("5.50"));
        a[QcPersonalCost] = QStringLiteral("4");
        a[QcQuoteMargin] = QStringLiteral("27.27");
        a[QcAmount] = QStringLiteral("55.00");
        a[QcProfit] = QStringLiteral("15.00");
        a[QcMaterialPrice] = QStringLiteral("铜:68.5");
        QuoteLine b = productLine(QStringLiteral("BV"), QStringLiteral("2.5"),
                                  QStringLiteral("3"), QStringLiteral("2"));
        b[QcAmount] = QStringLiteral("6.00");
        b[QcMaterialPrice] = QStringLiteral("铜:68.5,PVC:9.2");
        // The empty lines at positions 1, 2 and 4 are dropped on save: two rows are stored and
        // line b becomes entry 2.
        doc.lines = {a, QuoteLine(), QuoteLine(), b, QuoteLine()};
    }

    // Counts the stored rows of one quote key, one row per saved line.
    int rowCount(const QString& id) {
        return core::GetRecordCount(QStringLiteral("cqsalequote"), QStringLiteral("*"),
                                    QStringLiteral("FInterID=?"), {id.toLongLong()});
    }
};

TEST_F(QuoteStore, NewQuoteGetsNumberKeyAndCounterAndReopensUnchanged) {
    // With the counter at 41, the next number is 42 padded to four digits after the prefix. Asking
    // twice gives the same number, so asking alone does not advance the counter.
    setCounter(QStringLiteral("41"));
    const QString prefix = SysParas.QuotePrefix;
    EXPECT_EQ(NextQuoteNumber(), prefix + "0042");
    doc.header.billNo = NextQuoteNumber();

    const QuoteSaveResult r = SaveQuoteDocument(doc, QStringLiteral("1"));
    ASSERT_TRUE(r.saved()) << r.refusal.message.toStdString();
    EXPECT_EQ(r.billNo, prefix + "0042");
    // The counter reaches 42 only through the successful save.
    EXPECT_EQ(counter(), "42");
    EXPECT_EQ(doc.currentId, "0");  // the caller's document is not touched
    ASSERT_EQ(r.lines.size(), 2u);
    // r.lines holds the lines as stored, with row number, key and entry id filled in; b is now
    // entry 2.
    EXPECT_EQ(r.lines[1][QcRowNo], "2");
    EXPECT_EQ(r.lines[1][QcInterID], r.interId);
    EXPECT_EQ(r.lines[1][QcEntryID], "2");
    EXPECT_EQ(rowCount(r.interId), 2);

    // The value indexes below follow this select list.
    QSqlQuery q = db().query(
        QStringLiteral("SELECT FEntryID, fbillno, FDate, fcs, fxinghao, fqty, fprice, famount, "
                       "FGRCB, FBJMLL, FRL, FChallenge, fmemo, FValidDate, FOutQty "
                       "FROM cqsalequote WHERE FInterID=? ORDER BY FEntryID"),
        {r.interId.toLongLong()});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString(), prefix + "0042");
    EXPECT_EQ(q.value(2).toString(), "2026-12-01");
    // The customer is stored trimmed, and so is the challenge at index 11.
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("华东电力"));
    EXPECT_EQ(q.value(4).toString(), "YJV");
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 5.5);
    EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 55.0);
    // FGRCB holds the personal cost 4 set on line a; line b set none and gets 0 at index 8 below.
    EXPECT_DOUBLE_EQ(q.value(8).toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(q.value(9).toDouble(), 27.27);
    EXPECT_DOUBLE_EQ(q.value(10).toDouble(), 15.0);
    EXPECT_EQ(q.value(11).toString(), QStringLiteral("对手"));
    EXPECT_EQ(q.value(12).toString(), QStringLiteral("O'Brien 的备注"));
    EXPECT_EQ(q.value(13).toString(), "2026-12-08");
    // A new quote has nothing delivered, so FOutQty starts at 0.
    EXPECT_DOUBLE_EQ(q.value(14).toDouble(), 0.0);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(4).toString(), "BV");
    EXPECT_DOUBLE_EQ(q.value(8).toDouble(), 0.0);

    // The load formats with these patterns: quantity "0" gives 10 and price "0.00" gives 5.50.
    QuoteSettings fmt;
    fmt.qtyFormat = QStringLiteral("0");
    fmt.priceFormat = QStringLiteral("0.00");
    QuoteDocument back = LoadQuoteDocument(r.interId, fmt);
    EXPECT_EQ(back.header.billNo, prefix + "0042");
    EXPECT_EQ(back.header.customer, QStringLiteral("华东电力"));
    EXPECT_EQ(back.header.date, QDate(2026, 12, 1));
    EXPECT_EQ(back.header.validDate, QDate(2026, 12, 8));
    ASSERT_EQ(back.lines.size(), 2u);
    EXPECT_EQ(back.lines[0][QcQty], "10");
    EXPECT_EQ(back.lines[0][QcPrice], "5.50");
    EXPECT_EQ(back.lines[0][QcQuoteMargin], "27.27");
    EXPECT_EQ(back.lines[0][QcAmount], "55.00");
    EXPECT_EQ(back.lines[1][QcPersonalCost], "");  // a stored 0 shows empty
    EXPECT_EQ(back.lines[1][QcEntryID], "2");

    // Saving the stored quote again keeps key, number and counter.
    back.lines[1][QcQty] = QStringLiteral("4");
    // Saving the loaded document with b's quantity changed updates in place: same key, number and
    // counter, and still two rows.
    const QuoteSaveResult again = SaveQuoteDocument(back, QStringLiteral("1"));
    ASSERT_TRUE(again.saved()) << again.refusal.message.toStdString();
    EXPECT_EQ(again.interId, r.interId);
    EXPECT_EQ(again.billNo, prefix + "0042");
    EXPECT_EQ(counter(), "42");
    EXPECT_EQ(rowCount(r.interId), 2);
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT fqty FROM cqsalequote WHERE "
                                                 "FInterID=? AND FEntryID=2"),
                                 {r.interId.toLongLong()})
                         .toDouble(),
                     4.0);
}

TEST_F(QuoteStore, NumbersGrowPastFourDigits) {
    // The number is not cut to four digits: 9999 + 1 gives five.
    setCounter(QStringLiteral("9999"));
    EXPECT_EQ(NextQuoteNumber(), SysParas.QuotePrefix + "10000");
}

TEST_F(QuoteStore, NewKeyStaysAboveKeysThatBillLinesStillName) {
    // A bill line names quote key 7 while no such quote exists. The new quote's key must be 8,
    // above every key bill lines name, so that bill line cannot end up pointing at it.
    db().execute(QStringLiteral("INSERT INTO cqsalebill(FInterID,FEntryID,fbillno,fcs,fqty,"
                                "FQuoteInterID,FQuoteEntryID) VALUES(1,1,'XS0001','a',2,7,1)"));
    const QuoteSaveResult r = SaveQuoteDocument(doc, QStringLiteral("1"));
    ASSERT_TRUE(r.saved());
    EXPECT_EQ(r.interId, "8");
}

TEST_F(QuoteStore, SaveBringsDeliveredQuantitiesUpToDate) {
    const QuoteSaveResult r = SaveQuoteDocument(doc, QStringLiteral("1"));
    ASSERT_TRUE(r.saved());
    // After the first save, a bill line for entry 2 with quantity 4 is inserted. Saving the quote
    // again sets FOutQty of entry 2 to 4.
    db().execute(QStringLiteral("INSERT INTO cqsalebill(FInterID,FEntryID,fbillno,fcs,fqty,"
                                "FQuoteInterID,FQuoteEntryID) VALUES(1,1,'XS0001','a',4,?,2)"),
                 {r.interId.toLongLong()});
    // stored matches what a window holds after a save: the key, the stored number and the stored
    // lines with their ids.
    QuoteDocument stored = doc;
    stored.currentId = r.interId;
    stored.header.billNo = r.billNo;
    stored.lines = r.lines;
    ASSERT_TRUE(SaveQuoteDocument(stored, QStringLiteral("1")).saved());
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT FOutQty FROM cqsalequote WHERE "
                                                 "FInterID=? AND FEntryID=2"),
                                 {r.interId.toLongLong()})
                         .toDouble(),
                     4.0);
}

TEST_F(QuoteStore, ChecksRefuseInOrderAndWriteNothing) {
    struct Case {
        const char* what;
        std::function<void(QuoteDocument&)> change;
        QString rule;
        QString message;
        QuoteRefusal::Field field;
    };
    const QString number = doc.header.billNo;
    // Another quote already carries the number shown.
    db().execute(QStringLiteral("INSERT INTO cqsalequote(FInterID,FEntryID,fbillno,fcs) "
                                "VALUES(50,1,'TAKEN','x')"));
    // The quote already stored under key 50 carries number TAKEN for the duplicate case; it is the
    // one row counted after the loop. Each case changes one thing on a copy of doc and must be
    // refused with the expected message and field.
    const std::vector<Case> cases = {
        {"customer", [](QuoteDocument& d) { d.header.customer = "  "; }, "1",
         QStringLiteral("必须输入【客户名称】！"), QuoteRefusal::Field::Customer},
        {"number", [](QuoteDocument& d) { d.header.billNo = " "; }, "1",
         QStringLiteral("必须输入【单号】！"), QuoteRefusal::Field::BillNo},
        {"duplicate", [](QuoteDocument& d) { d.header.billNo = "TAKEN"; }, "1",
         QStringLiteral("单号已被使用。单号不允许重复，请更改！"), QuoteRefusal::Field::BillNo},
        {"rule 2 without specification",
         [](QuoteDocument& d) {
             // Rule 2 needs a specification on a product line, so clearing every specification
             // leaves no product and the grid is refused. The same grid passes under rule 1 below.
             for (QuoteLine& l : d.lines)
                 l[QcSpec].clear();
         },
         "2", QStringLiteral("必须在表格至少录入一个产品！"), QuoteRefusal::Field::Grid},
        {"bad number", [](QuoteDocument& d) { d.lines[3][QcPrice] = "2..5"; }, "1",
         QString(), QuoteRefusal::Field::Grid},
    };
    // For the price "2..5" the message is not compared, only that the grid field is named.
    for (const Case& c : cases) {
        QuoteDocument d = doc;
        c.change(d);
        const QuoteSaveResult r = SaveQuoteDocument(d, c.rule);
        EXPECT_FALSE(r.saved()) << c.what;
        if (!c.message.isEmpty())
            EXPECT_EQ(r.refusal.message, c.message) << c.what;
        EXPECT_EQ(r.refusal.field, c.field) << c.what;
        // No refused save moved the counter.
        EXPECT_EQ(counter(), "0") << c.what;
    }
    EXPECT_EQ(core::GetRecordCount(QStringLiteral("cqsalequote"), QStringLiteral("*")), 1);

    // The bad cell is named by line and column.
    QuoteDocument d = doc;
    d.lines[3][QcPrice] = QStringLiteral("2..5");
    const QuoteRefusal bad = CheckQuote(d, QStringLiteral("1"));
    EXPECT_EQ(bad.line, 3);
    EXPECT_EQ(bad.column, int(QcPrice));
    // The same grid without specs passes with rule 1.
    for (QuoteLine& l : d.lines)
        l[QcSpec].clear();
    d.lines[3][QcPrice] = QStringLiteral("2");
    EXPECT_TRUE(SaveQuoteDocument(d, QStringLiteral("1")).saved());
    Q_UNUSED(number);
}

TEST_F(QuoteStore, NumberTakenWhileShownIsRefused) {
    // Two documents show the same number. The first save takes it and moves the counter to 1, the
    // second is refused as a duplicate, and the counter stays at 1.
    QuoteDocument other = doc;
    ASSERT_TRUE(SaveQuoteDocument(other, QStringLiteral("1")).saved());
    // doc still shows the number the other quote has just taken.
    const QuoteSaveResult r = SaveQuoteDocument(doc, QStringLiteral("1"));
    EXPECT_FALSE(r.saved());
    EXPECT_EQ(r.refusal.message, QStringLiteral("单号已被使用。单号不允许重复，请更改！"));
    EXPECT_EQ(counter(), "1");
}

// A statement failing halfway leaves rows, counter and key as they were.
TEST_F(QuoteStore, FailureHalfwayChangesNothing) {
    const QuoteSaveResult first = SaveQuoteDocument(doc, QStringLiteral("1"));
    ASSERT_TRUE(first.saved());
    // The trigger aborts any insert of entry 2, so a two-line save fails partway through.
    db().execute(QStringLiteral(
        "CREATE TRIGGER fail_second_line BEFORE INSERT ON cqsalequote WHEN NEW.FEntryID=2 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));

    // A stored quote keeps its lines.
    QuoteDocument stored = doc;
    stored.currentId = first.interId;
    stored.header.billNo = first.billNo;
    stored.lines = first.lines;
    stored.lines[0][QcQty] = QStringLiteral("99");
    // The failed resave throws SqlError and leaves both old rows with the old quantity 10, so
    // stored lines change only when the whole save succeeds.
    EXPECT_THROW(SaveQuoteDocument(stored, QStringLiteral("1")), platform::SqlError);
    EXPECT_EQ(rowCount(first.interId), 2);
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT fqty FROM cqsalequote WHERE "
                                                 "FInterID=? AND FEntryID=1"),
                                 {first.interId.toLongLong()})
                         .toDouble(),
                     10.0);

    // A new quote leaves no rows and the counter where it was.
    QuoteDocument fresh = doc;
    // A new number is drawn because first took the earlier one. The failed insert leaves the
    // counter at 1, two rows in all and no open transaction.
    fresh.header.billNo = NextQuoteNumber();
    EXPECT_THROW(SaveQuoteDocument(fresh, QStringLiteral("1")), platform::SqlError);
    EXPECT_EQ(counter(), "1");
    EXPECT_EQ(core::GetRecordCount(QStringLiteral("cqsalequote"), QStringLiteral("*")), 2);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(QuoteStore, PrintDataCarriesHeaderTotalsCapitalsAndLongestMaterialList) {
    const QuoteSaveResult r = SaveQuoteDocument(doc, QStringLiteral("1"));
    ASSERT_TRUE(r.saved());
    QuoteHeader h = doc.header;
    h.billNo = r.billNo;
    const QuotePrintData p = BuildQuotePrint(r.interId, h);
    ASSERT_EQ(p.names.size(), p.values.size());
    // Names are looked up by last index, so if a name occurred twice the later value would be the
    // one checked.
    auto value = [&](const QString& name) {
        const int i = p.names.lastIndexOf(name);
        return i < 0 ? QStringLiteral("<missing>") : p.values[i];
    };
    EXPECT_EQ(value(QStringLiteral("客户")), QStringLiteral("华东电力"));
    // The customer comes out trimmed while the challenge keeps the blanks given in h.
    EXPECT_EQ(value(QStringLiteral("竞争对手")), QStringLiteral(" 对手 "));
    EXPECT_EQ(value(QStringLiteral("单号")), r.billNo);
    EXPECT_EQ(value(QStringLiteral("日期")), "2026-12-01");
    // The totals are 10 + 3 = 13 for quantity and 55 + 6 = 61 for amount, written without
    // decimals; the capitals are those of 61.
    EXPECT_EQ(value(QStringLiteral("总数量")), "13");
    EXPECT_EQ(value(QStringLiteral("总金额")), "61");
    EXPECT_EQ(value(QStringLiteral("大写")), QStringLiteral("陆拾壹元整"));
    // Line b's two-material list is chosen over line a's one-material list.
    EXPECT_EQ(value(QStringLiteral("材料价格")), QStringLiteral("铜:68.5,PVC:9.2"));
    EXPECT_EQ(p.names.indexOf(QStringLiteral("客户")), 0);

    // Running the print query with its parameters returns one row per stored line.
    QSqlQuery q = db().query(p.query.sql, p.query.params);
    int rows = 0;
    while (q.next())
        ++rows;
    EXPECT_EQ(rows, 2);
}

// The customer is stored trimmed of blanks, tabs and line breaks only, and
// a new quote's personal cost is found under the same trim of the typed name.
TEST_F(QuoteStore, CustomerIsStoredAndLookedUpWithTheSameTrim) {
    // Each suffix is appended to a distinct name, and c.kept says whether the stored text keeps
    // it; the contract number follows the same rule.
    int n = 0;
    for (const testsupport::KeySuffix& c : testsupport::kKeySuffixes) {
        SCOPED_TRACE(c.label);
        const QString name = QStringLiteral("客户%1").arg(++n);
        // A distinct cost per case (1.5, 2.5, and so on) shows the lookup found this case's line
        // and not an earlier one.
        const QString cost = QString::number(n) + QStringLiteral(".5");
        QuoteDocument q = doc;
        q.header.customer = name + c.suffix;
        q.header.contractNo = QStringLiteral("HT-") + c.suffix;
        q.header.billNo = NextQuoteNumber();
        q.lines[0][QcPersonalCost] = cost;
        const QuoteSaveResult r = SaveQuoteDocument(q, QStringLiteral("1"));
        ASSERT_TRUE(r.saved()) << r.refusal.message.toStdString();
        const QString stored = c.kept ? name + c.suffix : name;
        EXPECT_EQ(core::VariantText(platform::Database::instance().scalar(
                      QStringLiteral("SELECT fcs||'|'||fcontractno FROM cqsalequote WHERE FInterID=? LIMIT 1"),
                      {r.interId.toLongLong()})),
                  stored + QStringLiteral("|HT-") + (c.kept ? c.suffix : QString()));
        // The context built from the typed name gives the stored customer, and the personal-cost
        // lookup under that customer finds this case's cost.
        const QuoteContext ctx = databaseQuoteContext(name + c.suffix);
        EXPECT_EQ(ctx.customer, stored);
        EXPECT_EQ(LastPersonalCost("YJV", "3*95", ctx.customer), cost);
    }
}

TEST_F(QuoteStore, LastPersonalCostAndRecentPricesComeFromEarlierQuotes) {
    ASSERT_TRUE(SaveQuoteDocument(doc, QStringLiteral("1")).saved());
    // A second quote for the same product with a later date, personal cost 4.2 and price 6.
    QuoteDocument later = doc;
    later.header.billNo = NextQuoteNumber();
    later.header.date = QDate(2026, 12, 5);
    later.lines[0][QcPersonalCost] = QStringLiteral("4.2");
    later.lines[0][QcPrice] = QStringLiteral("6");
    ASSERT_TRUE(SaveQuoteDocument(later, QStringLiteral("1")).saved());

    // The latest quote's cost is returned; another customer or a blank name gets empty text.
    EXPECT_EQ(LastPersonalCost("YJV", "3*95", QStringLiteral("华东电力")), "4.2");
    EXPECT_EQ(LastPersonalCost("YJV", "3*95", QStringLiteral("别家")), "");
    EXPECT_EQ(LastPersonalCost("YJV", "3*95", QStringLiteral(" ")), "");

    // Entries are listed newest first, 6 then 5.5. The ratio compares the current 6.6 with the
    // newest 6: (6.6 - 6) / 6 = 10.00%.
    const RecentPrices rp = LoadRecentPrices("YJV", "3*95", QStringLiteral("6.6"));
    ASSERT_EQ(rp.entries.size(), 2);
    EXPECT_EQ(rp.entries[0].date, "2026-12-05");
    EXPECT_EQ(rp.entries[0].price, "6");
    EXPECT_EQ(rp.entries[1].price, "5.5");
    EXPECT_EQ(rp.ratioText, QStringLiteral("价格比率: 10.00%"));
    // An empty or zero current price gives no ratio text, and an unknown product gives no entries.
    EXPECT_EQ(LoadRecentPrices("YJV", "3*95", QString()).ratioText, "");
    EXPECT_EQ(LoadRecentPrices("YJV", "3*95", QStringLiteral("0")).ratioText, "");
    EXPECT_TRUE(LoadRecentPrices("NONE", "x", QStringLiteral("1")).entries.isEmpty());
}

// A cell nobody edited is a null text; stored as NULL, the lookups by
// model and specification would never find the line again.
TEST_F(QuoteStore, CellsNeverEditedAreStoredAsEmptyTextAndFound) {
    // Only name, model, price and personal cost are set; specification, quantity and memo stay
    // null texts.
    QuoteLine bare;
    bare[QcName] = QStringLiteral("裸铜线");
    bare[QcModel] = QStringLiteral("TJ");
    bare[QcPrice] = QStringLiteral("7");
    bare[QcPersonalCost] = QStringLiteral("6.5");
    doc.lines = {bare};
    doc.header.memo = QString();
    ASSERT_TRUE(SaveQuoteDocument(doc, QStringLiteral("1")).saved());

    QStringList nulls;
    // Every column of the table is checked, and any column holding NULL in some row is listed.
    for (const QString& c : db().columns(QStringLiteral("cqsalequote")))
        if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM cqsalequote WHERE %1 IS NULL").arg(c))
                .toInt() > 0)
            nulls << c;
    EXPECT_TRUE(nulls.isEmpty()) << "stored as NULL: " << nulls.join(',').toStdString();

    // A null and an empty specification both find the line, since it was stored as empty text.
    for (const QString& noSpec : {QString(), QStringLiteral("")}) {
        const RecentPrices rp = LoadRecentPrices(QStringLiteral("TJ"), noSpec, QStringLiteral("7"));
        ASSERT_EQ(rp.entries.size(), 1);
        EXPECT_EQ(rp.entries[0].price, "7");
        EXPECT_EQ(LastPersonalCost(QStringLiteral("TJ"), noSpec, QStringLiteral("华东电力")), "6.5");
    }
}

}  // namespace
