// A bill's road through the store: quote lines imported, saved, the quotes'
// delivered quantities, edited, deleted; the checks; a save failing halfway.
#include "sales/billimport.h"
#include "sales/billprint.h"
#include "sales/billstore.h"
#include "sales/quotestore.h"

#include "core/capitals.h"
#include "core/datafunctions.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

using namespace sales;

namespace {

// Shorthand for the database shared by the whole test.
platform::Database& db() {
    return platform::Database::instance();
}

// Reads the stored bill counter, named by billKind(), so a test can compare it before and after a
// save.
QString billCounter() {
    return core::GetFieldValue(QStringLiteral("pisysparameter"), QStringLiteral("fparameter"),
                               QStringLiteral("FName=?"), {billKind().counterName});
}

double outQty(const QString& quote, int entry) {
    return db().scalar(QStringLiteral("SELECT FOutQty FROM cqsalequote WHERE FInterID=? AND "
                                      "FEntryID=?"),
                       {quote.toLongLong(), entry})
        .toDouble();
}

// The number of rows stored for one bill, one per saved line.
int billRows(const QString& id) {
    return core::GetRecordCount(QStringLiteral("cqsalebill"), QStringLiteral("*"),
                                QStringLiteral("FInterID=?"), {id.toLongLong()});
}

// Each test gets a fresh delivered database and one saved contract quote.
class BillStore : public ::testing::Test {
protected:
    testsupport::ScopedDeliveredDatabase database;
    BillSettings settings;
    QString quote;  // a contract quote of three lines: 100, 50 and 20 metres

    void SetUp() override {
        // With these formats a quantity of 100 shows as "100" and a price of 5.5 as "5.50".
        settings.qtyFormat = QStringLiteral("0");
        settings.priceFormat = QStringLiteral("0.00");
        settings.defaultUnit = QStringLiteral("米");
        QuoteDocument q;
        q.header.customer = QStringLiteral("华东电力");
        q.header.contractNo = QStringLiteral("HT-7");
        q.header.billNo = NextQuoteNumber();
        q.header.date = QDate(2026, 12, 1);
        q.header.address = QStringLiteral("南京路1号");
        q.header.zhidan = QStringLiteral("张");
        const struct {
            const char* model;
            const char* qty;
            const char* price;
            const char* cost;
        } lines[] = {{"YJV", "100", "5.5", "4"}, {"BV", "50", "2", ""}, {"RVV", "20", "3", "1"}};
        for (const auto& l : lines) {
            QuoteLine line;
            line[QcName] = QStringLiteral("电缆");
            line[QcModel] = QString::fromUtf8(l.model);
            line[QcSpec] = QStringLiteral("3*95");
            line[QcQty] = QString::fromUtf8(l.qty);
            line[QcPrice] = QString::fromUtf8(l.price);
            line[QcPersonalCost] = QString::fromUtf8(l.cost);
            line[QcUnit] = QStringLiteral("米");
            q.lines.push_back(line);
        }
        const QuoteSaveResult r = SaveQuoteDocument(q, QStringLiteral("1"));
        ASSERT_TRUE(r.saved());
        quote = r.interId;
    }

    // Builds a new bill from the chosen quote lines: the header comes from the quote, then a fresh
    // number and a fixed date are set.
    BillDocument importLines(const QList<QuoteLineRef>& refs) {
        const ImportedQuoteLines imported = ReadQuoteLinesForBill(refs, settings);
        BillDocument doc;
        doc.header = imported.header;
        doc.header.billNo = NextBillNumber();
        doc.header.date = QDate(2026, 12, 5);
        doc.lines = imported.lines;
        return doc;
    }
};

TEST_F(BillStore, ImportSaveEditAndDeleteKeepDeliveredQuantities) {
    BillDocument doc = importLines({{quote.toLongLong(), 1}, {quote.toLongLong(), 3}});
    ASSERT_EQ(doc.lines.size(), 2u);
    EXPECT_EQ(doc.header.customer, QStringLiteral("华东电力"));
    EXPECT_EQ(doc.header.contractNo, "HT-7");
    EXPECT_EQ(doc.header.address, QStringLiteral("南京路1号"));
    const BillLine& first = doc.lines[0];
    EXPECT_EQ(first[BcQty], "100");
    EXPECT_EQ(first[BcPrice], "5.50");
    EXPECT_EQ(first[BcAmount], "550.00");
    EXPECT_EQ(first[BcQuoteInterID], quote);
    EXPECT_EQ(first[BcQuoteEntryID], "1");
    EXPECT_EQ(first[BcPersonalCost], "4");
    EXPECT_EQ(doc.lines[1][BcQuoteEntryID], "3");

    // The counter moves by one on the first save only.
    const QString before = billCounter();
    const BillSaveResult saved = SaveBillDocument(doc, QStringLiteral("1"), false);
    ASSERT_TRUE(saved.saved()) << saved.refusal.message.toStdString();
    EXPECT_EQ(billCounter().toInt(), before.toInt() + 1);
    EXPECT_EQ(billRows(saved.interId), 2);
    EXPECT_DOUBLE_EQ(outQty(quote, 1), 100);
    EXPECT_DOUBLE_EQ(outQty(quote, 2), 0);
    EXPECT_DOUBLE_EQ(outQty(quote, 3), 20);

    // Partly delivered: the next import offers what is left.
    BillDocument stored = LoadBillDocument(saved.interId, settings);
    ASSERT_EQ(stored.lines.size(), 2u);
    EXPECT_EQ(stored.currentId, saved.interId);
    EXPECT_EQ(stored.header.billNo, saved.billNo);
    stored.lines[0][BcQty] = QStringLiteral("60");
    stored.lines[1][BcQty] = QStringLiteral("5");
    // The re-save replaces the bill's earlier quantities, so the quote lines read 60 and 5, not
    // 160 and 25.
    const BillSaveResult again = SaveBillDocument(stored, QStringLiteral("1"), false);
    ASSERT_TRUE(again.saved());
    EXPECT_EQ(again.interId, saved.interId);
    EXPECT_EQ(again.billNo, saved.billNo);
    EXPECT_EQ(billCounter().toInt(), before.toInt() + 1);  // a re-save takes no number
    EXPECT_DOUBLE_EQ(outQty(quote, 1), 60);
    EXPECT_DOUBLE_EQ(outQty(quote, 3), 5);
    EXPECT_EQ(ReadQuoteLinesForBill({{quote.toLongLong(), 1}}, settings).lines[0][BcQty], "40");

    DeleteBillDocument(saved.interId);
    EXPECT_EQ(billRows(saved.interId), 0);
    for (int entry : {1, 2, 3})
        EXPECT_DOUBLE_EQ(outQty(quote, entry), 0) << entry;
    // No transaction is left open after save, re-save and delete.
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(BillStore, TwoBillsDeliveringOneLineAddUpAndAnUnlinkedLineGivesBack) {
    const BillSaveResult a =
        SaveBillDocument(importLines({{quote.toLongLong(), 2}}), QStringLiteral("1"), false);
    ASSERT_TRUE(a.saved());
    BillDocument second = importLines({{quote.toLongLong(), 2}});
    second.lines[0][BcQty] = QStringLiteral("7");
    const BillSaveResult b = SaveBillDocument(second, QStringLiteral("1"), false);
    ASSERT_TRUE(b.saved());
    EXPECT_DOUBLE_EQ(outQty(quote, 2), 57);
    // The second bill's line is typed over: its link goes, the quote line is open again.
    BillDocument edited = LoadBillDocument(b.interId, settings);
    // Clearing both link cells unlinks the line; after the save only the first bill's 50 remains,
    // and the loaded link reads "0".
    edited.lines[0][BcQuoteInterID] = QString();
    edited.lines[0][BcQuoteEntryID] = QString();
    ASSERT_TRUE(SaveBillDocument(edited, QStringLiteral("1"), false).saved());
    EXPECT_DOUBLE_EQ(outQty(quote, 2), 50);
    EXPECT_EQ(LoadBillDocument(b.interId, settings).lines[0][BcQuoteInterID], "0");
}

TEST_F(BillStore, SaveFailingHalfwayChangesNothing) {
    const BillSaveResult saved = SaveBillDocument(
        importLines({{quote.toLongLong(), 1}, {quote.toLongLong(), 3}}), QStringLiteral("1"), false);
    ASSERT_TRUE(saved.saved());
    const QString counter = billCounter();
    // The trigger aborts any insert of a second bill line, so every save with two lines fails with
    // SqlError partway through.
    db().execute(QStringLiteral(
        "CREATE TRIGGER fail_second_line BEFORE INSERT ON cqsalebill WHEN NEW.FEntryID=2 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));

    // The re-save fails on its second line, yet both stored rows and the quantities 100 and 20 are
    // unchanged, so the whole save is rolled back.
    BillDocument stored = LoadBillDocument(saved.interId, settings);
    stored.lines[0][BcQty] = QStringLiteral("1");
    EXPECT_THROW(SaveBillDocument(stored, QStringLiteral("1"), false), platform::SqlError);
    EXPECT_EQ(billRows(saved.interId), 2);
    EXPECT_DOUBLE_EQ(outQty(quote, 1), 100);
    EXPECT_DOUBLE_EQ(outQty(quote, 3), 20);

    // A new bill failing the same way leaves the counter and the row count as they were, so the
    // number is taken inside the same transaction; only the first bill's 2 rows exist.
    BillDocument fresh = importLines({{quote.toLongLong(), 2}, {quote.toLongLong(), 1}});
    EXPECT_THROW(SaveBillDocument(fresh, QStringLiteral("1"), false), platform::SqlError);
    EXPECT_EQ(billCounter(), counter);
    EXPECT_EQ(core::GetRecordCount(QStringLiteral("cqsalebill"), QStringLiteral("*")), 2);
    EXPECT_DOUBLE_EQ(outQty(quote, 2), 0);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(BillStore, ChecksRefuseInOrderAndWriteNothing) {
    // The typed bill has a blank row and a row holding only a name.
    BillDocument typed;
    typed.header.customer = QStringLiteral("甲");
    typed.header.billNo = NextBillNumber();
    typed.header.date = QDate(2026, 12, 5);
    BillLine nameOnly;
    nameOnly[BcName] = QStringLiteral("电缆");
    typed.lines = {BillLine(), nameOnly};
    struct Case {
        const char* rule;
        QString customer, billNo;
        QString message;
        DocumentRefusal::Field field;
    } cases[] = {
        {"3", QStringLiteral(" "), typed.header.billNo, kCustomerRequired,
         DocumentRefusal::Field::Customer},
        {"3", QStringLiteral("甲"), QStringLiteral(" "), kNumberRequired,
         DocumentRefusal::Field::BillNo},
        {"1", QStringLiteral("甲"), typed.header.billNo, kProductRequired,
         DocumentRefusal::Field::Grid},
        {"9", QStringLiteral("甲"), typed.header.billNo, kProductRequired,
         DocumentRefusal::Field::Grid},
    };
    // The blank customer is refused before the blank number, and the number before the product
    // check; with rules "1" and "9" a name alone is not a product.
    for (const Case& c : cases) {
        BillDocument d = typed;
        d.header.customer = c.customer;
        d.header.billNo = c.billNo;
        const BillSaveResult r = SaveBillDocument(d, QString::fromLatin1(c.rule), false);
        EXPECT_EQ(r.refusal.message, c.message) << c.rule;
        EXPECT_EQ(r.refusal.field, c.field) << c.rule;
    }
    // None of the refused saves wrote a row.
    EXPECT_EQ(core::GetRecordCount(QStringLiteral("cqsalebill"), QStringLiteral("*")), 0);

    // With rule 3 a name alone is a product; a quantity that is no number is refused.
    BillDocument bad = typed;
    bad.lines[1][BcQty] = QStringLiteral("12x");
    const BillSaveResult r = SaveBillDocument(bad, QStringLiteral("3"), false);
    EXPECT_EQ(r.refusal.field, DocumentRefusal::Field::Grid);
    EXPECT_EQ(r.refusal.line, 1);
    EXPECT_EQ(r.refusal.column, BcQty);
    const BillSaveResult ok = SaveBillDocument(typed, QStringLiteral("3"), false);
    ASSERT_TRUE(ok.saved());
    // The blank row is dropped and the remaining line is renumbered as entry 1.
    EXPECT_EQ(ok.lines.size(), 1u);  // the empty row is gone
    EXPECT_EQ(ok.lines[0][BcEntryID], "1");

    // Another bill with the number shown is refused.
    BillDocument other = typed;
    // The typed bill carries the number just saved, so saving it again as another bill is refused.
    const BillSaveResult dup = SaveBillDocument(other, QStringLiteral("3"), false);
    EXPECT_EQ(dup.refusal.message, kNumberUsed);
}

TEST_F(BillStore, PersonalCostOfZeroTakesThePriceWhenTheOptionIsOn) {
    BillDocument doc = importLines({{quote.toLongLong(), 1}, {quote.toLongLong(), 2}});
    doc.lines[0][BcPersonalCost] = QStringLiteral("0");
    doc.lines[1][BcPersonalCost] = QString();  // empty is stored as 0 first
    BillLine shown = doc.lines[0];
    shown[BcPersonalCost] = QStringLiteral("0.00");  // as a loaded zero cost shows
    doc.lines.push_back(shown);
    // With the option on, a cost of "0" takes its price (5.50) and an empty cost takes its price
    // too (2.00), but "0.00" stays zero.
    const BillSaveResult r = SaveBillDocument(doc, QStringLiteral("1"), true);
    ASSERT_TRUE(r.saved());
    EXPECT_EQ(r.lines[0][BcPersonalCost], "5.50");
    EXPECT_EQ(r.lines[1][BcPersonalCost], "2.00");
    EXPECT_EQ(r.lines[2][BcPersonalCost], "0.00");
    // The stored costs match what the result lines show.
    QSqlQuery q = db().query(QStringLiteral("SELECT FGRCB FROM cqsalebill WHERE FInterID=? "
                                            "ORDER BY FEntryID"),
                             {r.interId.toLongLong()});
    QList<double> costs;
    while (q.next())
        costs << q.value(0).toDouble();
    EXPECT_EQ(costs, (QList<double>{5.5, 2.0, 0.0}));
    // Texts are never NULL, and the invoicing state is stored as chosen.
    EXPECT_EQ(core::GetRecordCount(QStringLiteral("cqsalebill"), QStringLiteral("*"),
                                   QStringLiteral("fmemo IS NULL OR finvoice IS NULL")),
              0);
}

TEST_F(BillStore, LoadShowsZerosFormattedAndPrintCarriesTheSums) {
    BillDocument doc = importLines({{quote.toLongLong(), 1}, {quote.toLongLong(), 2}});
    doc.header.invoice = kInvoiceStates[0];
    doc.header.chepai = QStringLiteral("FP-9");
    doc.lines[1][BcPrice] = QString();
    doc.lines[1][BcAmount] = QString();
    const BillSaveResult r = SaveBillDocument(doc, QStringLiteral("1"), false);
    ASSERT_TRUE(r.saved());
    const BillDocument back = LoadBillDocument(r.interId, settings);
    EXPECT_EQ(back.header.invoice, kInvoiceStates[0]);
    EXPECT_EQ(back.lines[1][BcPrice], "0.00");
    EXPECT_EQ(back.lines[1][BcAmount], "0.00");
    EXPECT_EQ(back.lines[1][BcPersonalCost], "0.00");

    const DocumentPrintData p = BuildBillPrint(r.interId, back.header);
    // names and values are parallel lists; a name that is absent gives index −1 and an empty
    // value.
    auto value = [&](const QString& name) { return p.values.value(p.names.indexOf(name)); };
    EXPECT_EQ(p.names.first(), QStringLiteral("客户"));
    EXPECT_EQ(value(QStringLiteral("车牌")), "FP-9");
    // The totals are 100 + 50 = 150 metres and 550 + 0 = 550.
    EXPECT_EQ(value(QStringLiteral("总数量")), "150");
    EXPECT_EQ(value(QStringLiteral("总金额")), "550");
    EXPECT_EQ(value(QStringLiteral("大写")), core::AmountToChineseCapitals(550));
    // The print data has no validity-date field.
    EXPECT_FALSE(p.names.contains(QStringLiteral("有效日期")));
    EXPECT_TRUE(p.query.sql.contains(QLatin1String("cqsalebill")));
}

}  // namespace
