#pragma once
// Reading, checking, writing and deleting one sale bill (the rows of one
// FInterID in cqsalebill). A save or delete keeps the delivered quantities
// of the quote lines the bill links, before and after, in the same
// transaction.
#include "sales/billline.h"
#include "sales/documentstore.h"

#include <QDate>
#include <QString>

namespace sales {

// The header as the window holds it (texts as typed; the save trims them).
struct BillHeader {
    QString customer;    // fcs
    QString contractNo;  // fcontractno
    QString invoice;     // finvoice: "出货已开票", "已出货没开票" or empty
    QString billNo;      // fbillno
    QDate date;          // FDate
    QString address;     // faddress
    QString chepai;      // fchepai, labelled 发票号
    QString memo;        // fmemo
    QString zhidan;      // fzhidan
    QString jingshou;    // fjingshou
    QString yewuyuan;    // fyewuyuan
};

using BillDocument = LineDocument<BillHeader, BillLine>;

inline const QStringList kInvoiceStates = {QStringLiteral("出货已开票"),
                                           QStringLiteral("已出货没开票")};

// The number a new bill gets when saved now (not reserved).
QString NextBillNumber();

// The checks of a save, in their order: customer, number, number used by
// another bill, at least one product line by the name/model/specification
// rule, and every number cell of a product line a number.
DocumentRefusal CheckBill(const BillDocument& doc, const QString& nameModelSpecRule);

using BillSaveResult = LineSaveResult<BillLine>;

// Checks and writes the bill in one transaction: a stored bill's rows are
// replaced under its key and number; a new bill gets its number now (the
// counter advances by one) and the next key. Empty number cells are stored
// as 0; with autoPersonalCost a personal cost of "0" takes the price. The
// quote lines linked before and after get their delivered quantities. A
// database error throws (platform::SqlError) and leaves everything as it
// was; the document passed in is never changed.
BillSaveResult SaveBillDocument(const BillDocument& doc, const QString& nameModelSpecRule,
                                bool autoPersonalCost);

// Deletes the bill and gives the quote lines it delivered their quantities
// back, in one transaction (the document search deletes through this).
void DeleteBillDocument(const QString& interId);

// The stored bill with this key, cells formatted for the grid (QtyFormat,
// PriceFormat, "0.00"; zeros shown formatted). No rows: an empty document.
BillDocument LoadBillDocument(const QString& interId, const BillSettings& settings);

}  // namespace sales
