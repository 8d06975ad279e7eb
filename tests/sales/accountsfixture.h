#pragma once
// A small database of bills, quotes and payments for the document search and
// the statements, worked out by hand (see accountsfixture.cpp for the rows).
#include "support/testdb.h"

#include <QString>
#include <QVariant>

namespace testsupport {

// Inserts document rows directly, as a saved document stores them.
void insertBillLine(qlonglong key, int entry, const QString& number, const QString& date, const QString& customer,
                    const QString& contract, const QString& invoice, double qty, double amount,
                    qlonglong quoteKey = 0, int quoteEntry = 0);
void insertQuoteLine(qlonglong key, int entry, const QString& number, const QString& date, const QString& customer,
                     const QString& contract, double qty, double amount);
void insertPayment(qlonglong key, const QString& number, const QString& date, const QString& customer,
                   const QString& contract, const QString& invoice, double amount);

// The delivered database with the documents below.
//
// Customer "华东电力" (contract HT-01 unless said):
//   bill 1 "XS0001" 2024-02-29 18:30:00, lines 80 + 50 (before the range)
//   payment 1 "SK0001" 2024-02-15, 30 (before the range)
//   bill 2 "XS0002" 2024-03-01, three lines 20 + 20 + 10, qty 1 + 2 + 3, invoice FP-2
//   payment 2 "SK0002" 2024-03-05, 70, contract HT-02, invoice FP-2
//   bill 3 "XS0003" 2024-03-31 23:59:59, 30, contract HT-02
//   bill 4 "XS0004" 2024-04-01, 999 (after the range)
// Customer "华东电力公司" (not "华东电力"): bill 5 "XS0005" 2024-03-10, 40, contract HT-01
// Customer "O'Brien 100%_Co\" (overpaid): bill 6 "XS0006" 2024-03-02, 200, contract HT-01;
//   payment 3 "SK0003" 2024-03-03, 500, contract HT-01, invoice FP-9
// Quotes: quote 10 "BJ0010" 2024-03-01 "华东电力", lines qty 100 (amount 1000) and 50 (500);
//   quote 11 "BJ0011" 2024-03-20 "O'Brien 100%_Co\", one line qty 5 (amount 55).
// Bill 7 "XS0007" 2024-03-02 "华东电力公司" delivers quote 10 line 1 with 30 and line 2 with 5;
// bill 8 "XS0008" 2024-03-03 "华东电力公司" delivers quote 10 line 1 with 20. Both contract HT-03.
// Quote 10's FOutQty are then 50 and 5.
class AccountsDatabase : public ScopedDeliveredDatabase {
public:
    AccountsDatabase();
};

inline const QString kObrien = QStringLiteral("O'Brien 100%_Co\\");

}  // namespace testsupport
