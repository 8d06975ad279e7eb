/*
 * Implements the settings rules. Decimal counts are converted between SysParas' number patterns
 * and the dialog's one-digit boxes. The option rows are checked and saved, user name and password
 * are changed, and the initialisation commands run. Every parameter write is an UPDATE of
 * pisysparameter keyed by fname, done inside one platform::Transaction. SysParas, the in-memory
 * copy, is changed only after commit, so open windows never see values that were not stored.
 */
#include "core/syssettings.h"

#include "core/datafunctions.h"
#include "core/password.h"
#include "core/salesroutines.h"
#include "core/sysparas.h"
#include "platform/database.h"

#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace core {

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

// Accepts exactly one ASCII digit once blanks are trimmed. For example, " 3 " gives 3, while "10",
// "" and "-1" give nullopt, which SaveSysOptions turns into a refusal.
std::optional<int> decimalsOf(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() != 1 || t[0] < u'0' || t[0] > u'9')
        return std::nullopt;
    return t[0].unicode() - u'0';
}

// For example, a stored "5" for the name/model/spec rule, whose options are "1", "2" and "3",
// gives the fallback.
QString choice(const QString& stored, const QStringList& options, const QString& fallback) {
    return options.contains(stored) ? stored : fallback;
}

// This only updates an existing row. A name with no row in pisysparameter matches nothing, so the
// table stays as it was.
void writeParameter(const QString& name, const QString& value) {
    db().execute(QStringLiteral("UPDATE pisysparameter SET fparameter=? WHERE fname=?"), {value, name});
}

SettingsRefusal refuse(SettingsRefusal::Field field, const QString& message) {
    return {field, message};
}

}  // namespace

int PatternDecimals(const QString& pattern) {
    if (!pattern.startsWith(QLatin1String("0.")))
        return 0;
    // Counts the characters after "0.": "0.000" has size 5, and 5 - 2 gives 3. The cap of 9 keeps
    // the result inside the one digit that decimalsOf accepts.
    return qMin(9, static_cast<int>(pattern.size()) - 2);
}

QString DecimalsPattern(int decimals) {
    // For example, 2 gives "0.00". Negative counts are treated as 0, so for 0..9 this is the
    // inverse of PatternDecimals.
    if (decimals <= 0)
        return QStringLiteral("0");
    return QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
}

SysOptions OptionsFromSysParas(const TSysParas& p) {
    // Starts default-constructed, so each member initializer of SysOptions serves as the fallback
    // passed to choice.
    SysOptions o;
    o.priceDecimals = QString::number(PatternDecimals(p.PriceFormat));
    o.qtyDecimals = QString::number(PatternDecimals(p.QtyFormat));
    o.defaultCustomer = p.DefaultCustomer;
    // Only the exact text "1" turns the option on. Any other stored value, including an empty one,
    // means off.
    o.showCapitals = p.ShowCapitals == QLatin1String("1");
    const QStringList oneTwo{QStringLiteral("1"), QStringLiteral("2")};
    const QStringList oneZero{QStringLiteral("1"), QStringLiteral("0")};
    o.billColumnSource = choice(p.BillColumnSource, oneTwo, o.billColumnSource);
    o.duplicateProductMode = choice(p.DuplicateProductMode, oneTwo, o.duplicateProductMode);
    o.nameModelSpecRule = choice(p.NameModelSpecRule, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                                 o.nameModelSpecRule);
    o.saveSuccessHint = choice(p.SaveSuccessHint, oneZero, o.saveSuccessHint);
    o.quoteAutoPersonalCost = choice(p.QuoteAutoPersonalCost, oneZero, o.quoteAutoPersonalCost);
    o.billAutoPersonalCost = choice(p.BillAutoPersonalCost, oneZero, o.billAutoPersonalCost);
    return o;
}

SettingsRefusal SaveSysOptions(const SysOptions& o) {
    using F = SettingsRefusal::Field;
    // The price box is checked first, so when both boxes are wrong, the refusal names the price
    // box.
    const auto price = decimalsOf(o.priceDecimals);
    if (!price)
        return refuse(F::PriceDecimals, QStringLiteral("单价列的小数位数必须是0到9之间的一位数字。"));
    const auto qty = decimalsOf(o.qtyDecimals);
    if (!qty)
        return refuse(F::QtyDecimals, QStringLiteral("数量列的小数位数必须是0到9之间的一位数字。"));

    // Each name is both the fname of its pisysparameter row and the key sysParaField looks up. The
    // default customer is stored in its TrimKey form.
    const std::vector<std::pair<const char*, QString>> rows{
        {"单价精度", DecimalsPattern(*price)},
        {"数量精度", DecimalsPattern(*qty)},
        {"默认客户", TrimKey(o.defaultCustomer)},
        {"显示大写", o.showCapitals ? QStringLiteral("1") : QStringLiteral("0")},
        {"销售单列取数来自", o.billColumnSource},
        {"产品重复处理方式", o.duplicateProductMode},
        {"名称型号规格", o.nameModelSpecRule},
        {"保存成功是否提示", o.saveSuccessHint},
        {"报价单自动取个人成本价", o.quoteAutoPersonalCost},
        {"送货单自动填写个人成本", o.billAutoPersonalCost},
    };
    platform::Transaction t(db());
    for (const auto& [name, value] : rows)
        writeParameter(QString::fromUtf8(name), value);
    t.commit();
    // Only a committed change reaches the open windows.
    for (const auto& [name, value] : rows)
        if (QString* field = sysParaField(SysParas, QString::fromUtf8(name)))
            *field = value;
    return {};
}

SettingsRefusal ChangeUserAndPassword(const QString& userName, const QString& oldPassword,
                                      const QString& newPassword, const QString& newPasswordAgain) {
    using F = SettingsRefusal::Field;
    // The checks run in this order: user name, then agreement of the new entries, then the old
    // password. The first failure is the one reported.
    const QString user = userName.trimmed();
    if (user.isEmpty())
        return refuse(F::UserName, QStringLiteral("必须输入用户名称。"));
    const QString fresh = newPassword.trimmed();
    if (fresh != newPasswordAgain.trimmed())
        return refuse(F::NewPassword, QStringLiteral("两次输入的密码不相同，请重新输入。"));
    if (!PasswordMatches(oldPassword.trimmed(), SysParas.Password))
        return refuse(F::OldPassword, QStringLiteral("原密码有误，请正确输入原来的密码。"));

    // Only the record built by MakePasswordRecord is stored and copied to SysParas, never the
    // typed text itself.
    const QString record = MakePasswordRecord(fresh);
    platform::Transaction t(db());
    writeParameter(kPasswordRowName, record);
    writeParameter(QStringLiteral("用户名"), user);
    t.commit();
    SysParas.Password = record;
    SysParas.UserName = user;
    return {};
}

void RunInitCommand(InitCommand command) {
    // The switch only picks the DELETE statements. ResetNumbering picks none and instead writes
    // its three counters inside the same transaction below.
    QStringList statements;
    switch (command) {
    case InitCommand::ClearProducts:
        statements = {QStringLiteral("DELETE FROM cqproduct"), QStringLiteral("DELETE FROM cqproductclass")};
        break;
    case InitCommand::ClearCustomers:
        statements = {QStringLiteral("DELETE FROM picuslink")};
        break;
    case InitCommand::ClearContacts:
        statements = {QStringLiteral("DELETE FROM piperlink")};
        break;
    case InitCommand::ClearBills:
        statements = {QStringLiteral("DELETE FROM cqsalebill")};
        break;
    case InitCommand::ResetNumbering:
        break;
    case InitCommand::ClearMaterials:
        statements = {QStringLiteral("DELETE FROM cqmaterial"), QStringLiteral("DELETE FROM cqConsume")};
        break;
    case InitCommand::ClearQuotes:
        statements = {QStringLiteral("DELETE FROM cqsalequote")};
        break;
    case InitCommand::ClearPayments:
        statements = {QStringLiteral("DELETE FROM cqsaleshoukuan")};
        break;
    }
    platform::Transaction t(db());
    for (const QString& sql : statements)
        db().execute(sql);
    if (command == InitCommand::ResetNumbering) {
        for (const char* counter : {"单据编号", "单据编号(报价)", "单据编号(收款)"})
            writeParameter(QString::fromUtf8(counter), QStringLiteral("0"));
    }
    // Quote lines would otherwise look delivered by bills that are gone.
    if (command == InitCommand::ClearBills)
        SyncQuoteOutQty();
    t.commit();
}

}  // namespace core
