// The delivery summaries: sums of the bill lines by customer, by product, and
// grouped by customer or product; by contract and by invoice number with the
// amounts paid and still receivable.
#include "sales/statistics/reportparts.h"

namespace sales::statparts {

using namespace core::listing;

namespace {

// Profit as the summaries sum it: a line without personal cost adds nothing.
const char* const kSums =
    "SUM(fqty) AS fqty, SUM(famount) AS famount, SUM(fqty * (fprice - fgrcb)) AS flirun";

Column qtyColumn(int field) {
    return numberColumn(QStringLiteral("数量"), field, NumberFormat::Qty);
}
Column amountColumn(const char* caption, int field) {
    return numberColumn(QString::fromUtf8(caption), field, NumberFormat::Amount);
}

Listing flat(QList<Column> columns) {
    Listing l;
    l.columns = std::move(columns);
    l.sortable = true;
    l.captionColumn = 1;
    l.footerCaption = QStringLiteral("合计");
    return l;
}

Listing grouped(QList<int> keyFields, const char* keyCaption, const char* subtotalCaption, QList<Column> columns) {
    Listing l;
    l.grouped = true;
    l.keyFields = std::move(keyFields);
    l.columns = {keyColumn(QString::fromUtf8(keyCaption))};
    l.columns << std::move(columns);
    l.captionColumn = 2;
    l.subtotalCaption = QString::fromUtf8(subtotalCaption);
    l.footerCaption = QStringLiteral("所有合计");
    return l;
}

// Paid and receivable of the row's contract or invoice number (result column
// s.<keyColumn> of `sums`), from sums made once per key and joined, instead of
// a look-up per row. An empty key has none ("0.00"), as the per-row look-up.
QString withPaidAndDue(const QString& sums, const char* keyColumn, const char* billColumn,
                       const char* paymentColumn) {
    const QString key = QStringLiteral("s.") + QLatin1String(keyColumn);
    const QString empty = QStringLiteral("(%1 IS NULL OR %1 = '')").arg(key);
    // The sums' key column stands on the left so that its collation decides,
    // as in the per-row comparison with the stored column.
    return QStringLiteral("SELECT s.fcs, %1, s.famount, s.flirun"
                          ", CASE WHEN %2 THEN 0 ELSE COALESCE(p.amount, 0) END AS fpaid"
                          ", CASE WHEN %2 THEN 0 ELSE COALESCE(b.amount, 0) - COALESCE(p.amount, 0) END AS fdue"
                          " FROM (%3) s LEFT JOIN %4 b ON b.k = %1 LEFT JOIN %5 p ON p.k = %1"
                          " ORDER BY s.fcs, %1")
        .arg(key, empty, sums, billSumsByKey(billColumn), paymentSumsByKey(paymentColumn));
}

}  // namespace

Listing summaryListing(SummaryChoice choice) {
    switch (choice) {
    case ByCustomer:
        return flat({textColumn(QStringLiteral("客户名称"), 0), qtyColumn(1).totalled(),
                     amountColumn("金额", 2).totalled(), amountColumn("利润", 3).totalled()});
    case ByProduct:
        return flat({textColumn(QStringLiteral("产品名称"), 0), textColumn(QStringLiteral("型号"), 1),
                     textColumn(QStringLiteral("规格"), 2), qtyColumn(3).totalled(),
                     amountColumn("金额", 4).totalled(), amountColumn("利润", 5).totalled()});
    case ByCustomerProduct:
        // Fields: fcs, fname, fxinghao, fguige, funit, fqty, famount, flirun.
        return grouped({0}, "客户名称", "客户小计",
                       {textColumn(QStringLiteral("客户名称"), 0).repeated(), textColumn(QStringLiteral("产品名称"), 1),
                        textColumn(QStringLiteral("型号"), 2), textColumn(QStringLiteral("规格"), 3),
                        qtyColumn(5).summed(NumberFormat::Qty).totalled(), textColumn(QStringLiteral("单位"), 4),
                        amountColumn("金额", 6).summed(NumberFormat::Price).totalled(),
                        amountColumn("利润", 7).summed(NumberFormat::Price).totalled()});
    case ByProductCustomer:
        // Fields: fname, fxinghao, fguige, funit, fcs, fqty, famount, flirun.
        return grouped({0, 1, 2}, "产品名称", "产品小计",
                       {textColumn(QStringLiteral("产品名称"), 0).repeated(),
                        textColumn(QStringLiteral("型号"), 1).repeated(),
                        textColumn(QStringLiteral("规格"), 2).repeated(), textColumn(QStringLiteral("客户名称"), 4),
                        qtyColumn(5).summed(NumberFormat::Qty).totalled(), textColumn(QStringLiteral("单位"), 3),
                        amountColumn("金额", 6).summed(NumberFormat::Price).totalled(),
                        amountColumn("利润", 7).summed(NumberFormat::Price).totalled()});
    case ByCustomerContract:
    case ByCustomerInvoiceNo:
        // Fields: fcs, key, famount, flirun, fpaid, fdue.
        return grouped({0}, "客户名称", "客户小计",
                       {textColumn(QStringLiteral("客户名称"), 0).repeated(),
                        textColumn(choice == ByCustomerContract ? QStringLiteral("合同号") : QStringLiteral("发票号"), 1),
                        amountColumn("出货金额", 2).summed(NumberFormat::Amount).totalled(),
                        amountColumn("利润", 3).summed(NumberFormat::Amount).totalled(),
                        amountColumn("已付款", 4).summed(NumberFormat::Amount).totalled(),
                        amountColumn("应收款", 5).summed(NumberFormat::Amount).totalled()});
    case ByCustomerInvoicing:
        return grouped({0}, "客户名称", "客户小计",
                       {textColumn(QStringLiteral("客户名称"), 0).repeated(), textColumn(QStringLiteral("开票情况"), 1),
                        amountColumn("出货金额", 2).summed(NumberFormat::Amount).totalled(),
                        amountColumn("利润", 3).summed(NumberFormat::Amount).totalled()});
    }
    return {};
}

Statement summaryStatement(const ReportInputs& in, SummaryChoice choice) {
    Statement st;
    const QString sums = QString::fromLatin1(kSums);
    auto ranged = [&](const QString& columns, const QString& groupAndOrder) {
        st.sql = QStringLiteral("SELECT %1, %2 FROM cqsalebill WHERE 1=1").arg(columns, sums);
        st.sql += dateRange(in, st.params);
        st.sql += filterClause(QStringLiteral("fcs"), in.filter, st.params);
        st.sql += groupAndOrder;
    };
    // The all-date summaries: per customer and one key, sums of its bill lines.
    auto allDates = [&](const char* keyColumn) {
        return QStringLiteral("SELECT fcs, %1, SUM(famount) AS famount, SUM(fqty * (fprice - fgrcb)) AS flirun "
                              "FROM cqsalebill WHERE 1=1%2 GROUP BY fcs, %1")
            .arg(QLatin1String(keyColumn), filterClause(QStringLiteral("fcs"), in.filter, st.params));
    };
    switch (choice) {
    case ByCustomer:
        ranged(QStringLiteral("fcs"), QStringLiteral(" GROUP BY fcs ORDER BY fcs"));
        break;
    case ByProduct:
        ranged(QStringLiteral("fname, fxinghao, fguige"),
               QStringLiteral(" GROUP BY fname, fxinghao, fguige ORDER BY fname, fxinghao, fguige"));
        break;
    case ByCustomerProduct:
        ranged(QStringLiteral("fcs, fname, fxinghao, fguige, funit"),
               QStringLiteral(" GROUP BY fcs, fname, fxinghao, fguige, funit ORDER BY fcs, fname, fxinghao, "
                              "fguige, funit"));
        break;
    case ByProductCustomer:
        ranged(QStringLiteral("fname, fxinghao, fguige, funit, fcs"),
               QStringLiteral(" GROUP BY fname, fxinghao, fguige, funit, fcs ORDER BY fname, fxinghao, fguige, "
                              "funit, fcs"));
        break;
    case ByCustomerContract:
        st.sql = withPaidAndDue(allDates("fcontractno"), "fcontractno", "fcontractno", "fcontractno");
        break;
    case ByCustomerInvoicing:
        st.sql = allDates("finvoice") + QStringLiteral(" ORDER BY fcs, finvoice");
        break;
    case ByCustomerInvoiceNo:
        st.sql = withPaidAndDue(allDates("fchepai"), "fchepai", "fchepai", "FInvoiceNo");
        break;
    }
    return st;
}

}  // namespace sales::statparts
