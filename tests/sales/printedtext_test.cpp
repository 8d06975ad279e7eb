// A quote, a bill and a receipt printed through the shipped templates in the
// program's fonts: a PDF reader gets back the text of every cell exactly as
// it was drawn, numbers after Latin letters, Chinese text and the bold
// header fields included.
#include "sales/billprint.h"
#include "sales/billstore.h"
#include "sales/documentkind.h"
#include "sales/paymentlookups.h"
#include "sales/quoteprint.h"
#include "sales/quotestore.h"

#include "core/capitals.h"
#include "report/dataset.h"
#include "report/reportruntime.h"
#include "platform/database.h"
#include "support/pdfcells.h"
#include "support/pdfprint.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QFile>
#include <functional>

using namespace sales;

namespace {

// Line cells as the quote and bill line editors hold them.
template <class Line>
Line productLine(int name, int model, int spec, int qty, int unit, int price, int amount, int memo,
                 const QStringList& values) {
    // Each of the eight column indexes takes the value at the same position, so values must hold
    // at least eight entries in the order name, model, spec, qty, unit, price, amount, memo.
    Line l;
    const int columns[] = {name, model, spec, qty, unit, price, amount, memo};
    for (int i = 0; i < 8; ++i)
        l[columns[i]] = values[i];
    return l;
}

// The amount is the quantity times the price, 1200 × 186.5 = 223800. The cells mix Chinese, Latin
// letters, digits and the × sign, and the memo holds blanks.
const QStringList kCableLine = {QStringLiteral("交联电力电缆YJV22"), QStringLiteral("YJV22-8.7/15kV"),
                                QStringLiteral("3×95+1×50"),       QStringLiteral("1200"),
                                QStringLiteral("米"),              QStringLiteral("186.5"),
                                QStringLiteral("223800"),          QStringLiteral("日期 A2 急")};
// The amount 800 × 6.2 = 4960 added to the cable line's 223800 gives the 228760.00 total that the
// quote and bill cases expect.
const QStringList kControlLine = {QStringLiteral("控制电缆KVVP"), QStringLiteral("KVVP2-22"),
                                  QStringLiteral("4*1.5"),        QStringLiteral("800"),
                                  QStringLiteral("米"),           QStringLiteral("6.2"),
                                  QStringLiteral("4960"),         QStringLiteral("人民币")};

// The members are built in declaration order: the delivered database, a PDF print into
// document.pdf, the program's fonts, and then the cells noted by the last printDocument.
class PrintedText : public ::testing::Test {
protected:
    testsupport::ScopedDeliveredDatabase database;
    testsupport::ScopedPdfPrint print{QStringLiteral("document.pdf")};
    testsupport::ScopedProgramFonts fonts;
    testsupport::PrintedPages printed;

    // The customer name puts ASCII parentheses, Latin letters and digits between Chinese
    // characters, so the PDF read-back must keep mixed scripts in one cell.
    const QString customer = QStringLiteral("西南大金力电工(Group 7)有限公司");

    void SetUp() override {
        platform::Database& db = platform::Database::instance();
        // Each pair is a print parameter name and the value stored for it. The company name holds
        // "HZ2026", which the test looks for in a bold cell; the tax number and bank account are
        // expected on the quote and the bill.
        const std::pair<const char*, const char*> company[] = {
            {"公司名称", "Torvik电缆(HZ2026)有限公司"},
            {"公司地址", "杭州市西湖区文三路90号B座"},
            {"联系电话", "0571-86001234"},
            {"传真", "0571-86001235"},
            {"开户银行", "中国工商银行杭州西湖支行"},
            {"银行账号", "1202020109900012345"},
            {"税号", "91330100MA2B3C4D5E"},
        };
        for (const auto& [name, value] : company)
            db.execute(QStringLiteral("UPDATE cqprintpara SET FValue=? WHERE FName=?"),
                       {QString::fromUtf8(value), QString::fromUtf8(name)});
        // A contact row for the customer lets its phone number 021-64001234, one of the shared
        // values, reach the printed page.
        db.execute(QStringLiteral("INSERT INTO picuslink(fname, fphone, ffax, faddress) VALUES(?,?,?,?)"),
                   {customer, QStringLiteral("021-64001234"), QStringLiteral("021-64001235"),
                    QStringLiteral("上海市小木桥路681号5楼")});
    }

    // The header fields a quote and a bill share, mixed Latin and Chinese.
    template <class Header>
    void fillHeader(Header& h, const QString& billNo, const QDate& date, const QString& memo) {
        // Every value set here must be printed, but the test checks only the customer, the
        // contract number and the jingshou name on each page.
        h.customer = customer;
        h.contractNo = QStringLiteral("HT-2026-004");
        h.billNo = billNo;
        h.date = date;
        h.address = QStringLiteral("工地2号仓 Gate B");
        h.memo = memo;
        h.zhidan = QStringLiteral("王小力");
        h.jingshou = QStringLiteral("Li Ming");
        h.yewuyuan = QStringLiteral("金大人");
    }

    QString printQuote() {
        QuoteDocument doc;
        // The new number is only a proposal. The save returns the number it actually stored, and
        // that number is written back into the header before the print is built.
        fillHeader(doc.header, NextQuoteNumber(), QDate(2026, 12, 1), QStringLiteral("含税 VAT 13%"));
        // The valid date is expected on the quote printed as "2026-12-31".
        doc.header.validDate = QDate(2026, 12, 31);
        for (const QStringList& values : {kCableLine, kControlLine})
            doc.lines.push_back(productLine<QuoteLine>(QcName, QcModel, QcSpec, QcQty, QcUnit, QcPrice, QcAmount,
                                                       QcDescription, values));
        const QuoteSaveResult r = SaveQuoteDocument(doc, QStringLiteral("1"));
        // EXPECT rather than ASSERT, so a refused save still goes on to print. The missing number
        // then fails the page check with the refusal message in its output.
        EXPECT_TRUE(r.saved()) << r.refusal.message.toStdString();
        doc.header.billNo = r.billNo;
        // The returned number is added to the values the test must find on the page.
        printDocument(kQuoteTemplate, BuildQuotePrint(r.interId, doc.header));
        return r.billNo;
    }

    QString printBill() {
        BillDocument doc;
        fillHeader(doc.header, NextBillNumber(), QDate(2026, 12, 3), QStringLiteral("页 小 日 力"));
        // The chepai value FP20260042 is one of the values the bill case expects on the page.
        doc.header.chepai = QStringLiteral("FP20260042");
        for (const QStringList& values : {kCableLine, kControlLine})
            doc.lines.push_back(productLine<BillLine>(BcName, BcModel, BcSpec, BcQty, BcUnit, BcPrice, BcAmount,
                                                      BcDescription, values));
        // Unlike the quote save, no refusal message is streamed here, so a failed bill save
        // reports only that it was not saved.
        const BillSaveResult r = SaveBillDocument(doc, QStringLiteral("1"), false);
        EXPECT_TRUE(r.saved());
        doc.header.billNo = r.billNo;
        printDocument(billKind().templateName, BuildBillPrint(r.interId, doc.header));
        return r.billNo;
    }

    QString printReceipt() {
        PaymentDocument form;
        form.customer = customer;
        form.date = QDate(2026, 12, 5);
        // The amount is passed as text. It must come back exactly as "12345.67" and also in
        // Chinese capitals.
        form.amount = QStringLiteral("12345.67");
        form.billNo = QStringLiteral("SK20260001");
        form.contractNo = QStringLiteral("HT-2026-004");
        form.outstockNo = QStringLiteral("XS20260001");
        form.invoiceNo = QStringLiteral("FP20260042");
        form.memo = QStringLiteral("货款 May 第2期");
        form.zhidan = QStringLiteral("王小力");
        form.jingshou = QStringLiteral("Li Ming");
        form.yewuyuan = QStringLiteral("金大人");
        const PaymentSaveResult r = SavePaymentDocument(form);
        EXPECT_TRUE(r.saved()) << r.refusal.message.toStdString();
        form.billNo = r.billNo;
        printDocument(QStringLiteral("收款单.vlt"), BuildPaymentPrint(r.interId, form));
        return r.billNo;
    }

    // The shipped template over the values and lines a document's print hands
    // to the report, as the report entry runs it, printed into the PDF.
    void printDocument(const QString& templateName, const DocumentPrintData& data) {
        // The runtime loads the shipped template by name. It gets the document's query rows as the
        // dataset "qx", and each name paired with the value at the same index, so values must be
        // at least as long as names.
        report::TReportRunTime rt;
        rt.SetReportFile(testsupport::shippedTemplates() + templateName);
        const std::unique_ptr<report::MemoryDataset> rows = report::MemoryDataset::fromQuery(
            platform::Database::instance(), data.query.sql, data.query.params);
        rt.SetDataset(QStringLiteral("qx"), rows.get());
        for (qsizetype i = 0; i < data.names.size(); ++i)
            rt.SetVarValue(data.names[i], data.values[i]);
        // printed is replaced on every call, so it always holds the cells of the document printed
        // last.
        printed = testsupport::printNotingCells(rt, print.pdf());
    }
};

TEST_F(PrintedText, EveryCellOfQuoteBillAndReceiptReadsBackAsDrawn) {
    struct Case {
        const char* document;
        std::function<QString()> print;
        QStringList drawn;  // values that must be on the page
    };
    // These values are expected on both the quote and the bill. The receipt case lists its own,
    // because it repeats only some of them.
    const QStringList shared = {customer, QStringLiteral("HT-2026-004"), QStringLiteral("Torvik电缆(HZ2026)有限公司"),
                                QStringLiteral("021-64001234"), QStringLiteral("Li Ming")};
    const Case cases[] = {
        {"quote", [this] { return printQuote(); },
         shared + QStringList{QStringLiteral("2026-12-31"), QStringLiteral("YJV22-8.7/15kV"),
                              QStringLiteral("228760.00"), core::AmountToChineseCapitals(228760),
                              QStringLiteral("91330100MA2B3C4D5E")}},
        {"bill", [this] { return printBill(); },
         shared + QStringList{QStringLiteral("FP20260042"), QStringLiteral("3×95+1×50"),
                              QStringLiteral("228760.00"), core::AmountToChineseCapitals(228760),
                              QStringLiteral("1202020109900012345")}},
        {"receipt", [this] { return printReceipt(); },
         {customer, QStringLiteral("HT-2026-004"), QStringLiteral("XS20260001"), QStringLiteral("货款 May 第2期"),
          QStringLiteral("12345.67"), core::AmountToChineseCapitals(12345.67),
          QStringLiteral("Torvik电缆(HZ2026)有限公司")}},
    };
    // SCOPED_TRACE labels each failure with the document it came from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // Removing the previous PDF keeps a file left by an earlier case from being read back as
        // this one.
        QFile::remove(print.pdf());
        // The print messages are static and would carry over between cases, so they are cleared
        // before each print; any message fails the case.
        testsupport::ScopedPdfPrint::messages().clear();
        const QString number = c.print();
        ASSERT_TRUE(testsupport::ScopedPdfPrint::messages().isEmpty())
            << testsupport::ScopedPdfPrint::messages().join(u'\n').toStdString();
        ASSERT_TRUE(printed.printed);

        QStringList texts;
        // This stays true only if some bold cell holds the company name's "HZ2026", so Latin
        // letters and digits must print in the bold font.
        bool boldLatinAndDigits = false;
        for (const testsupport::DrawnCell& cell : printed.cells) {
            texts << cell.text;
            boldLatinAndDigits |= cell.bold && cell.text.contains(QStringLiteral("HZ2026"));
        }
        // The bill number returned by the save is checked together with the case's own values.
        for (const QString& value : c.drawn + QStringList{number})
            EXPECT_TRUE(texts.contains(value)) << value.toStdString();
        EXPECT_TRUE(boldLatinAndDigits);

        QList<QSizeF> sizes;
        // sizes receives one page size per PDF page, and cell.page counts from 1. The ASSERT_LE
        // guards the sizes[cell.page - 1] lookup.
        const QList<testsupport::PdfWord> words = testsupport::pdfWords(print.pdf(), &sizes);
        for (const testsupport::DrawnCell& cell : printed.cells) {
            ASSERT_LE(cell.page, sizes.size());
            const QString read = testsupport::pdfTextInCell(words, cell, printed.pageSize, sizes[cell.page - 1]);
            // The drawn text is compared with its blanks removed. A memo such as "日期 A2 急" must
            // therefore read back as its characters with no spaces between them.
            EXPECT_EQ(read, testsupport::withoutBlanks(cell.text))
                << "read: " << read.toStdString() << "\ndrawn: " << cell.text.toStdString();
        }
    }
}

}  // namespace
