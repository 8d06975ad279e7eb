// A saved quote printed through RunReport into a PDF, read back as text.
#include "sales/quoteprint.h"
#include "sales/quotestore.h"

#include "core/capitals.h"
#include "core/runreport.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "report/preview.h"
#include "report/printing.h"
#include "report/reportcontrol.h"
#include "report/reportruntime.h"
#include "report/workingtemplates.h"
#include "support/pdftext.h"
#include "support/pdfprint.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace sales;
using testsupport::pdfPageCount;
using testsupport::pdfText;

namespace {

using testsupport::ScopedPdfPrint;

// ScopedPdfPrint collects the messages shown during a run; a clean print is expected to leave the
// list empty.
QStringList& messages() {
    return ScopedPdfPrint::messages();
}

// The unit is fixed and the amount is passed in rather than computed, so the totals expected by
// the tests come straight from these figures.
QuoteLine line(const QString& name, const QString& model, const QString& specification,
               const QString& qty, const QString& price, const QString& amount) {
    QuoteLine l;
    l[QcName] = name;
    l[QcModel] = model;
    l[QcSpec] = specification;
    l[QcQty] = qty;
    l[QcUnit] = QStringLiteral("米");
    l[QcPrice] = price;
    l[QcAmount] = amount;
    return l;
}

// pdf is initialised from print, which works because members are constructed in declaration order
// and print is declared first.
class QuotePrint : public ::testing::Test {
protected:
    testsupport::ScopedDeliveredDatabase database;
    ScopedPdfPrint print{QStringLiteral("quote.pdf")};
    const QString pdf = print.pdf();

    // A known value is written to the company-name print parameter, so the template's print
    // variable has text to find in the PDF.
    void SetUp() override {
        platform::Database::instance().execute(
            QStringLiteral("UPDATE cqprintpara SET FValue=? WHERE FName=?"),
            {QStringLiteral("Torvik电缆有限公司"), QStringLiteral("公司名称")});
    }
    // The preview hook is cleared even when a test fails before its own reset. Otherwise a later
    // test could run a lambda whose captured locals are gone.
    void TearDown() override { report::SetPreviewTestHook({}); }

    // Saves a quote of lineCount lines: two fixed lines worth 223800 + 4960 = 228760, plus
    // lineCount - 2 filler lines of 100 each. It returns the stored key and keeps the header.
    QString saveQuote(int lineCount) {
        QuoteDocument doc;
        doc.header.customer = QStringLiteral("华东电力工程有限公司");
        doc.header.contractNo = QStringLiteral("HT-2026-118");
        doc.header.billNo = NextQuoteNumber();
        doc.header.date = QDate(2026, 12, 1);
        doc.header.validDate = QDate(2026, 12, 31);
        doc.header.memo = QStringLiteral("O'Brien 的备注");
        doc.lines.push_back(line(QStringLiteral("交联电力电缆"), QStringLiteral("YJV22"),
                                 QStringLiteral("3*95+1*50"), QStringLiteral("1200"), QStringLiteral("186.5"),
                                 QStringLiteral("223800")));
        doc.lines.push_back(line(QStringLiteral("控制电缆"), QStringLiteral("KVVP"), QStringLiteral("4*1.5"),
                                 QStringLiteral("800"), QStringLiteral("6.2"), QStringLiteral("4960")));
        // The loop starts at 2, so any lineCount of 2 or less still gives just the two fixed
        // lines.
        for (int i = 2; i < lineCount; ++i)
            doc.lines.push_back(line(QStringLiteral("布电线%1").arg(i), QStringLiteral("BV"),
                                     QStringLiteral("2.5"), QStringLiteral("100"), QStringLiteral("1"),
                                     QStringLiteral("100")));
        const QuoteSaveResult r = SaveQuoteDocument(doc, QStringLiteral("1"));
        EXPECT_TRUE(r.saved()) << r.refusal.message.toStdString();
        // The header keeps doc's fields but takes the bill number from the save result, since that
        // is the number actually stored.
        header = doc.header;
        header.billNo = r.billNo;
        return r.interId;
    }
    QuoteHeader header;
};

// Two lines fit on one page. The total must appear as 228760.00 and in capitals, together with the
// page marker for page 1 of 1.
TEST_F(QuotePrint, SavedQuotePrintsCustomerLinesTotalAndCapitalsIntoPdf) {
    const QString id = saveQuote(2);
    const QuotePrintData data = BuildQuotePrint(id, header);
    // Every PDF test passes true as the first flag; the preview test passes false and, as it
    // checks, gets no file.
    core::RunReport(data.names, data.values, data.query, kQuoteTemplate, true, true);

    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("华东电力工程有限公司"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("交联电力电缆")));
    EXPECT_TRUE(text.contains(QStringLiteral("3*95+1*50")));
    EXPECT_TRUE(text.contains(QStringLiteral("控制电缆")));
    EXPECT_TRUE(text.contains(QStringLiteral("228760.00")));
    EXPECT_TRUE(text.contains(core::AmountToChineseCapitals(228760)));
    EXPECT_TRUE(text.contains(QStringLiteral("Torvik电缆有限公司")));  // a print variable
    EXPECT_TRUE(text.contains(header.billNo));
    EXPECT_TRUE(text.contains(QStringLiteral("第 1/1 页")));
    EXPECT_EQ(pdfPageCount(pdf), 1);
    // The working copy was made from the shipped template; the page files are gone.
    EXPECT_TRUE(QFile::exists(QDir(print.dataFolder()).filePath(kQuoteTemplate)));
}

// The rows of the document last printed stay in the data module's print
// query, which a runtime's SetData lines reach by path.
TEST_F(QuotePrint, SetDataLinesFindTheRowsOfTheDocumentLastPrinted) {
    const QString id = saveQuote(2);
    const QuotePrintData data = BuildQuotePrint(id, header);
    core::RunReport(data.names, data.values, data.query, kQuoteTemplate, true, true);
    ASSERT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();

    // The two paths differ only in letter case, so finding the data module's query by path ignores
    // case.
    for (const QString& path : {QStringLiteral("frmData.QPRINT"), QStringLiteral("FRMDATA.qprint")}) {
        SCOPED_TRACE(path.toStdString());
        report::TReportRunTime rt;
        // SetSetData binds the name qx to the query at the path. FindDataset is then asked for QX,
        // so dataset names also match regardless of case.
        rt.SetSetData({QStringLiteral("SETDATASET(qx,%1)").arg(path)});
        report::Dataset* rows = rt.FindDataset(QStringLiteral("QX"));
        ASSERT_NE(rows, nullptr);
        // Two records show the query still holds the rows of the quote printed above after
        // RunReport has returned.
        ASSERT_EQ(rows->recordCount(), 2);
        rows->first();
        EXPECT_EQ(rows->value(rows->fieldByName(QStringLiteral("产品名称"))).toString(),
                  QStringLiteral("交联电力电缆"));
    }
    // A path naming another query gives no dataset at all: FindDataset returns null, not an empty
    // dataset.
    report::TReportRunTime none;
    none.SetSetData({QStringLiteral("SETDATASET(qx,frmData.Q1)")});
    EXPECT_EQ(none.FindDataset(QStringLiteral("QX")), nullptr);
}

// With 70 lines the report breaks across pages. Every page carries the subtotal label, the marker
// shows the last page over the count, and the grand total occurs exactly twice in all the text.
TEST_F(QuotePrint, LongQuoteRunsOverPagesWithSubtotalsAndOneGrandTotal) {
    const QString id = saveQuote(70);
    const QuotePrintData data = BuildQuotePrint(id, header);
    core::RunReport(data.names, data.values, data.query, kQuoteTemplate, true, true);

    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    const int pages = pdfPageCount(pdf);
    // The checks below divide work by page count, so they stop here if no page break happened.
    ASSERT_GE(pages, 2);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("布电线69")));
    EXPECT_TRUE(text.contains(QStringLiteral("第 %1/%1 页").arg(pages)));
    EXPECT_EQ(text.count(QStringLiteral("本页小计")), pages);
    // 228760 + 68 lines of 100.
    EXPECT_EQ(text.count(QStringLiteral("235560.00")), 2);  // total line and the figure beside the capitals
    EXPECT_TRUE(text.contains(core::AmountToChineseCapitals(235560)));
}

// The preview pages through the saved quote; while it is open a second
// report request does nothing.
TEST_F(QuotePrint, PreviewShowsTheQuotePageByPageAndRefusesASecondReport) {
    const QString id = saveQuote(70);
    const QuotePrintData data = BuildQuotePrint(id, header);
    int previews = 0;
    QStringList pageTexts;
    QList<int> lineCounts;
    // The hook runs while the preview is open. RunReport is called again inside it and must return
    // without opening a second preview, which previews == 1 confirms after the outer call.
    report::SetPreviewTestHook([&](report::TPreviewForm& form) {
        ++previews;
        EXPECT_TRUE(core::ReportRunning());
        core::RunReport(data.names, data.values, data.query, kQuoteTemplate, false, true);
        // PageText is read before NextPageBtnClick, so the first entry is page 1 and the loop
        // covers each page once.
        for (int page = 1; page <= form.PageCount(); ++page) {
            pageTexts << form.PageText();
            // Each page must hold more than ten table lines.
            lineCounts << form.ReportControl()->Table().LineCount();
            form.NextPageBtnClick();
        }
        EXPECT_TRUE(form.ReportControl()->PreviewMode());
    });
    // The hook is reached from inside this call; ReportRunning is true there and false once the
    // call returns.
    core::RunReport(data.names, data.values, data.query, kQuoteTemplate, false, true);
    report::SetPreviewTestHook({});
    EXPECT_EQ(previews, 1);
    EXPECT_FALSE(core::ReportRunning());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    ASSERT_GE(pageTexts.size(), 2);
    // The preview's page text uses a full-width slash and no spaces, unlike the marker found in
    // the PDF.
    EXPECT_EQ(pageTexts.first(), QStringLiteral("第1／%1页").arg(pageTexts.size()));
    EXPECT_EQ(pageTexts.last(), QStringLiteral("第%1／%1页").arg(pageTexts.size()));
    for (int n : lineCounts)
        EXPECT_GT(n, 10);
    EXPECT_FALSE(QFile::exists(pdf));  // a preview prints nothing by itself
}

TEST_F(QuotePrint, MissingTemplateShowsOneMessageAndPrintsNothing) {
    const QString id = saveQuote(2);
    const QuotePrintData data = BuildQuotePrint(id, header);
    // The shipped-template folder is pointed at a path that does not exist, so the template cannot
    // be taken from there. The run shows one message and writes no PDF.
    report::SetShippedTemplateFolder(QDir(print.dataFolder()).filePath(QStringLiteral("nowhere")));
    core::RunReport(data.names, data.values, data.query, kQuoteTemplate, true, true);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(QuotePrint, DamagedWorkingTemplateShowsOneMessageAndPrintsNothing) {
    const QString id = saveQuote(2);
    // The working copy in the data folder is overwritten with text that is not a template, so
    // RunReport meets a file it cannot open.
    QFile bad(QDir(print.dataFolder()).filePath(kQuoteTemplate));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a template");
    bad.close();
    const QuotePrintData data = BuildQuotePrint(id, header);
    core::RunReport(data.names, data.values, data.query, kQuoteTemplate, true, true);
    // Exactly one message is shown, and it is the file-open error.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("打开文件错误")});
    EXPECT_FALSE(QFile::exists(pdf));
}

// The bill and receipt templates read what their windows hand over.
TEST_F(QuotePrint, BillAndReceiptTemplatesPrintTheirDocuments) {
    // The bill and receipt rows are inserted directly. The receipt names the bill's number XS0007,
    // so that number must appear in the receipt's output.
    platform::Database& db = platform::Database::instance();
    db.execute(QStringLiteral("INSERT INTO cqsalebill(FInterID,FEntryID,fbillno,FDate,fcs,Fname,fxinghao,fguige,"
                              "fqty,funit,fprice,famount) VALUES(7,1,'XS0007','2026-12-02',?,?,?,?,500,?,12.5,6250)"),
               {QStringLiteral("西南矿业"), QStringLiteral("矿用电缆"), QStringLiteral("MYJV"),
                QStringLiteral("3*35"), QStringLiteral("米")});
    db.execute(QStringLiteral("INSERT INTO cqsaleshoukuan(finterid,fdate,fbillno,foutstockno,fcs,fcontractno,fmemo,"
                              "famount) VALUES(3,'2026-12-03','SK0003','XS0007',?,'HT-9',?,6250)"),
               {QStringLiteral("西南矿业"), QStringLiteral("货款")});
    // The aliases rename each column for the report. Only the sales-bill case uses this query,
    // with bill key 7 as its one parameter.
    const QString lines = QStringLiteral(
        "SELECT FInterID AS \"内码\", FEntryID AS \"行号\", FBianma AS \"编码\", FName AS \"产品名称\", "
        "FXinghao AS \"型号\", FGuige AS \"规格\", FQty AS \"数量\", FPrice AS \"价格\", FUnit AS \"单位\", "
        "FAmount AS \"金额\", FColor AS \"颜色\", FPack AS \"包装\", FDescription AS \"行备注\" "
        "FROM cqsalebill WHERE FInterID=? ORDER BY FEntryID ASC");
    // 6250 is both the bill amount and the receipt amount, so one capitals string serves both
    // cases.
    const QString capitals = core::AmountToChineseCapitals(6250);
    struct Case {
        QString templateName;
        QStringList names, values;
        core::PrintQuery query;
        QStringList expected;
    };
    // FP-553 exists only as a passed value, so finding it shows header values reach the page. HT-9
    // and the receipt memo exist only in the table that SELECT * reads, so finding them shows
    // query fields reach it.
    const Case cases[] = {
        {QStringLiteral("销售单.vlt"),
         {"客户", "单号", "日期", "车牌", "大写"},
         {"西南矿业", "XS0007", "2026-12-02", "FP-553", capitals},
         {lines, {7}},
         {"西南矿业", "XS0007", "FP-553", "矿用电缆", "3*35", "6250.00", capitals}},
        {QStringLiteral("收款单.vlt"),
         {"客户名称", "收款单号", "收款日期", "大写"},
         {"西南矿业", "SK0003", "2026-12-03", capitals},
         {QStringLiteral("SELECT * FROM cqsaleshoukuan WHERE FInterID=?"), {3}},
         {"西南矿业", "SK0003", "2026-12-03", "HT-9", "XS0007", "货款", "6250.00", capitals}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName.toStdString());
        // The PDF is removed first, so the second case cannot pass on the first case's file.
        QFile::remove(pdf);
        core::RunReport(c.names, c.values, c.query, c.templateName, true, true);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
        const QString text = pdfText(pdf);
        for (const QString& e : c.expected)
            EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(pdfPageCount(pdf), 1);
    }
}

}  // namespace
