#include "sales/quoteprint.h"

#include "core/capitals.h"
#include "core/datafunctions.h"
#include "platform/database.h"
#include "sales/documentprint.h"

#include <QSqlQuery>

namespace sales {

namespace {
platform::Database& db() {
    return platform::Database::instance();
}
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
}  // namespace

QuotePrintData BuildQuotePrint(const QString& interId, const QuoteHeader& h) {
    QuotePrintData p;
    const QString customer = h.customer.trimmed();
    p.add(QStringLiteral("客户"), customer);
    p.add(QStringLiteral("合同号"), h.contractNo.trimmed());
    p.add(QStringLiteral("送货地址"), h.address.trimmed());
    p.add(QStringLiteral("车牌"), h.chepai.trimmed());
    p.add(QStringLiteral("备注"), h.memo.trimmed());
    p.add(QStringLiteral("单号"), h.billNo.trimmed());
    p.add(QStringLiteral("日期"), h.date.toString(kDateFormat));
    p.add(QStringLiteral("有效日期"), h.validDate.toString(kDateFormat));
    p.add(QStringLiteral("竞争对手"), h.challenge);
    p.add(QStringLiteral("制单"), h.zhidan.trimmed());
    p.add(QStringLiteral("经手"), h.jingshou.trimmed());
    p.add(QStringLiteral("业务员"), h.yewuyuan.trimmed());

    addCustomerAndCompanyValues(p, customer);
    const qlonglong key = interId.toLongLong();
    addLineTotals(p, QStringLiteral("cqsalequote"), key);
    p.add(QStringLiteral("材料价格"),
        core::VariantText(db().scalar(
            QStringLiteral("SELECT fmaterialprice FROM cqsalequote WHERE FInterID=? AND "
                           "length(fmaterialprice)>0 ORDER BY length(fmaterialprice) DESC "
                           "LIMIT 1"),
            {key})));

    p.query = documentLinesQuery(QStringLiteral("cqsalequote"), key);
    return p;
}

}  // namespace sales
