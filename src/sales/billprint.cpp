#include "sales/billprint.h"

#include "core/capitals.h"
#include "core/datafunctions.h"
#include "platform/database.h"

#include <QSqlQuery>

namespace sales {

DocumentPrintData BuildBillPrint(const QString& interId, const BillHeader& h) {
    DocumentPrintData p;
    const QString customer = h.customer.trimmed();
    p.add(QStringLiteral("客户"), customer);
    p.add(QStringLiteral("合同号"), h.contractNo.trimmed());
    p.add(QStringLiteral("送货地址"), h.address.trimmed());
    p.add(QStringLiteral("车牌"), h.chepai.trimmed());
    p.add(QStringLiteral("备注"), h.memo.trimmed());
    p.add(QStringLiteral("单号"), h.billNo.trimmed());
    p.add(QStringLiteral("日期"), h.date.toString(QStringLiteral("yyyy-MM-dd")));
    p.add(QStringLiteral("制单"), h.zhidan.trimmed());
    p.add(QStringLiteral("经手"), h.jingshou.trimmed());
    p.add(QStringLiteral("业务员"), h.yewuyuan.trimmed());
    addCustomerAndCompanyValues(p, customer);

    const qlonglong key = interId.toLongLong();
    QString totalQty, totalAmount;
    double amount = 0.0;
    QSqlQuery q = platform::Database::instance().query(
        QStringLiteral("SELECT COALESCE(SUM(FQty),0), COALESCE(SUM(FAmount),0) FROM cqsalebill "
                       "WHERE FInterID=?"),
        {key});
    if (q.next()) {
        totalQty = core::VariantText(q.value(0)).trimmed();
        totalAmount = core::VariantText(q.value(1)).trimmed();
        amount = q.value(1).toDouble();
    }
    p.add(QStringLiteral("总数量"), totalQty);
    p.add(QStringLiteral("总金额"), totalAmount);
    p.add(QStringLiteral("大写"), core::AmountToChineseCapitals(amount));
    p.query = documentLinesQuery(QStringLiteral("cqsalebill"), key);
    return p;
}

}  // namespace sales
