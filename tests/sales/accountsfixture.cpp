/*
 * Fills the shared database with a fixed set of sales bills, payments and quotes for account
 * tests, then brings the quote out-quantities up to date. Each insert helper binds its arguments,
 * in order, to the ? marks of one INSERT and fills the remaining columns with fixed values. The
 * constructor does all of the inserting, so the rows exist once an AccountsDatabase has been
 * built. core::SyncQuoteOutQty runs last, after every bill line that names a quote is in place.
 */
#include "sales/accountsfixture.h"

#include "core/salesroutines.h"
#include "platform/database.h"

namespace testsupport {

namespace {
// Every helper writes through this one instance, so all rows go to the same database.
platform::Database& db() {
    return platform::Database::instance();
}
}  // namespace

// Writes one row per bill entry: rows with the same key and number form one bill, the price column
// is always 0 and the amount is given directly.
void insertBillLine(qlonglong key, int entry, const QString& number, const QString& date, const QString& customer,
                    const QString& contract, const QString& invoice, double qty, double amount, qlonglong quoteKey,
                    int quoteEntry) {
    db().execute(QStringLiteral("INSERT INTO cqsalebill(FInterID,FEntryID,fbillno,FDate,fcs,fcontractno,fchepai,"
                                "fzhidan,fjingshou,fyewuyuan,fmemo,fqty,fprice,famount,FQuoteInterID,FQuoteEntryID) "
                                "VALUES(?,?,?,?,?,?,?,'张三','李四','王五','',?,0,?,?,?)"),
                 {key, entry, number, date, customer, contract, invoice, qty, amount, quoteKey, quoteEntry});
}

void insertQuoteLine(qlonglong key, int entry, const QString& number, const QString& date, const QString& customer,
                     const QString& contract, double qty, double amount) {
    db().execute(QStringLiteral("INSERT INTO cqsalequote(FInterID,FEntryID,fbillno,FDate,fcs,fcontractno,fchepai,"
                                "fzhidan,fjingshou,fyewuyuan,fmemo,fqty,fprice,famount,FOutQty) "
                                "VALUES(?,?,?,?,?,?,'','张三','','','报价',?,0,?,0)"),
                 {key, entry, number, date, customer, contract, qty, amount});
}

void insertPayment(qlonglong key, const QString& number, const QString& date, const QString& customer,
                   const QString& contract, const QString& invoice, double amount) {
    db().execute(QStringLiteral("INSERT INTO cqsaleshoukuan(finterid,fbillno,fdate,fcs,fcontractno,FInvoiceNo,"
                                "foutstockno,fzhidan,fjingshou,fyewuyuan,fmemo,famount) "
                                "VALUES(?,?,?,?,?,?,'','张三','','','',?)"),
                 {key, number, date, customer, contract, invoice, amount});
}

AccountsDatabase::AccountsDatabase() {
    // b starts with the whole of a, so the two customers differ only by a trailing suffix.
    const QString a = QStringLiteral("华东电力");
    const QString b = QStringLiteral("华东电力公司");
    const QString ht1 = QStringLiteral("HT-01");
    const QString ht2 = QStringLiteral("HT-02");
    const QString ht3 = QStringLiteral("HT-03");
    // Bill 1 is dated with a time of day on the last day of February. Bill 3, at the last second
    // of March, and bill 4, on April 1, sit on either side of the month end.
    insertBillLine(1, 1, QStringLiteral("XS0001"), QStringLiteral("2024-02-29 18:30:00"), a, ht1, QString(), 1, 80);
    insertBillLine(1, 2, QStringLiteral("XS0001"), QStringLiteral("2024-02-29 18:30:00"), a, ht1, QString(), 1, 50);
    insertPayment(1, QStringLiteral("SK0001"), QStringLiteral("2024-02-15"), a, ht1, QString(), 30);
    // Bill 2 has three entries with quantities 1, 2 and 3 and amounts 20, 20 and 10, which make 50
    // in all.
    for (int e = 1; e <= 3; ++e)
        insertBillLine(2, e, QStringLiteral("XS0002"), QStringLiteral("2024-03-01"), a, ht1, QStringLiteral("FP-2"),
                       e, e == 3 ? 10 : 20);
    // This payment names invoice FP-2, like bill 2, but contract HT-02, while bill 2 is on HT-01.
    insertPayment(2, QStringLiteral("SK0002"), QStringLiteral("2024-03-05"), a, ht2, QStringLiteral("FP-2"), 70);
    insertBillLine(3, 1, QStringLiteral("XS0003"), QStringLiteral("2024-03-31 23:59:59"), a, ht2, QString(), 1, 30);
    insertBillLine(4, 1, QStringLiteral("XS0004"), QStringLiteral("2024-04-01"), a, ht1, QString(), 1, 999);
    insertBillLine(5, 1, QStringLiteral("XS0005"), QStringLiteral("2024-03-10"), b, ht1, QString(), 1, 40);
    insertBillLine(6, 1, QStringLiteral("XS0006"), QStringLiteral("2024-03-02"), kObrien, ht1, QString(), 1, 200);
    insertPayment(3, QStringLiteral("SK0003"), QStringLiteral("2024-03-03"), kObrien, ht1, QStringLiteral("FP-9"), 500);
    insertQuoteLine(10, 1, QStringLiteral("BJ0010"), QStringLiteral("2024-03-01"), a, ht3, 100, 1000);
    insertQuoteLine(10, 2, QStringLiteral("BJ0010"), QStringLiteral("2024-03-01"), a, ht3, 50, 500);
    insertQuoteLine(11, 1, QStringLiteral("BJ0011"), QStringLiteral("2024-03-20"), kObrien, QString(), 5, 55);
    // Bills 7 and 8 draw on quote 10: entry 1 receives 30 and 20 of its 100, and entry 2 receives
    // 5 of its 50.
    insertBillLine(7, 1, QStringLiteral("XS0007"), QStringLiteral("2024-03-02"), b, ht3, QString(), 30, 300, 10, 1);
    insertBillLine(7, 2, QStringLiteral("XS0007"), QStringLiteral("2024-03-02"), b, ht3, QString(), 5, 50, 10, 2);
    insertBillLine(8, 1, QStringLiteral("XS0008"), QStringLiteral("2024-03-03"), b, ht3, QString(), 20, 200, 10, 1);
    // Runs last, once the bill lines that name quote 10 exist; the quote rows were inserted with
    // FOutQty 0.
    core::SyncQuoteOutQty();
}

}  // namespace testsupport
