// A saved quote printed through RunReport into a PDF, read back as text.
#include "sales/quoteprint.h"
#include "sales/quotestore.h"

#include "core/capitals.h"
#include "core/runreport.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "report/printing.h"
#include "report/reportruntime.h"
#include "report/workingtemplates.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace sales;

namespace {

QStringList& messages() {
    static QStringList m;
    return m;
}
bool recordMessage(const QString&, const QString& text) {
    messages() << text;
    return true;
}

QString pdfText(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    // The CJK font maps some characters to their radical forms; fold them back.
    QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    return text.replace(QChar(0x2EDA), QChar(0x9875)).replace(QChar(0x2EA0), QChar(0x6C11));  // 页, 民
}

int pdfPageCount(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

QuoteLine line(const QString& name, const QString& model, const QString& spec, const QString& qty,
               const QString& price, const QString& amount) {
    QuoteLine l;
    l[QcName] = name;
    l[QcModel] = model;
    l[QcSpec] = spec;
    l[QcQty] = qty;
    l[QcUnit] = QStringLiteral("米");
    l[QcPrice] = price;
    l[QcAmount] = amount;
    return l;
}

class QuotePrint : public ::testing::Test {
protected:
    testsupport::ScopedDeliveredDatabase database;
    QTemporaryDir dataDir;
    report::RuntimeHooks savedHooks = report::ReportRuntimeHooks();
    QString pdf;

    void SetUp() override {
        qputenv("VELTRANO_DATA_DIR", dataDir.path().toUtf8());
        report::SetShippedTemplateFolder(qEnvironmentVariable("VELTRANO_SOURCE_DIR") +
                                         QStringLiteral("/resources/templates/"));
        pdf = dataDir.filePath(QStringLiteral("quote.pdf"));
        report::PrintOutput() = {pdf, 0, 0};
        messages().clear();
        platform::setMessageHook(&recordMessage);
        platform::Database::instance().execute(
            QStringLiteral("UPDATE cqprintpara SET FValue=? WHERE FName=?"),
            {QStringLiteral("Torvik电缆有限公司"), QStringLiteral("公司名称")});
    }
    void TearDown() override {
        platform::setMessageHook(nullptr);
        report::PrintOutput() = {};
        report::SetShippedTemplateFolder({});
        report::ReportRuntimeHooks() = savedHooks;
        qunsetenv("VELTRANO_DATA_DIR");
    }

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
        for (int i = 2; i < lineCount; ++i)
            doc.lines.push_back(line(QStringLiteral("布电线%1").arg(i), QStringLiteral("BV"),
                                     QStringLiteral("2.5"), QStringLiteral("100"), QStringLiteral("1"),
                                     QStringLiteral("100")));
        const QuoteSaveResult r = SaveQuoteDocument(doc, QStringLiteral("1"));
        EXPECT_TRUE(r.saved()) << r.refusal.message.toStdString();
        header = doc.header;
        header.billNo = r.billNo;
        return r.interId;
    }
    QuoteHeader header;
};

TEST_F(QuotePrint, SavedQuotePrintsCustomerLinesTotalAndCapitalsIntoPdf) {
    const QString id = saveQuote(2);
    const QuotePrintData data = BuildQuotePrint(id, header);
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
    EXPECT_TRUE(QFile::exists(QDir(dataDir.path()).filePath(kQuoteTemplate)));
}

TEST_F(QuotePrint, LongQuoteRunsOverPagesWithSubtotalsAndOneGrandTotal) {
    const QString id = saveQuote(70);
    const QuotePrintData data = BuildQuotePrint(id, header);
    core::RunReport(data.names, data.values, data.query, kQuoteTemplate, true, true);

    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    const int pages = pdfPageCount(pdf);
    ASSERT_GE(pages, 2);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("布电线69")));
    EXPECT_TRUE(text.contains(QStringLiteral("第 %1/%1 页").arg(pages)));
    EXPECT_EQ(text.count(QStringLiteral("本页小计")), pages);
    // 228760 + 68 lines of 100.
    EXPECT_EQ(text.count(QStringLiteral("235560.00")), 2);  // total line and the figure beside the capitals
    EXPECT_TRUE(text.contains(core::AmountToChineseCapitals(235560)));
}

TEST_F(QuotePrint, MissingTemplateShowsOneMessageAndPrintsNothing) {
    const QString id = saveQuote(2);
    const QuotePrintData data = BuildQuotePrint(id, header);
    report::SetShippedTemplateFolder(dataDir.filePath(QStringLiteral("nowhere")));
    core::RunReport(data.names, data.values, data.query, kQuoteTemplate, true, true);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(QuotePrint, DamagedWorkingTemplateShowsOneMessageAndPrintsNothing) {
    const QString id = saveQuote(2);
    QFile bad(QDir(dataDir.path()).filePath(kQuoteTemplate));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a template");
    bad.close();
    const QuotePrintData data = BuildQuotePrint(id, header);
    core::RunReport(data.names, data.values, data.query, kQuoteTemplate, true, true);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("打开文件错误")});
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
