#pragma once
// The rules behind the settings dialog, without windows: the options of
// pisysparameter (read from and copied into SysParas), the change of user
// name and password, and the initialisation commands that empty tables or
// restart the document numbering. Every write runs in one transaction.
#include <QString>

struct TSysParas;

namespace core {

// The options as the dialog edits them. Choice values are the stored texts
// ("1"/"2", "1"/"2"/"3", "1"/"0"); the decimals are the boxes' texts.
struct SysOptions {
    QString priceDecimals;
    QString qtyDecimals;
    QString defaultCustomer;
    bool showCapitals = false;
    QString billColumnSource = QStringLiteral("1");      // 产品库 / 销售单: "1" / "2"
    QString duplicateProductMode = QStringLiteral("1");  // 不允许重复 / 提示,但允许重复: "1" / "2"
    QString nameModelSpecRule = QStringLiteral("1");     // "1" / "2" / "3"
    QString saveSuccessHint = QStringLiteral("1");       // 提示 / 不提示: "1" / "0"
    QString billAutoPersonalCost = QStringLiteral("1");  // 是 / 否: "1" / "0"
    QString quoteAutoPersonalCost = QStringLiteral("1"); // 是 / 否: "1" / "0"
};

// The number of decimals a pattern shows: "0" -> 0, "0.000" -> 3 (the places
// after "0."), capped at 9; any other pattern shows 0.
int PatternDecimals(const QString& pattern);
// "0." followed by n zeros, "0" for 0.
QString DecimalsPattern(int decimals);

// The options as SysParas holds them; a choice whose stored value is none of
// its options keeps its default.
SysOptions OptionsFromSysParas(const TSysParas& paras);

// A refused input: the message to show and the box it concerns.
struct SettingsRefusal {
    enum class Field { None, PriceDecimals, QtyDecimals, UserName, NewPassword, OldPassword };
    Field field = Field::None;
    QString message;
    explicit operator bool() const { return field != Field::None; }
};

// Checks the decimals (one digit 0..9 each), then writes all ten option rows
// in one transaction and copies them into SysParas. A refusal writes nothing.
SettingsRefusal SaveSysOptions(const SysOptions& options);

// Changes user name and password (blanks at both ends removed from every
// entry): the user name must not be empty, the two new entries must agree,
// the old entry must match SysParas.Password (salted or a legacy digest).
// Then the salted record of the new password and the user name are written
// together and copied into SysParas.
SettingsRefusal ChangeUserAndPassword(const QString& userName, const QString& oldPassword,
                                      const QString& newPassword, const QString& newPasswordAgain);

// The initialisation commands of the dialog, each one transaction.
enum class InitCommand {
    ClearProducts,      // products and product classes
    ClearCustomers,     // customers with their classes
    ClearContacts,      // contacts with their classes
    ClearBills,         // bills; the quote lines' delivered quantities follow
    ResetNumbering,     // the three document counters back to 0
    ClearMaterials,     // materials with their prices and every consumption row
    ClearQuotes,
    ClearPayments,
};
void RunInitCommand(InitCommand command);

}  // namespace core
