#include "sales/documentprint.h"

#include "core/datafunctions.h"
#include "platform/database.h"

#include <QSqlQuery>

namespace sales {

void addCustomerAndCompanyValues(DocumentPrintData& data, const QString& customer) {
    platform::Database& db = platform::Database::instance();
    QString phone, fax, address;
    {
        QSqlQuery q = db.query(QStringLiteral("SELECT fphone, ffax, faddress FROM picuslink "
                                              "WHERE fname=? LIMIT 1"),
                               {platform::textValue(customer)});
        if (q.next()) {
            phone = core::VariantText(q.value(0)).trimmed();
            fax = core::VariantText(q.value(1)).trimmed();
            address = core::VariantText(q.value(2)).trimmed();
        }
    }
    data.add(QStringLiteral("客户电话"), phone);
    data.add(QStringLiteral("客户传真"), fax);
    data.add(QStringLiteral("客户地址"), address);
    QSqlQuery q = db.query(QStringLiteral("SELECT FName, FValue FROM cqprintpara WHERE FHide=0"));
    while (q.next())
        data.add(core::VariantText(q.value(0)), core::VariantText(q.value(1)));
}

core::PrintQuery documentLinesQuery(const QString& table, qlonglong interId) {
    core::PrintQuery query;
    // Only the two line tables come here.
    const QString from = table == QLatin1String("cqsalebill") ? QStringLiteral("cqsalebill")
                                                              : QStringLiteral("cqsalequote");
    query.sql = QStringLiteral(
                    "SELECT FInterID AS \"内码\", FEntryID AS \"行号\", FBianma AS \"编码\", "
                    "FName AS \"产品名称\", FXinghao AS \"型号\", FGuige AS \"规格\", "
                    "FQty AS \"数量\", FPrice AS \"价格\", FUnit AS \"单位\", FAmount AS \"金额\", "
                    "FColor AS \"颜色\", FPack AS \"包装\", FDescription AS \"行备注\" FROM %1 "
                    "WHERE FInterID=? ORDER BY FEntryID ASC")
                    .arg(from);
    query.params = {interId};
    return query;
}

}  // namespace sales
