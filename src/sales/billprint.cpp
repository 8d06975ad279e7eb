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
    addLineTotals(p, QStringLiteral("cqsalebill"), key);
    p.query = documentLinesQuery(QStringLiteral("cqsalebill"), key);
    return p;
}

}  // namespace sales
