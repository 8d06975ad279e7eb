/*
 * Loads the global parameter struct. A table maps each parameter row name to a member pointer of
 * TSysParas, and the visible rows are copied through it into a fresh struct. The fixed texts, the
 * default standard and the default unit are then added, and the whole struct replaces SysParas in
 * one assignment at the end.
 */
#include "core/sysparas.h"

#include <QSqlQuery>

#include "platform/database.h"
#include "platform/paths.h"

TSysParas SysParas;

namespace core {

// Linear search over the sixteen entries with an exact, case-sensitive comparison; a name not in
// the table gives nullptr and its row is ignored.
QString* sysParaField(TSysParas& p, const QString& name) {
    struct Entry {
        const char* name;
        QString TSysParas::*field;
    };
    static const Entry kRows[] = {
        {"用户名", &TSysParas::UserName},
        {"密码", &TSysParas::Password},
        {"数量精度", &TSysParas::QtyFormat},
        {"单价精度", &TSysParas::PriceFormat},
        {"单据前缀", &TSysParas::BillPrefix},
        {"单据前缀(报价)", &TSysParas::QuotePrefix},
        {"单据前缀(收款)", &TSysParas::ReceiptPrefix},
        {"默认客户", &TSysParas::DefaultCustomer},
        {"显示大写", &TSysParas::ShowCapitals},
        {"销售单列取数来自", &TSysParas::BillColumnSource},
        {"产品重复处理方式", &TSysParas::DuplicateProductMode},
        {"名称型号规格", &TSysParas::NameModelSpecRule},
        {"打印时自动保存", &TSysParas::AutoSaveOnPrint},
        {"保存成功是否提示", &TSysParas::SaveSuccessHint},
        {"送货单自动填写个人成本", &TSysParas::BillAutoPersonalCost},
        {"报价单自动取个人成本价", &TSysParas::QuoteAutoPersonalCost},
    };
    for (const Entry& e : kRows)
        if (name == QString::fromUtf8(e.name))
            return &(p.*e.field);
    return nullptr;
}

void LoadSysParas(platform::Database& db) {
    // Filling a fresh local struct means a field whose row is missing ends up empty rather than
    // keeping an earlier value; SysParas changes only at the final assignment.
    TSysParas p;
    p.AppPath = platform::appPath();

    QSqlQuery q = db.query(QStringLiteral(
        "SELECT fname, fparameter FROM pisysparameter WHERE fhide=0 ORDER BY findex ASC, rowid ASC"));
    while (q.next())
        if (QString* field = sysParaField(p, q.value(0).toString()))
            *field = q.value(1).toString();

    p.AmountFormat = QStringLiteral("0.00");
    p.WindowTitle = QStringLiteral("Torvik软件 - 电缆Veltrano(销售版)");
    p.ProductName = QStringLiteral("Torvik电缆Veltrano(销售版)");
    p.EnglishName = QStringLiteral("TORVIK SALE BUSINESS");
    p.Version = QStringLiteral("TQS V2.0");

    QSqlQuery s = db.query(
        QStringLiteral("SELECT FItemID, FName FROM cqstandard WHERE fhide=0 AND FDefault=1 LIMIT 1"));
    // Without a default standard row, both standard fields stay empty.
    if (s.next()) {
        p.DefaultStandardId = s.value(0).toString();
        p.DefaultStandardName = s.value(1).toString();
    }
    p.DefaultUnitName =
        db.scalar(QStringLiteral("SELECT FName FROM cqunit WHERE FDefault=1 LIMIT 1")).toString();

    SysParas = p;
}

void LoadSysParas() {
    LoadSysParas(platform::Database::instance());
}

}  // namespace core
