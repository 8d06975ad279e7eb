// The receivables page: what each customer, or each contract number, still
// owes over all dates, with a button that opens its statement.
#include "sales/statistics/reportparts.h"

#include "core/datafunctions.h"

namespace sales::statparts {

using namespace core::listing;

Listing receivablesListing(ReceivablesChoice choice) {
    Listing l;
    l.columns = {
        textColumn(choice == ReceivablesByCustomer ? QStringLiteral("客户名称") : QStringLiteral("合同号"), 0),
        // An empty key has no balance and shows "0", as the per-row look-up
        // returns it; so does the lone row of an empty listing.
        numberColumn(QStringLiteral("应收款总额"), 1, NumberFormat::Amount).totalled().whenNull(QStringLiteral("0")),
        buttonColumn(QStringLiteral("明细报表"), QStringLiteral("点击查看")),
    };
    l.captionColumn = 1;
    l.footerCaption = QStringLiteral("所有合计");
    return l;
}

Statement receivablesStatement(const ReportInputs& in, ReceivablesChoice choice) {
    Statement st;
    // The keys, each distinct text once; their balance is looked up by the
    // trimmed key in sums made once per key.
    QString keys;
    QString billKey;
    QString paymentKey;
    if (choice == ReceivablesByCustomer) {
        // Every customer row (hidden ones too) and every name on a bill or a payment.
        keys = QStringLiteral("SELECT fname AS name FROM picuslink WHERE fparentid <> 0") +
               filterClause(QStringLiteral("fname"), in.filter, st.params) +
               QStringLiteral(" UNION SELECT fcs FROM cqsalebill WHERE 1=1") +
               filterClause(QStringLiteral("fcs"), in.filter, st.params) +
               QStringLiteral(" UNION SELECT fcs FROM cqsaleshoukuan WHERE 1=1") +
               filterClause(QStringLiteral("fcs"), in.filter, st.params);
        billKey = billSumsByKey("fcs");
        paymentKey = paymentSumsByKey("fcs");
    } else {
        keys = QStringLiteral("SELECT DISTINCT fcontractno AS name FROM cqsalebill WHERE 1=1") +
               filterClause(QStringLiteral("fcontractno"), in.filter, st.params);
        billKey = billSumsByKey("fcontractno");
        paymentKey = paymentSumsByKey("fcontractno");
    }
    st.params.prepend(core::TrimKeySqlCharacters());
    // The sums' key column stands on the left so that its collation decides,
    // as in the per-row comparison with the stored column.
    st.sql = QStringLiteral("SELECT u.name, CASE WHEN u.k IS NULL OR u.k = '' THEN NULL "
                            "ELSE COALESCE(b.amount, 0) - COALESCE(p.amount, 0) END AS fdue "
                            "FROM (SELECT n.name AS name, TRIM(n.name, ?) AS k FROM (%1) n) u "
                            "LEFT JOIN %2 b ON b.k = u.k LEFT JOIN %3 p ON p.k = u.k "
                            "ORDER BY u.name")
                 .arg(keys, billKey, paymentKey);
    return st;
}

}  // namespace sales::statparts
