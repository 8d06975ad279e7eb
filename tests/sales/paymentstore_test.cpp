// Payments without a window: what customers, contracts and invoices still
// owe across bills and payments, the lists of numbers that owe, saving,
// editing, deleting and refusing payments, the list of a range of days, and
// the receipt's variables.
#include "sales/paymentlookups.h"
#include "sales/paymentstore.h"

#include "core/capitals.h"
#include "core/datafunctions.h"
#include "core/salesroutines.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "report/celltext.h"
#include "report/reportcell.h"
#include "report/reporttable.h"
#include "report/templatefile.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSet>
#include <QSqlQuery>

using namespace sales;

namespace {

// Every helper and test in this file reaches the database through this shared instance.
platform::Database& db() {
    return platform::Database::instance();
}

// Runs a single-value query and turns its result into text with VariantText, so counts and stored
// values compare as strings.
QString text(const QString& sql, const QVariantList& params = {}) {
    return core::VariantText(db().scalar(sql, params));
}

// Bills and payments of three customers; contract HT-1 is shared by two of
// them, invoice FP-2 is overpaid, HT-3 settled exactly.
class PaymentFixture : public ::testing::Test {
protected:
    testsupport::ScopedDeliveredDatabase database;
    // Bills get keys 1 upward and default numbers XS<key>; payments get keys 101 upward and
    // numbers SK<key>.
    int nextBill = 1;
    int nextPayment = 1;

    // contract and invoice are QVariants, so a null QVariant stores NULL while an empty QString
    // stores a text. An empty billNo falls back to XS<key>.
    void bill(const QString& cs, const QVariant& contract, const QVariant& invoice, double amount,
              const QString& billNo = {}, const QString& date = QStringLiteral("2026-11-02")) {
        const int id = nextBill++;
        db().execute(QStringLiteral("INSERT INTO cqsalebill(FInterID,FEntryID,fbillno,FDate,fcs,"
                                    "fcontractno,fchepai,famount) VALUES(?,1,?,?,?,?,?,?)"),
                     {id, billNo.isEmpty() ? QStringLiteral("XS%1").arg(id) : billNo, date, cs,
                      contract, invoice, amount});
    }
    void paid(const QString& cs, const QVariant& contract, const QVariant& invoice, double amount,
              const QString& date = QStringLiteral("2026-11-20")) {
        const int id = 100 + nextPayment++;
        db().execute(QStringLiteral("INSERT INTO cqsaleshoukuan(finterid,fdate,fbillno,fcs,"
                                    "fcontractno,FInvoiceNo,famount) VALUES(?,?,?,?,?,?,?)"),
                     {id, date, QStringLiteral("SK%1").arg(id), cs, contract, invoice, amount});
    }

    // The first customer owes 1550.5 in bills (1000.5+300+200+50) against 950 paid. The second
    // customer billed 700 and paid 1300. The third customer's name holds an apostrophe, and its
    // contract is stored in lower case as ht-4.
    void SetUp() override {
        const QString a = QStringLiteral("华东电力"), b = QStringLiteral("西南矿业"),
                      c = QStringLiteral("O'Brien");
        bill(a, QStringLiteral("HT-1"), QStringLiteral("FP-1"), 1000.5);
        bill(a, QStringLiteral("HT-1"), QStringLiteral("FP-2"), 300);
        bill(a, QStringLiteral("HT-3"), QStringLiteral(""), 200);
        bill(a, QVariant(), QVariant(), 50);  // typed without numbers (NULL)
        bill(b, QStringLiteral("HT-1"), QStringLiteral("FP-9"), 700, QStringLiteral("XS-B1"));
        bill(c, QStringLiteral("ht-4"), QStringLiteral("FP-4"), 80);
        paid(a, QStringLiteral("HT-1"), QStringLiteral("FP-1"), 400);
        paid(a, QStringLiteral("HT-3"), QStringLiteral(""), 200);
        paid(a, QString(), QStringLiteral("FP-2"), 350);
        paid(b, QStringLiteral("HT-1"), QStringLiteral("FP-9"), 1300);
    }
};

// Worked sums: HT-1 bills 1000.5+300+700=2000.5 less payments 400+1300=1700. FP-1 is 1000.5-400,
// and FP-2 is 300-350. Any empty key returns "0" in every mode, not "0.00".
TEST_F(PaymentFixture, OutstandingByCustomerContractAndInvoiceSumsBillsLessPayments) {
    struct Case {
        QString key;
        int mode;
        QString expected;
    } const cases[] = {
        {QStringLiteral("华东电力"), core::ByCustomer, QStringLiteral("600.50")},  // 1550.5 - 950
        {QStringLiteral("西南矿业"), core::ByCustomer, QStringLiteral("-600.00")},  // overpaid
        {QStringLiteral("O'Brien"), core::ByCustomer, QStringLiteral("80.00")},
        {QStringLiteral("无此客户"), core::ByCustomer, QStringLiteral("0.00")},
        // Every customer's bills and payments with the number count.
        {QStringLiteral("HT-1"), core::ByContract, QStringLiteral("300.50")},  // 2000.5 - 1700
        {QStringLiteral("HT-3"), core::ByContract, QStringLiteral("0.00")},
        {QStringLiteral("HT-4"), core::ByContract, QStringLiteral("80.00")},  // case-blind like the column
        {QStringLiteral("FP-1"), core::ByInvoice, QStringLiteral("600.50")},
        {QStringLiteral("FP-2"), core::ByInvoice, QStringLiteral("-50.00")},
        {QString(), core::ByCustomer, QStringLiteral("0")},
        {QString(), core::ByContract, QStringLiteral("0")},
        {QString(), core::ByInvoice, QStringLiteral("0")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::GetOutstandingAmount(c.key, c.mode), c.expected)
            << c.key.toStdString() << " mode " << c.mode;
}

// The empty item stays listed even when its own sum owes nothing: the contract-less bill of 50
// less the contract-less payment of 350 is -300.
TEST_F(PaymentFixture, ListsOfferOnlyNumbersThatStillOweAndKeepTheEmptyOne) {
    const QString a = QStringLiteral("华东电力");
    // HT-3 is settled; HT-1 owes over both customers; the bill without a
    // contract gives one empty item (NULL and '' alike).
    EXPECT_EQ(OwingContractsOfCustomer(a), (QStringList{QString(), QStringLiteral("HT-1")}));
    // FP-2 is overpaid.
    EXPECT_EQ(OwingInvoicesOfCustomer(a), (QStringList{QString(), QStringLiteral("FP-1")}));
    // FP-9 belongs to the second customer, so asking for the first customer with it gives no
    // contract.
    EXPECT_EQ(OwingContractsOfCustomerInvoice(a, QStringLiteral("FP-1")),
              QStringList{QStringLiteral("HT-1")});
    EXPECT_TRUE(OwingContractsOfCustomerInvoice(a, QStringLiteral("FP-9")).isEmpty());
    // HT-1 owes as a whole although 西南矿业 overpaid its part.
    EXPECT_EQ(OwingContractsOfCustomer(QStringLiteral("西南矿业")), QStringList{QStringLiteral("HT-1")});
    // The second customer's only invoice, FP-9, is overpaid (700 against 1300).
    EXPECT_TRUE(OwingInvoicesOfCustomer(QStringLiteral("西南矿业")).isEmpty());
    EXPECT_TRUE(OwingContractsOfCustomer(QStringLiteral("无此客户")).isEmpty());

    // A payment that settles HT-1 takes it off every list.
    paid(a, QStringLiteral("HT-1"), QString(), 300.5);
    EXPECT_EQ(OwingContractsOfCustomer(a), QStringList{QString()});

    // Every bill number of the contract, settled or not.
    EXPECT_EQ(BillNumbersOfContract(QStringLiteral("HT-1")),
              (QStringList{QStringLiteral("XS-B1"), QStringLiteral("XS1"), QStringLiteral("XS2")}));
    EXPECT_EQ(BillNumbersOfContract(QStringLiteral("HT-3")), QStringList{QStringLiteral("XS3")});
}

// Only a number of blanks, tabs or line breaks counts as empty; one of
// full-width blanks is a number like any other and goes once settled.
TEST_F(PaymentFixture, ListsKeepOnlyNumbersEmptyAfterTheKeyTrim) {
    // Bills of 100 with equal payments settle both numbers. " \t" counts as empty after trimming
    // and so stays as the empty item, returned as stored. The U+3000 number does not count as
    // empty and drops out once settled.
    const QString d = QStringLiteral("甲");
    for (const QString& number : {QStringLiteral(" \t"), QStringLiteral("\u3000")}) {
        bill(d, number, number, 100);
        paid(d, number, number, 100);
    }
    EXPECT_EQ(OwingContractsOfCustomer(d), QStringList{QStringLiteral(" \t")});
    EXPECT_EQ(OwingInvoicesOfCustomer(d), QStringList{QStringLiteral(" \t")});
}

// The customer and contract carry blanks that the save trims, and the memo holds an apostrophe.
// The billNo "shown" is replaced by a number taken at the first save.
PaymentDocument newPayment(const QString& amount) {
    PaymentDocument d;
    d.customer = QStringLiteral(" 华东电力 ");
    d.date = QDate(2026, 12, 5);
    d.amount = amount;
    d.billNo = QStringLiteral("shown");
    d.contractNo = QStringLiteral("HT-1 ");
    d.invoiceNo = QStringLiteral("FP-1");
    d.memo = QStringLiteral("O'Brien 的备注");
    return d;
}

// The stored value of the payment numbering counter, read straight from pisysparameter.
QString counter() {
    return text(QStringLiteral("SELECT fparameter FROM pisysparameter WHERE fname=?"),
                {QStringLiteral("单据编号(收款)")});
}

// Asking for the next number beforehand does not move the counter, since after the save it stands
// exactly one above before. The key 105 follows the fixture payments 101 to 104.
TEST_F(PaymentFixture, SaveNumbersAtFirstSaveEditKeepsKeyAndNumberDeleteRemoves) {
    const QString before = counter();
    const QString expectedNumber = core::GetNextDocumentNo(QStringLiteral("单据编号(收款)"));
    const PaymentSaveResult r = SavePaymentDocument(newPayment(QStringLiteral(" 250.5 ")));
    ASSERT_TRUE(r.saved()) << r.refusal.message.toStdString();
    EXPECT_EQ(r.billNo, expectedNumber);  // computed at the save, not the one shown
    EXPECT_EQ(r.interId, QStringLiteral("105"));  // above the stored keys
    EXPECT_EQ(counter().toInt(), before.toInt() + 1);

    // Loading shows the stored values: the padded customer and contract trimmed, and " 250.5 "
    // kept as 250.5.
    const auto loaded = LoadPaymentDocument(r.interId);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->customer, QStringLiteral("华东电力"));
    EXPECT_EQ(loaded->amount, QStringLiteral("250.5"));
    EXPECT_EQ(loaded->contractNo, QStringLiteral("HT-1"));
    EXPECT_EQ(loaded->memo, QStringLiteral("O'Brien 的备注"));
    EXPECT_EQ(loaded->date, QDate(2026, 12, 5));
    EXPECT_EQ(loaded->billNo, expectedNumber);
    // Texts left empty are stored empty, never NULL; the commission columns stay unwritten.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM cqsaleshoukuan WHERE finterid=? AND "
                                  "foutstockno='' AND fzhidan='' AND FTiChengPerent IS NULL AND "
                                  "FTiCheng IS NULL"),
                   {105}),
              QStringLiteral("1"));
    // The customer's outstanding sum falls from 600.50 by the 250.5 just paid.
    EXPECT_EQ(core::GetOutstandingAmount(QStringLiteral("华东电力"), core::ByCustomer),
              QStringLiteral("350.00"));

    // Re-saving a stored payment replaces its row under the same key and number.
    PaymentDocument edit = *loaded;
    edit.amount = QStringLiteral("-20");
    edit.billNo = expectedNumber;
    // The edit reuses the stored key and number, leaves the counter alone and keeps a single row
    // for key 105.
    const PaymentSaveResult again = SavePaymentDocument(edit);
    ASSERT_TRUE(again.saved());
    EXPECT_EQ(again.interId, r.interId);
    EXPECT_EQ(again.billNo, expectedNumber);
    EXPECT_EQ(counter().toInt(), before.toInt() + 1);
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM cqsaleshoukuan WHERE finterid=105")),
              QStringLiteral("1"));
    EXPECT_EQ(LoadPaymentDocument(r.interId)->amount, QStringLiteral("-20"));

    // Deleting succeeds once; afterwards the payment is gone and a second delete returns false.
    EXPECT_TRUE(DeletePaymentDocument(r.interId));
    EXPECT_FALSE(LoadPaymentDocument(r.interId));
    EXPECT_FALSE(DeletePaymentDocument(r.interId));
}

// Each case names the refused field and message. Blank customer or number, blank amount, and
// amounts that are not plain numbers are all refused: text, a grouped "1,000", inf, nan, or 1e999,
// which overflows.
TEST_F(PaymentFixture, RefusedPaymentsWriteNothing) {
    using Field = DocumentRefusal::Field;
    struct Case {
        QString customer, billNo, amount;
        Field field;
        QString message;
    } const cases[] = {
        {QStringLiteral("  "), QStringLiteral("SK1"), QStringLiteral("1"), Field::Customer, kCustomerRequired},
        {QStringLiteral("华东电力"), QStringLiteral(" "), QStringLiteral("1"), Field::BillNo,
         kPaymentNumberRequired},
        {QStringLiteral("华东电力"), QStringLiteral("SK1"), QStringLiteral("  "), Field::Other,
         kPaymentAmountRequired},
        {QStringLiteral("华东电力"), QStringLiteral("SK1"), QStringLiteral("abc"), Field::Other,
         kPaymentAmountInvalid},
        {QStringLiteral("华东电力"), QStringLiteral("SK1"), QStringLiteral("1,000"), Field::Other,
         kPaymentAmountInvalid},
        {QStringLiteral("华东电力"), QStringLiteral("SK1"), QStringLiteral("inf"), Field::Other,
         kPaymentAmountInvalid},
        {QStringLiteral("华东电力"), QStringLiteral("SK1"), QStringLiteral("nan"), Field::Other,
         kPaymentAmountInvalid},
        {QStringLiteral("华东电力"), QStringLiteral("SK1"), QStringLiteral("1e999"), Field::Other,
         kPaymentAmountInvalid},
    };
    // After all the refusals the row count and counter are unchanged, so no refusal took a number
    // or wrote a row.
    const QString rows = text(QStringLiteral("SELECT COUNT(*) FROM cqsaleshoukuan"));
    const QString before = counter();
    for (const Case& c : cases) {
        PaymentDocument d = newPayment(c.amount);
        d.customer = c.customer;
        d.billNo = c.billNo;
        const PaymentSaveResult r = SavePaymentDocument(d);
        EXPECT_FALSE(r.saved()) << c.amount.toStdString();
        EXPECT_EQ(r.refusal.field, c.field) << c.amount.toStdString();
        EXPECT_EQ(r.refusal.message, c.message) << c.amount.toStdString();
    }
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM cqsaleshoukuan")), rows);
    EXPECT_EQ(counter(), before);
}

TEST_F(PaymentFixture, ZeroNegativeAndMinusZeroAmountsAreSavedAsNumbers) {
    // Each amount is stored as an SQLite real: "-0" reads back as 0 and "1e3" as 1000.
    for (const auto& [typed, stored] : {std::pair{QStringLiteral("0"), QStringLiteral("0")},
                                        std::pair{QStringLiteral("-12.5"), QStringLiteral("-12.5")},
                                        std::pair{QStringLiteral("-0"), QStringLiteral("0")},
                                        std::pair{QStringLiteral("1e3"), QStringLiteral("1000")}}) {
        const PaymentSaveResult r = SavePaymentDocument(newPayment(typed));
        ASSERT_TRUE(r.saved()) << typed.toStdString();
        EXPECT_EQ(LoadPaymentDocument(r.interId)->amount, stored) << typed.toStdString();
        EXPECT_EQ(text(QStringLiteral("SELECT typeof(famount) FROM cqsaleshoukuan WHERE finterid=?"),
                       {r.interId.toLongLong()}),
                  QStringLiteral("real"));
    }
    // Two payments may carry one number: nothing refuses it on an edit.
    PaymentDocument d = *LoadPaymentDocument(QStringLiteral("101"));
    d.billNo = QStringLiteral("SK102");
    EXPECT_TRUE(SavePaymentDocument(d).saved());
}

// A save that fails midway leaves rows, counter and keys as they were.
TEST_F(PaymentFixture, FailedSaveChangesNothing) {
    // The trigger aborts every insert into the payment table, so each save throws SqlError.
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON cqsaleshoukuan "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    const QString before = counter();
    EXPECT_THROW(SavePaymentDocument(newPayment(QStringLiteral("10"))), platform::SqlError);
    // The unchanged counter shows that the number is taken inside the same transaction as the
    // insert.
    EXPECT_EQ(counter(), before);

    PaymentDocument stored = *LoadPaymentDocument(QStringLiteral("101"));
    stored.amount = QStringLiteral("1");
    // Re-saving payment 101 also fails, and its stored amount 400 remains, so removing the old row
    // is undone along with the failed insert.
    EXPECT_THROW(SavePaymentDocument(stored), platform::SqlError);
    EXPECT_EQ(LoadPaymentDocument(QStringLiteral("101"))->amount, QStringLiteral("400"));
}

// For 1 to 31 December the list keeps the payment at 23:59:59 on the 31st. It drops the one at
// 10:00 on 30 November and the one on 1 January. The 1 December payment comes first, then the two
// on the 31st.
TEST_F(PaymentFixture, PaymentListTakesWholeDaysInDateThenCustomerOrder) {
    paid(QStringLiteral("B客户"), QString(), QString(), 1, QStringLiteral("2026-12-31 23:59:59"));
    paid(QStringLiteral("A客户"), QString(), QString(), 2, QStringLiteral("2026-12-31"));
    paid(QStringLiteral("C客户"), QString(), QString(), 3, QStringLiteral("2026-12-01"));
    paid(QStringLiteral("D客户"), QString(), QString(), 4, QStringLiteral("2027-01-01"));
    paid(QStringLiteral("E客户"), QString(), QString(), 5, QStringLiteral("2026-11-30 10:00:00"));
    const core::BoundSql st = PaymentListStatement(QDate(2026, 12, 1), QDate(2026, 12, 31));
    QSqlQuery q = db().query(st.sql, st.params);
    QStringList customers;
    while (q.next())
        customers << q.value(3).toString();  // the fourth settings column: fcs
    EXPECT_EQ(customers, (QStringList{QStringLiteral("C客户"), QStringLiteral("A客户"),
                                      QStringLiteral("B客户")}));
}

// The variable names the receipt template reads ("`name" cells that are
// neither dates, page numbers nor sums).
QSet<QString> templateVariables(const QString& file) {
    // A template cell is a variable when its trimmed text starts with a backtick. The rest of the
    // text is upper-cased in ASCII, and the built-in date, time, page-number and sum names are
    // skipped.
    report::TReportTable table;
    QString error;
    EXPECT_TRUE(report::LoadTemplateFile(file, table, &error)) << error.toStdString();
    QSet<QString> names;
    for (int l = 0; l < table.LineCount(); ++l)
        for (int c = 0; c < table.Line(l)->CellCount(); ++c) {
            const QString t = table.Line(l)->Cell(c)->CellText().trimmed();
            if (!t.startsWith(QLatin1Char('`')))
                continue;
            const QString name = report::UpperAscii(t.mid(1));
            if (name == QLatin1String("DATE") || name == QLatin1String("TIME") ||
                name == QLatin1String("DATETIME") || name.startsWith(QLatin1String("PAGENUM")) ||
                name.startsWith(QLatin1String("SUMPAGE")) || name.startsWith(QLatin1String("SUMALL")))
                continue;
            names.insert(name);
        }
    return names;
}

// The receipt template delivered in the source tree named by VELTRANO_SOURCE_DIR.
QString shippedReceipt() {
    return qEnvironmentVariable("VELTRANO_SOURCE_DIR") + QStringLiteral("/resources/templates/收款单.vlt");
}

// The customer row gives a phone padded with blanks, which the receipt trims to 021-555.
TEST_F(PaymentFixture, ReceiptSetsEveryTemplateVariableAndCapitalsOfTheStoredAmount) {
    db().execute(QStringLiteral("UPDATE cqprintpara SET FValue=? WHERE FName=?"),
                 {QStringLiteral("Torvik电缆有限公司"), QStringLiteral("公司名称")});
    const QString customer = QStringLiteral("华东电力");
    db().execute(QStringLiteral("INSERT INTO picuslink(FParentID,fname,fphone,ffax,faddress) "
                                "VALUES(1,?,' 021-555 ','','上海')"),
                 {customer});
    PaymentDocument form = newPayment(QStringLiteral("1234.5"));
    form.customer = customer;
    form.outstockNo = QStringLiteral(" XS1 ");
    const PaymentSaveResult r = SavePaymentDocument(form);
    ASSERT_TRUE(r.saved());
    form.billNo = r.billNo;
    form.amount = QStringLiteral("1234.50 ");  // the text in the box, not the stored value

    const PaymentPrintData p = BuildPaymentPrint(r.interId, form);
    // names and values are parallel lists of equal length. Each variable the template reads,
    // compared ASCII-upper-cased, must be among the names, and at least ten must be found so an
    // unparsed template cannot pass.
    ASSERT_EQ(p.names.size(), p.values.size());
    QSet<QString> given;
    for (const QString& n : p.names)
        given.insert(report::UpperAscii(n));
    const QSet<QString> used = templateVariables(shippedReceipt());
    EXPECT_GE(used.size(), 10);
    for (const QString& v : used)
        EXPECT_TRUE(given.contains(v)) << "unset template variable " << v.toStdString();

    // Looks up the value paired with a variable name by its index in names.
    auto value = [&](const char* name) { return p.values.at(p.names.indexOf(QString::fromUtf8(name))); };
    EXPECT_EQ(value("客户名称"), customer);
    // The receipt prints 1234.50, with the trailing blank of the box text gone, and its capitals
    // are those of 1234.5.
    EXPECT_EQ(value("收款金额"), QStringLiteral("1234.50"));
    EXPECT_EQ(value("收款日期"), QStringLiteral("2026-12-05"));
    EXPECT_EQ(value("收款单号"), r.billNo);
    EXPECT_EQ(value("合同号"), QStringLiteral("HT-1"));
    EXPECT_EQ(value("出库单号"), QStringLiteral(" XS1 "));  // not trimmed
    EXPECT_EQ(value("客户电话"), QStringLiteral("021-555"));
    EXPECT_EQ(value("公司名称"), QStringLiteral("Torvik电缆有限公司"));
    EXPECT_EQ(value("大写"), core::AmountToChineseCapitals(1234.5));
    // The capitals variable comes last in the list.
    EXPECT_EQ(p.names.last(), QStringLiteral("大写"));
    // The print query, run with its own parameters, yields the stored payment row with the number
    // given at the save.
    QSqlQuery q = db().query(p.query.sql, p.query.params);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("fbillno")).toString(), r.billNo);
}

}  // namespace
