#pragma once
// Reading, checking, writing and deleting one payment (one row of
// cqsaleshoukuan). A payment names its customer, contract, invoice and
// delivery bill by text only; what they still owe is summed on demand
// (paymentlookups.h).
#include "sales/documentstore.h"

#include <QDate>
#include <QString>

#include <optional>

namespace sales {

inline const QString kPaymentNumberRequired = QStringLiteral("必须输入【收款单号】！");
inline const QString kPaymentAmountRequired = QStringLiteral("必须输入【收款金额】！");
inline const QString kPaymentAmountInvalid = QStringLiteral("【收款金额】输入有误！");

// The form as the window holds it (texts as typed; the save trims them).
struct PaymentDocument {
    QString currentId = QStringLiteral("0");  // "0": not stored yet
    QString customer;    // fcs
    QDate date;          // fdate
    QString amount;      // famount, the typed text
    QString billNo;      // fbillno
    QString invoiceNo;   // FInvoiceNo
    QString contractNo;  // fcontractno
    QString outstockNo;  // foutstockno
    QString memo;        // fmemo
    QString zhidan;      // fzhidan
    QString jingshou;    // fjingshou
    QString yewuyuan;    // fyewuyuan
};

// The amount field as a number: finite, C locale; -0 reads as 0.
std::optional<double> PaymentAmount(const QString& typed);

// The checks of a save, in their order: customer, number, amount given,
// amount a number. Field::Other stands for the amount.
DocumentRefusal CheckPayment(const PaymentDocument& doc);

using PaymentSaveResult = DocumentSaveResult;

// Checks and writes the payment in one transaction: a stored payment's row
// is replaced under its key and number; a new one takes the number computed
// now (no duplicate test: two payments may share a number), a key above every
// payment key, and the counter advances by one. The commission columns are
// not written. A database error throws and leaves the database as it was.
PaymentSaveResult SavePaymentDocument(const PaymentDocument& doc);

// The stored payment; the amount as the database gives it (15 significant
// digits). No row: nullopt.
std::optional<PaymentDocument> LoadPaymentDocument(const QString& interId);

// Removes the stored payment (for the document search); false when there was none.
bool DeletePaymentDocument(const QString& interId);

}  // namespace sales
