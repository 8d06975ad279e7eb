/*
 * Fills the print data of quotes and bills: the customer's contact values and the shown
 * cqprintpara rows, the quantity and amount totals of a document's lines with the amount in
 * capitals, and the statement that lists its lines. Keys and customer names are bound as
 * parameters. The line table name is the only spliced text and always passes through lineTable
 * first.
 */
#include "sales/documentprint.h"

#include "core/capitals.h"
#include "core/datafunctions.h"
#include "platform/database.h"

#include <QSqlQuery>

namespace sales {

namespace {
// Only the two line tables come here; the name goes into the statement.
QString lineTable(const QString& table) {
    // Any name but cqsalebill maps to cqsalequote, so the spliced table is always one of the two.
    // For example, "cqsaleshoukuan" reads cqsalequote.
    return table == QLatin1String("cqsalebill") ? QStringLiteral("cqsalebill")
                                                : QStringLiteral("cqsalequote");
}
}  // namespace

void addCustomerAndCompanyValues(DocumentPrintData& data, const QString& customer) {
    platform::Database& db = platform::Database::instance();
    QString phone, fax, address;
    {
        QSqlQuery q = db.query(QStringLiteral("SELECT fphone, ffax, faddress FROM picuslink "
                                              "WHERE fname=? LIMIT 1"),
                               {platform::textValue(customer)});
        // With no customer of that name all three stay empty, yet they are still added below so
        // the report always receives these three names.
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
    // Company rows are appended after the customer's in read order; a name added earlier is added
    // again, not replaced.
    while (q.next())
        data.add(core::VariantText(q.value(0)), core::VariantText(q.value(1)));
}

void addLineTotals(DocumentPrintData& data, const QString& table, qlonglong interId) {
    QString totalQty, totalAmount;
    double amount = 0.0;
    QSqlQuery q = platform::Database::instance().query(
        QStringLiteral("SELECT COALESCE(SUM(FQty),0), COALESCE(SUM(FAmount),0) FROM %1 "
                       "WHERE FInterID=?")
            .arg(lineTable(table)),
        {interId});
    if (q.next()) {
        totalQty = core::VariantText(q.value(0)).trimmed();
        totalAmount = core::VariantText(q.value(1)).trimmed();
        // The capitals come from the numeric amount, not from the trimmed text added as the total.
        amount = q.value(1).toDouble();
    }
    data.add(QStringLiteral("总数量"), totalQty);
    data.add(QStringLiteral("总金额"), totalAmount);
    data.add(QStringLiteral("大写"), core::AmountToChineseCapitals(amount));
}

core::PrintQuery documentLinesQuery(const QString& table, qlonglong interId) {
    core::PrintQuery query;
    const QString from = lineTable(table);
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
