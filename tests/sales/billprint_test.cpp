// A saved bill printed through the shipped bill template into a PDF file.
#include "sales/billprint.h"
#include "sales/billstore.h"

#include "core/capitals.h"
#include "core/runreport.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "report/printing.h"
#include "report/reportruntime.h"
#include "report/workingtemplates.h"
#include "support/pdfprint.h"
#include "support/pdftext.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace sales;

namespace {

QStringList& messages() {
    return testsupport::ScopedPdfPrint::messages();
}

TEST(BillPrint, SavedBillPrintsHeaderLinesTotalsAndCompanyRowsIntoPdf) {
    testsupport::ScopedDeliveredDatabase database;
    // The PDF path is taken from the print scope before anything is printed, so the file checked
    // afterwards is the one this run wrote.
    testsupport::ScopedPdfPrint print{QStringLiteral("bill.pdf")};
    const QString pdf = print.pdf();
    // The company name is written into the print parameters before the bill is built, so the
    // template's company rows have a known text to print.
    platform::Database::instance().execute(
        QStringLiteral("UPDATE cqprintpara SET FValue=? WHERE FName=?"),
        {QStringLiteral("Torvik电缆有限公司"), QStringLiteral("公司名称")});

    BillDocument doc;
    doc.header.customer = QStringLiteral("华东电力工程有限公司");
    doc.header.contractNo = QStringLiteral("HT-2026-118");
    doc.header.billNo = NextBillNumber();
    doc.header.date = QDate(2026, 12, 3);
    doc.header.address = QStringLiteral("南京路1号");
    doc.header.chepai = QStringLiteral("FP-0042");
    BillLine a;
    a[BcName] = QStringLiteral("交联电力电缆");
    a[BcModel] = QStringLiteral("YJV22");
    a[BcSpec] = QStringLiteral("3*95+1*50");
    a[BcQty] = QStringLiteral("1200");
    a[BcUnit] = QStringLiteral("米");
    a[BcPrice] = QStringLiteral("186.50");
    a[BcAmount] = QStringLiteral("223800.00");
    BillLine b = a;
    b[BcName] = QStringLiteral("控制电缆");
    b[BcModel] = QStringLiteral("KVVP");
    b[BcSpec] = QStringLiteral("4*1.5");
    b[BcQty] = QStringLiteral("800");
    b[BcPrice] = QStringLiteral("6.20");
    b[BcAmount] = QStringLiteral("4960.00");
    doc.lines = {a, b};
    // Rule "1" with false saves the bill without letting a zero personal cost take the price; the
    // number actually stored comes back in r.billNo, which the header then takes over for the
    // print.
    const BillSaveResult r = SaveBillDocument(doc, QStringLiteral("1"), false);
    ASSERT_TRUE(r.saved());
    doc.header.billNo = r.billNo;

    const DocumentPrintData data = BuildBillPrint(r.interId, doc.header);
    // Any message raised while the report runs lands in messages(), so an empty list means the
    // template printed without complaint.
    core::RunReport(data.names, data.values, data.query, billKind().templateName, true, true);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = testsupport::pdfText(pdf);
    // The total is the sum of the two line amounts: 223800.00 + 4960.00 = 228760.00, and its
    // Chinese capitals must appear as well.
    for (const QString& expected :
         {QStringLiteral("华东电力工程有限公司"), QStringLiteral("交联电力电缆"),
          QStringLiteral("控制电缆"), QStringLiteral("3*95+1*50"), QStringLiteral("228760.00"),
          core::AmountToChineseCapitals(228760), QStringLiteral("FP-0042"), r.billNo})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // Two lines plus header and totals fit on one page.
    EXPECT_EQ(testsupport::pdfPageCount(pdf), 1);
}

}  // namespace
