#pragma once
// The look-ups of the payment window: which contract and invoice numbers still
// owe money, the bill numbers of a contract, the payments of a range of days,
// the name lists, and what a printed receipt hands to the report. Each list is
// one statement; the owing test is GetOutstandingAmount's, over every bill and
// payment with that number, whatever its customer.
#include "core/boundsql.h"
#include "core/runreport.h"
#include "sales/documentprint.h"
#include "sales/paymentstore.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace sales {

// Contract numbers on the customer's bills whose outstanding amount is above
// 0; an empty (or blank) number stays as one item. Sorted.
QStringList OwingContractsOfCustomer(const QString& customer);
// The same for invoice numbers (fchepai of the bills, FInvoiceNo of payments).
QStringList OwingInvoicesOfCustomer(const QString& customer);
// Contract numbers on the customer's bills with this invoice number that still owe.
QStringList OwingContractsOfCustomerInvoice(const QString& customer, const QString& invoiceNo);
// Every bill number of the contract, settled or not. Sorted.
QStringList BillNumbersOfContract(const QString& contractNo);

// The payment list: the grid-settings columns of cqsaleshoukuan for the
// payments dated from..to (whole days, both included), by date, then customer.
core::BoundSql PaymentListStatement(const QDate& from, const QDate& to);

// Names used on earlier payments (made by, handled by, salesperson), without
// the empty one.
QStringList PaymentNames(const QString& column);

// The receipt: the names and values the template reads, and the stored row.
using PaymentPrintData = DocumentPrintData;
// `form` is the form as shown (the amount as typed); the capitals come from
// the stored amount of interId.
PaymentPrintData BuildPaymentPrint(const QString& interId, const PaymentDocument& form);

}  // namespace sales
