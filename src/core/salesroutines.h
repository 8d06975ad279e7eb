#pragma once
// Sales arithmetic shared by the document, statement and statistics windows.
// Balances are never stored; they are summed from the document rows.
#include <QList>
#include <QString>

namespace core {

// Modes of the balance routines: which bill / payment columns the key matches.
enum BalanceMode {
    ByCustomer = 1,  // fcs / fcs
    ByContract = 2,  // fcontractno / fcontractno
    ByInvoice = 3,   // fchepai / FInvoiceNo
};

// Structure cost of the product with this model and specification (trimmed):
// sum of material price x consumption / 1000, formatted with PriceFormat;
// empty when no product matches. When several products share model and
// specification, the one with the lowest FModelID counts. A consumption row
// whose material no longer exists counts 0.
QString GetProductMaterialCost(const QString& model, const QString& specification);

// "name:price,name:price" of the same product's materials in line order;
// empty when no product matches or it has no (existing) materials.
QString GetProductMaterialList(const QString& model, const QString& specification);

// Bills minus payments matching the key, formatted with AmountFormat;
// "0" for an empty key or an unknown mode.
QString GetOutstandingAmount(const QString& key, int mode);
// Payments matching the key, formatted with AmountFormat; "0" as above.
QString GetReceivedAmount(const QString& key, int mode);

// Bills minus payments dated before the day (documents of that day excluded);
// dateText is "yyyy-MM-dd" (an invalid date raises an error).
QString GetCustomerBalanceBefore(const QString& customer, const QString& dateText);
QString GetContractBalanceBefore(const QString& contractNo, const QString& dateText);

// FOutQty of every quote line := summed fqty of the bill lines pointing to it,
// 0 where none does. One transaction. Reads every bill line: for the upgrade
// or a repair; saves and deletes use the scoped form below.
void SyncQuoteOutQty();

// The same for the lines of these quotes only (keys as FInterID, repeats
// allowed), at a cost independent of the database's size. A bill save or
// delete passes QuotesLinkedFromBill before the change plus after it; a quote
// save passes its own key.
void SyncQuoteOutQtyFor(const QList<qlonglong>& quoteInterIds);

// Keys of the quotes whose lines this bill's lines deliver (distinct).
QList<qlonglong> QuotesLinkedFromBill(qlonglong billInterId);

// FGRCB of every linked bill line := FGRCB of its quote line (0 when that is
// empty); lines whose quote line no longer exists keep their value; then any
// empty FGRCB becomes 0. One transaction.
void SyncBillPersonalCost();

// The same for the bill lines that deliver lines of these quotes only; empty
// FGRCB of other bill lines are left as they are.
void SyncBillPersonalCostFor(const QList<qlonglong>& quoteInterIds);

// Prefix of the counter + (stored counter + 1), zero-padded to `width`
// digits, a longer number not cut: "单据编号" 41 -> "XS0042". Empty for a
// counter name other than "单据编号", "单据编号(报价)", "单据编号(收款)".
// A number that a stored document of the counter's kind (bill, quote,
// payment) already carries is skipped, and then the counter is moved up to
// the last skipped one. A missing row or a value that is not a whole number
// raises an error.
QString GetNextDocumentNo(const QString& counterName, int width = 4);

}  // namespace core
