#pragma once
// The system parameters read by every window, filled once at start-up from
// pisysparameter and fixed texts.
#include <QString>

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
