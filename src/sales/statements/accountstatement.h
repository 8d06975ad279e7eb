#pragma once
// A statement of account as data: for one customer or one contract number and
// a range of whole days, the opening balance "期初" (bills less payments dated
// before the first day, one aggregate query), the bills of the range by date,
// then the payments of the range by date, a running balance down the rows and
// the footer with the two totals and the final balance. No widgets: the
// statement windows, the command-line listing tool and the tests run these.
//
//   sales::StatementInputs in{sales::StatementKind::Customer, QStringLiteral("华东电力"), from, to};
//   sales::StatementResult r = sales::buildStatement(in, core::listing::Formats::fromSysParas());
//   sales::fillStatementGrid(grid, r);     // or core::listing::listingText(r.listing)
//
// Grid columns: 0 row number, 1 TYPE ("1" opening row and bills, "2"
// payments; hidden), 2 ID (FInterID; hidden), 3 日期, 4 单号, 5 发票号,
// 6 出库(送货)金额, 7 收款金额, 8 余额(滚动).
#include "core/boundsql.h"
#include "core/listing/listing.h"

#include <QDate>
#include <QString>

namespace platform {
class GridModel;
}

namespace sales {

enum class StatementKind {
    Customer,  // keyed by the customer name (fcs)
    Contract,  // keyed by the contract number (fcontractno), over every customer
};

struct StatementInputs {
    StatementKind kind = StatementKind::Customer;
    QString key;  // trimmed before use (core::TrimKey); must not be blank
    QDate from;   // first day, included
    QDate to;     // last day, included
};

enum StatementColumn {
    StType = 1,
    StId = 2,
    StDate = 3,
    StBillNo = 4,
    StInvoiceNo = 5,
    StBilled = 6,
    StReceived = 7,
    StBalance = 8,
};

struct StatementResult {
    core::listing::ListingResult listing;  // row 1 the opening row, the footer last
    QList<int> paymentRows;                // grid rows of the payments
    QString openingBalance;                // as row 1 shows it
    QString finalBalance;                  // as the footer shows it
};

// Window captions, key labels and messages of the two kinds.
QString StatementCaption(StatementKind kind);
QString StatementKeyLabel(StatementKind kind);
// The message for a blank key ("必须选择【客户名称】！"), empty when the key is taken.
QString StatementKeyRefusal(StatementKind kind, const QString& key);
// The names offered in the key box: visible customers, or every contract
// number on a bill.
QStringList StatementKeyItems(StatementKind kind);

// The bills (or payments) of the range, one row per document by date: key,
// number, invoice number, date, amount. Dates are compared as text, whole days.
core::BoundSql StatementDocumentsStatement(const StatementInputs& inputs, bool payments);

// Builds the statement. A blank key raises std::invalid_argument with the
// refusal message.
StatementResult buildStatement(const StatementInputs& inputs, const core::listing::Formats& formats);

// The grid before a statement is built: captions, one empty row, an empty footer.
StatementResult emptyStatement();

// The statement into the grid: the listing's rows, the opening row merged
// over columns 3 to 5 and light green, payment rows light grey, "合计" merged
// over columns 3 and 4, sorting off, TYPE and ID hidden.
void fillStatementGrid(platform::GridModel& grid, const StatementResult& result);

// The workbook sheet of an exported statement: the key text as typed + "(" +
// first day + "至" + last day + ")", made valid for a sheet (at most 31
// characters, none of : \ / ? * [ ]). A name that must be shortened keeps the
// beginning of the key and the range (then written without dashes), so the
// sheet still says which statement it holds.
QString StatementSheetName(const QString& keyText, const QDate& from, const QDate& to);

}  // namespace sales
