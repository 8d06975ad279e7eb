// A saved payment printed through the receipt template into a PDF, read back
// as text.
#include "sales/paymentlookups.h"

#include "core/capitals.h"
#include "core/runreport.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "report/printing.h"
#include "report/workingtemplates.h"
#include "support/pdfprint.h"
#include "support/pdftext.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace sales;

namespace {

// The messages the PDF print scope collected while printing; a clean print leaves none.
QStringList& messages() {
    return testsupport::ScopedPdfPrint::messages();
}

// The bank row of cqprintpara is given the company text, so the PDF shows print parameters as well
// as the payment.
TEST(PaymentReceipt, SavedPaymentPrintsItsFormCompanyAndCapitals) {
    testsupport::ScopedDeliveredDatabase database;
    testsupport::ScopedPdfPrint print{QStringLiteral("receipt.pdf")};
    const QString pdf = print.pdf();
    platform::Database& db = platform::Database::instance();
    db.execute(QStringLiteral("UPDATE cqprintpara SET FValue=? WHERE FName=?"),
               {QStringLiteral("Torvik电缆有限公司"), QStringLiteral("开户银行")});

    PaymentDocument form;
    form.customer = QStringLiteral("西南矿业");
    form.date = QDate(2026, 12, 3);
    form.amount = QStringLiteral("6250.5");
    form.billNo = QStringLiteral("shown");
    form.contractNo = QStringLiteral("HT-9");
    form.outstockNo = QStringLiteral("XS0007");
    form.memo = QStringLiteral("货款");
    form.zhidan = QStringLiteral("张三");
    // Saving replaces the number "shown" with one taken at the save, so it is copied back into the
    // form before printing.
    const PaymentSaveResult r = SavePaymentDocument(form);
    ASSERT_TRUE(r.saved());
    form.billNo = r.billNo;

    // The print data is built from the stored key together with the form, then run through the
    // receipt template into the PDF file.
    const PaymentPrintData data = BuildPaymentPrint(r.interId, form);
    core::RunReport(data.names, data.values, data.query, QStringLiteral("收款单.vlt"), true, true);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    const QString text = testsupport::pdfText(pdf);
    // Every field must appear in the PDF text, the amount as 6250.50, together with the capitals
    // that AmountToChineseCapitals gives for 6250.5.
    for (const QString& e : {QStringLiteral("西南矿业"), r.billNo, QStringLiteral("2026-12-03"),
                             QStringLiteral("HT-9"), QStringLiteral("XS0007"), QStringLiteral("货款"),
                             QStringLiteral("6250.50"), QStringLiteral("张三"),
                             QStringLiteral("Torvik电缆有限公司"),
                             core::AmountToChineseCapitals(6250.5)})
        EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
    // The receipt must fit on exactly one page.
    EXPECT_EQ(testsupport::pdfPageCount(pdf), 1);
}

}  // namespace
