/*
 * Answers the payment window's queries on the sales bill table cqsalebill and the payment table
 * cqsaleshoukuan, and assembles the data for a receipt. The three owing-number lists share
 * owingNumbers, which builds one statement from column names and an optional extra condition, then
 * filters its rows with owes. The payment list and the receipt's row query are returned as bound
 * SQL for the caller to run, with dates as yyyy-MM-dd text.
 */
#include "sales/paymentlookups.h"

#include "core/capitals.h"
#include "core/datafunctions.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/numfmt.h"
#include "sales/documentlists.h"

#include <QSet>
#include <QSqlQuery>

namespace sales {

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// GetOutstandingAmount's test, on sums already read: the amount as that
// routine writes it, read back, above 0.
bool owes(double bills, double payments) {
    // An empty AmountFormat falls back to two decimals.
    const QString pattern =
        SysParas.AmountFormat.isEmpty() ? QStringLiteral("0.00") : SysParas.AmountFormat;
    const double diff = bills - payments;
    // The difference is formatted and parsed back, so a number owes only when it would show above
    // zero: bills of 100 and payments of 99.996 give 0.004, which shows as "0.00", so nothing is
    // owed. When the formatted text does not parse, rounding to two places decides instead.
    const std::optional<double> shown = platform::ParseNumber(platform::FormatFloat(pattern, diff));
    return shown ? *shown > 0 : platform::RoundTo(diff, 2) > 0;
}

// The distinct numbers of `listColumn` on the customer's bills (narrowed by
// `extraCondition`), each with the bill and payment sums of that number in one
// statement; the numbers that owe and the blank one are kept, in order.
QStringList owingNumbers(const QString& listColumn, const QString& billColumn,
                         const QString& paymentColumn, const QString& extraCondition,
                         const QVariantList& params) {
    // The multi-argument arg fills %1..%4 in one pass, so inserted text is not scanned again for
    // markers. Both sums are taken per number across every customer. Only the DISTINCT list is
    // limited by fcs = ? and extraCondition, and the condition's placeholders take the params that
    // follow the customer.
    const QString sql =
        QStringLiteral("SELECT k, (SELECT COALESCE(SUM(b.famount), 0) FROM cqsalebill b "
                       "WHERE b.%2 = k), (SELECT COALESCE(SUM(p.famount), 0) FROM cqsaleshoukuan p "
                       "WHERE p.%3 = k) FROM (SELECT DISTINCT %1 AS k FROM cqsalebill WHERE fcs = ?%4) "
                       "ORDER BY k")
            .arg(listColumn, billColumn, paymentColumn, extraCondition);
    QStringList out;
    QSet<QString> seen;
    QSqlQuery q = db().query(sql, params);
    while (q.next()) {
        const QString k = core::VariantText(q.value(0));
        // A blank number is offered as it is; NULL and '' become one empty item.
        const bool keep = core::TrimKey(k).isEmpty() || owes(q.value(1).toDouble(), q.value(2).toDouble());
        // seen keeps the first of equal texts, so the sorted order from the statement stands.
        if (keep && !seen.contains(k)) {
            seen.insert(k);
            out << k;
        }
    }
    return out;
}

}  // namespace

QStringList OwingContractsOfCustomer(const QString& customer) {
    return owingNumbers(QStringLiteral("fcontractno"), QStringLiteral("fcontractno"),
                        QStringLiteral("fcontractno"), QString(),
                        {platform::textValue(customer)});
}

QStringList OwingInvoicesOfCustomer(const QString& customer) {
    // Invoice numbers are listed from fchepai on the bills but matched to FInvoiceNo on the
    // payments.
    return owingNumbers(QStringLiteral("fchepai"), QStringLiteral("fchepai"),
                        QStringLiteral("FInvoiceNo"), QString(), {platform::textValue(customer)});
}

QStringList OwingContractsOfCustomerInvoice(const QString& customer, const QString& invoiceNo) {
    // The extra condition's placeholder comes after fcs = ?, so the invoice number must be the
    // second parameter.
    return owingNumbers(QStringLiteral("fcontractno"), QStringLiteral("fcontractno"),
                        QStringLiteral("fcontractno"), QStringLiteral(" AND fchepai = ?"),
                        {platform::textValue(customer), platform::textValue(invoiceNo)});
}

QStringList BillNumbersOfContract(const QString& contractNo) {
    QStringList out;
    QSqlQuery q = db().query(QStringLiteral("SELECT DISTINCT fbillno FROM cqsalebill "
                                            "WHERE fcontractno = ? ORDER BY fbillno"),
                             {platform::textValue(contractNo)});
    while (q.next())
        out << core::VariantText(q.value(0));
    return out;
}

core::BoundSql PaymentListStatement(const QDate& from, const QDate& to) {
    const QString table = QStringLiteral("cqsaleshoukuan");
    // The upper bound is the day after `to`, compared with <, so rows with any time of day on `to`
    // fall inside and rows of the next day do not.
    return {core::GridSelectSql(table, table) +
                QStringLiteral(" WHERE fdate >= ? AND fdate < ? ORDER BY fdate ASC, fcs ASC"),
            {from.toString(kDateFormat), to.addDays(1).toString(kDateFormat)}};
}

QStringList PaymentNames(const QString& column) {
    return DocumentDistinctValues(QStringLiteral("cqsaleshoukuan"), column, true);
}

PaymentPrintData BuildPaymentPrint(const QString& interId, const PaymentDocument& f) {
    PaymentPrintData p;
    const QString customer = core::TrimKey(f.customer);
    p.add(QStringLiteral("客户名称"), customer);
    p.add(QStringLiteral("收款金额"), f.amount.trimmed());
    p.add(QStringLiteral("收款日期"), f.date.toString(kDateFormat));
    p.add(QStringLiteral("收款单号"), core::TrimKey(f.billNo));
    p.add(QStringLiteral("合同号"), core::TrimKey(f.contractNo));
    p.add(QStringLiteral("出库单号"), f.outstockNo);
    p.add(QStringLiteral("备注"), f.memo);
    p.add(QStringLiteral("制单"), core::TrimKey(f.zhidan));
    p.add(QStringLiteral("经手"), core::TrimKey(f.jingshou));
    p.add(QStringLiteral("业务员"), core::TrimKey(f.yewuyuan));

    addCustomerAndCompanyValues(p, customer);
    // toLongLong turns a non-numeric interId into 0, and both the sum and the report query then
    // look up finterid 0.
    const qlonglong key = interId.trimmed().toLongLong();
    // The capitals use the stored amount, not the typed text, so an unsaved edit of the amount
    // shows in 收款金额 but not in 大写.
    const double stored =
        db().scalar(QStringLiteral("SELECT COALESCE(SUM(famount), 0) FROM cqsaleshoukuan "
                                   "WHERE finterid = ?"),
                    {key})
            .toDouble();
    p.add(QStringLiteral("大写"), core::AmountToChineseCapitals(stored));

    // The report reads the stored row by the same key as the sum.
    p.query.sql = QStringLiteral("SELECT * FROM cqsaleshoukuan WHERE finterid = ?");
    p.query.params = {key};
    return p;
}

}  // namespace sales
