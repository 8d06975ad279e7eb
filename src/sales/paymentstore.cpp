/*
 * Converts between the payment form and one row of cqsaleshoukuan. SavePaymentDocument runs
 * CheckPayment, parses the amount with PaymentAmount, then, inside one transaction, lets the
 * shared DocumentStore claim a key and number and inserts the row. LoadPaymentDocument reads the
 * columns back by position, and DeletePaymentDocument removes the row by key. Each keyed statement
 * binds the trimmed id converted with toLongLong.
 */
#include "sales/paymentstore.h"

#include "core/datafunctions.h"
#include "platform/database.h"
#include "platform/numfmt.h"

#include <QSqlQuery>

namespace sales {

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

const DocumentStore& store() {
    // Built once on the first call and shared by every later save.
    static const DocumentStore s(paymentKind());
    return s;
}

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

}  // namespace

std::optional<double> PaymentAmount(const QString& typed) {
    std::optional<double> v = platform::ParseNumber(typed.trimmed());
    if (v && *v == 0.0)
        v = 0.0;  // "-0" is stored as 0, never shown as "-0.00"
    return v;
}

DocumentRefusal CheckPayment(const PaymentDocument& doc) {
    using Field = DocumentRefusal::Field;
    // Checks run in order and the first failure is returned, so a form lacking both customer and
    // number reports only the customer.
    if (core::TrimKey(doc.customer).isEmpty())
        return refuseSave(Field::Customer, kCustomerRequired);
    if (core::TrimKey(doc.billNo).isEmpty())
        return refuseSave(Field::BillNo, kPaymentNumberRequired);
    // The empty test comes before the parse, so a missing amount and an unreadable one get
    // different messages.
    if (doc.amount.trimmed().isEmpty())
        return refuseSave(Field::Other, kPaymentAmountRequired);
    if (!PaymentAmount(doc.amount))
        return refuseSave(Field::Other, kPaymentAmountInvalid);
    return {};
}

PaymentSaveResult SavePaymentDocument(const PaymentDocument& doc) {
    PaymentSaveResult out;
    out.refusal = CheckPayment(doc);
    if (out.refusal)
        return out;
    // CheckPayment has already refused an amount that does not parse, so the optional holds a
    // value here.
    const double amount = *PaymentAmount(doc.amount);

    platform::Transaction t(db());
    // The key and number written come from the store's claim, not from the form, and they are what
    // the result reports.
    const DocumentStore::Place place = store().claim(doc.currentId, doc.billNo, false);
    // The commission columns (FTiChengPerent, FTiCheng) stay unwritten.
    store().insertRow(
        {QStringLiteral("finterid"), QStringLiteral("fdate"), QStringLiteral("fbillno"),
         QStringLiteral("foutstockno"), QStringLiteral("fcs"), QStringLiteral("FInvoiceNo"),
         QStringLiteral("fcontractno"), QStringLiteral("fzhidan"), QStringLiteral("fjingshou"),
         QStringLiteral("fyewuyuan"), QStringLiteral("fmemo"), QStringLiteral("famount")},
        {place.interId.toLongLong(), doc.date.toString(kDateFormat), place.billNo,
         core::TrimKey(doc.outstockNo), core::TrimKey(doc.customer), core::TrimKey(doc.invoiceNo),
         core::TrimKey(doc.contractNo), core::TrimKey(doc.zhidan), core::TrimKey(doc.jingshou),
         core::TrimKey(doc.yewuyuan), core::TrimKey(doc.memo), amount});
    // Commit is reached only when claim and insert return without throwing.
    t.commit();
    out.interId = place.interId;
    out.billNo = place.billNo;
    return out;
}

std::optional<PaymentDocument> LoadPaymentDocument(const QString& interId) {
    QSqlQuery q = db().query(
        QStringLiteral("SELECT fcs, fbillno, famount, fdate, fcontractno, FInvoiceNo, foutstockno, "
                       "fmemo, fyewuyuan, fzhidan, fjingshou FROM cqsaleshoukuan WHERE finterid=? "
                       "LIMIT 1"),
        {interId.trimmed().toLongLong()});
    if (!q.next())
        return std::nullopt;
    // The indexes follow the SELECT list, so any change to its order needs the same change here.
    auto text = [&](int i) { return core::VariantText(q.value(i)); };
    PaymentDocument d;
    // The id is the one passed in, trimmed; it is not read from the row.
    d.currentId = interId.trimmed();
    d.customer = text(0);
    d.billNo = text(1);
    d.amount = text(2);
    // A stored time of day is not part of the date.
    d.date = QDate::fromString(text(3).left(10), kDateFormat);
    d.contractNo = text(4);
    d.invoiceNo = text(5);
    d.outstockNo = text(6);
    d.memo = text(7);
    d.yewuyuan = text(8);
    d.zhidan = text(9);
    d.jingshou = text(10);
    return d;
}

bool DeletePaymentDocument(const QString& interId) {
    // Success means the statement affected at least one row; a non-numeric id becomes key 0.
    return db().execute(QStringLiteral("DELETE FROM cqsaleshoukuan WHERE finterid=?"),
                        {interId.trimmed().toLongLong()}) > 0;
}

}  // namespace sales
