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
    auto add = [&](const QString& name, const QString& value) {
        p.names << name;
        p.values << value;
    };
    const QString customer = h.customer.trimmed();
    add(QStringLiteral("客户"), customer);
    add(QStringLiteral("合同号"), h.contractNo.trimmed());
    add(QStringLiteral("送货地址"), h.address.trimmed());
    add(QStringLiteral("车牌"), h.chepai.trimmed());
    add(QStringLiteral("备注"), h.memo.trimmed());
    add(QStringLiteral("单号"), h.billNo.trimmed());
    add(QStringLiteral("日期"), h.date.toString(kDateFormat));
    add(QStringLiteral("有效日期"), h.validDate.toString(kDateFormat));
    add(QStringLiteral("竞争对手"), h.challenge);
    add(QStringLiteral("制单"), h.zhidan.trimmed());
    add(QStringLiteral("经手"), h.jingshou.trimmed());
    add(QStringLiteral("业务员"), h.yewuyuan.trimmed());

    DocumentPrintData shared;
    addCustomerAndCompanyValues(shared, customer);
    p.names << shared.names;
    p.values << shared.values;
    const qlonglong key = interId.toLongLong();
    QString totalQty, totalAmount;
    double amount = 0.0;
    {
        QSqlQuery q = db().query(QStringLiteral("SELECT COALESCE(SUM(FQty),0), "
                                                "COALESCE(SUM(FAmount),0) FROM cqsalequote "
                                                "WHERE FInterID=?"),
                                 {key});
        if (q.next()) {
            totalQty = core::VariantText(q.value(0)).trimmed();
            totalAmount = core::VariantText(q.value(1)).trimmed();
            amount = q.value(1).toDouble();
        }
    }
    add(QStringLiteral("总数量"), totalQty);
    add(QStringLiteral("总金额"), totalAmount);
    add(QStringLiteral("大写"), core::AmountToChineseCapitals(amount));
    add(QStringLiteral("材料价格"),
        core::VariantText(db().scalar(
            QStringLiteral("SELECT fmaterialprice FROM cqsalequote WHERE FInterID=? AND "
                           "length(fmaterialprice)>0 ORDER BY length(fmaterialprice) DESC "
                           "LIMIT 1"),
            {key})));

    p.query = documentLinesQuery(QStringLiteral("cqsalequote"), key);
    return p;
}

}  // namespace sales
