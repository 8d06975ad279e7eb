#pragma once
// The system parameters read by every window, filled once at start-up from
// pisysparameter and fixed texts (core::LoadSysParas).
#include <QString>

namespace platform {
class Database;
}

struct TSysParas {
    QString UserName;
    QString WindowTitle;
    QString ProductName;
    QString EnglishName;
    QString Version;
    QString AppPath;  // program folder with a trailing "/"
    QString Password;
    QString QtyFormat;
    QString PriceFormat;
    QString AmountFormat;
    QString BillPrefix;
    QString QuotePrefix;
    QString ReceiptPrefix;
    QString DefaultStandardId;
    QString DefaultStandardName;
    QString DefaultUnitName;
    QString DefaultCustomer;
    QString ShowCapitals;
    QString BillColumnSource;
    QString DuplicateProductMode;
    QString NameModelSpecRule;
    QString AutoSaveOnPrint;
    QString SaveSuccessHint;
    QString BillAutoPersonalCost;
    QString QuoteAutoPersonalCost;
};

extern TSysParas SysParas;

namespace core {

// Empties SysParas and fills it: visible parameter rows in findex order (the
// later of two rows with one name wins; a missing or hidden row leaves its
// field empty), the fixed texts, AppPath, the default standard and unit.
void LoadSysParas(platform::Database& db);
void LoadSysParas();  // from Database::instance()

// The field of `paras` that the parameter row `name` fills (exact name), or
// nullptr for a name that fills none; the settings dialog copies through it.
QString* sysParaField(TSysParas& paras, const QString& name);

}  // namespace core
