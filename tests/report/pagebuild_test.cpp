// Page breaking: records per page, footer and trailing lines, blank fill,
// sums per page and in total, and the bounds of a page.
#include "report/dataset.h"
#include "report/pagebuilder.h"
#include "report/reportruntime.h"

#include "runtime_testkit.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace report;
using runtimetest::addTemplateLine;

namespace {

// Expected lines for records from to to, each joining name and quantity with "|", as in "品3|3".
QStringList records(int from, int to) {
    QStringList l;
    for (int k = from; k <= to; ++k)
        l << QStringLiteral("品%1|%1").arg(k);
    return l;
}

}  // namespace

// Every text line is 40 high (36 measured + 2 + both borders).
class PageBuildTest : public ::testing::Test {
protected:
    // A 1000-high page with 50 margins leaves 900 for lines. The detail dataset has one text and
    // one number field.
    void SetUp() override {
        TableHeader& h = rt.Template().Header;
        h.TopMarginPx = 50;
        h.BottomMarginPx = 50;
        rt.SetWorkingPageSize(768, 1000);
        detail.setFields({"名称", "数量"}, {FieldKind::Text, FieldKind::Number});
        rt.SetDataset("qx", &detail);
    }
    void fillRecords(int n) {
        for (int k = 1; k <= n; ++k)
            detail.appendRow({QStringLiteral("品%1").arg(k), k});
    }
    // Header 200, DetailLine 40, footer 50, "`SUMALL" line 50: FH 50, TH 100.
    void workedTemplate() {
        TReportTable& t = rt.Template();
        addTemplateLine(t, {"`PAGENUM/"}, 200);
        addTemplateLine(t, {"#qx.名称", "#QX.数量"});
        addTemplateLine(t, {"页小计", "`SUMPAGE(2)"}, 50);
        addTemplateLine(t, {"合计", "`SUMALL(2)"}, 50);
        t.Layout();
    }
    bool build() {
        // BuildAllPages reports failure text through detailMessage, which is cleared first so each
        // build's text stands alone.
        detailMessage.clear();
        return rt.BuildAllPages(nullptr, &detailMessage);
    }

    // The measurer returns 36 for every text so line heights are fixed. It is declared before
    // scopedMeasurer, which installs it for the fixture's whole lifetime.
    runtimetest::FixedMeasurer measurer{36};
    ScopedTextMeasurer scopedMeasurer{&measurer};
    runtimetest::MessageRecorder messages;
    TReportRunTime rt;
    MemoryDataset detail;
    runtimetest::PageCapture capture{rt};
    QString detailMessage;
};

// Page 1 has 900 - 200 header - 50 footer = 650 for records, 16 lines of 40 (640), and they sum to
// 136. Page 2 takes records 17-20 (sum 74), and blank fill adds 900 - 200 - 160 - 100 = 440,
// eleven empty lines. The total is 210. Page 1's last top, 890, is its footer.
TEST_F(PageBuildTest, WorkedExampleTwoPagesWithBlankFill) {
    workedTemplate();
    fillRecords(20);
    rt.AddSpace = true;
    ASSERT_TRUE(build()) << detailMessage.toStdString();

    EXPECT_EQ(rt.PageCount(), 2);
    EXPECT_EQ(rt.PageNumber, 2);
    EXPECT_EQ(rt.DetailLineIndex(), 1);
    ASSERT_EQ(capture.pages.size(), 2u);

    const auto& p1 = capture.pages[0];
    QStringList expected1 = QStringList({"第 1/2 页"}) + records(1, 16) + QStringList({"页小计|136"});
    EXPECT_EQ(p1.lines, expected1);
    EXPECT_EQ(p1.linesBeforeFooter, 17);
    EXPECT_EQ(p1.tops.front(), 50);
    EXPECT_EQ(p1.tops.back(), 50 + 200 + 16 * 40);

    const auto& p2 = capture.pages[1];
    QStringList expected2 = QStringList({"第 2/2 页"}) + records(17, 20) + QStringList(11, "|") +
                            QStringList({"页小计|74", "合计|210"});
    EXPECT_EQ(p2.lines, expected2);
    EXPECT_EQ(p2.linesBeforeFooter, 16);
    EXPECT_EQ(p2.tops.back(), 50 + 200 + 4 * 40 + 11 * 40 + 50);  // ends at 1000 - 50
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(FirstSumAllLine(), 3);
}

TEST_F(PageBuildTest, BreakComesOnlyWhenTheNextLineWouldOverflow) {
    workedTemplate();
    fillRecords(17);
    // 990 leaves 890. Header 200 and footer 50 leave exactly 640, so 16 records still fit. Page 2
    // ends with a total of 1 + ... + 17 = 153.
    rt.SetWorkingPageSize(768, 990);  // 16 records and the footer fill it exactly
    ASSERT_TRUE(build());
    ASSERT_EQ(capture.pages.size(), 2u);
    EXPECT_EQ(capture.pages[0].linesBeforeFooter, 17);
    EXPECT_EQ(capture.pages[1].lines, QStringList({"第 2/2 页"}) + records(17, 17) +
                                          QStringList({"页小计|17", "合计|153"}));

    capture.pages.clear();
    // One pixel less leaves 639, which holds only 15 records.
    rt.SetWorkingPageSize(768, 989);
    ASSERT_TRUE(build());
    EXPECT_EQ(capture.pages[0].linesBeforeFooter, 16);
}

TEST_F(PageBuildTest, LastRecordThatOnlyFitsAboveTheFooterGetsItsOwnPage) {
    workedTemplate();
    fillRecords(16);  // 16 fit above the footer (990), not above the trailing lines (1040)
    ASSERT_TRUE(build());
    ASSERT_EQ(capture.pages.size(), 2u);
    // All 16 records would need 200 + 640 + 100 = 940 of 900 with the trailing lines. So page 1
    // holds 15 (sum 120), and record 16 goes alone to page 2, total 136.
    EXPECT_EQ(capture.pages[0].lines,
              QStringList({"第 1/2 页"}) + records(1, 15) + QStringList({"页小计|120"}));
    EXPECT_EQ(capture.pages[1].lines,
              QStringList({"第 2/2 页"}) + records(16, 16) + QStringList({"页小计|16", "合计|136"}));
}

TEST_F(PageBuildTest, PageSumsRestartAndTotalsCoverAllRecords) {
    // No header, 40-high footer and "`SUMALL" lines, no margins: two records a page.
    TReportTable& t = rt.Template();
    // With a 120-high page and no margins, the 40-high footer leaves 80: two records a page. Page
    // sums are 1+2 = 3, 3+4 = 7 and 5, and the total is 15.
    t.Header.TopMarginPx = 0;
    t.Header.BottomMarginPx = 0;
    addTemplateLine(t, {"#qx.名称", "#qx.数量"});
    addTemplateLine(t, {"`PAGENUM-", "`SumPage(2)"});
    addTemplateLine(t, {"`SUMALL(2-1)", "`SUMALL(2)"});
    rt.SetWorkingPageSize(768, 120);
    fillRecords(5);
    ASSERT_TRUE(build());
    ASSERT_EQ(capture.pages.size(), 3u);
    EXPECT_EQ(capture.pages[0].lines, records(1, 2) + QStringList({"第 3-1 页|3"}));
    EXPECT_EQ(capture.pages[1].lines, records(3, 4) + QStringList({"第 3-2 页|7"}));
    // Cell 1 holds no number, so its total stays 0 and 2-1 is the total of cell 2.
    EXPECT_EQ(capture.pages[2].lines, records(5, 5) + QStringList({"第 3-3 页|5", "15|15"}));
    EXPECT_EQ(rt.DetailLineIndex(), 0);
}

TEST_F(PageBuildTest, TemplateWithoutDetailLineIsOnePage) {
    TReportTable& t = rt.Template();
    // Without a "#" line, the "@" line is filled once from the first record and everything fits on
    // one page. FirstSumAllLine is 0 without a SumAll line.
    addTemplateLine(t, {"标题", "`PAGENUM"});
    addTemplateLine(t, {"@qx.名称"});
    fillRecords(3);
    ASSERT_TRUE(build());
    EXPECT_EQ(rt.PageCount(), 1);
    EXPECT_EQ(rt.DetailLineIndex(), 0);
    ASSERT_EQ(capture.pages.size(), 1u);
    EXPECT_EQ(capture.pages[0].lines, QStringList({"标题|第 1 页", "品1"}));
    EXPECT_EQ(FirstSumAllLine(), 0);
}

TEST_F(PageBuildTest, EmptyDatasetWithBlankFillIsOnePageOfBlankLines) {
    workedTemplate();
    rt.AddSpace = true;
    ASSERT_TRUE(build());
    ASSERT_EQ(capture.pages.size(), 1u);
    // 1000 - 50 - 200 - 100 - 50 = 600 leaves room for 15 blank lines.
    EXPECT_EQ(capture.pages[0].lines, QStringList({"第 1/1 页"}) + QStringList(15, "|") +
                                          QStringList({"页小计|", "合计|"}));
}

TEST_F(PageBuildTest, EmptyDatasetWithoutBlankFillSaysTheTableIsIncomplete) {
    workedTemplate();
    // An empty dataset without blank fill produces no page. The build still succeeds, and only the
    // message reports it.
    ASSERT_TRUE(build());
    EXPECT_EQ(rt.PageCount(), 0);
    EXPECT_TRUE(capture.pages.empty());
    EXPECT_TRUE(messages.texts().contains(kTableIncompleteMessage));
}

TEST_F(PageBuildTest, RecordTallerThanThePageEndsTheLoopWithAMessage) {
    workedTemplate();
    fillRecords(3);
    // 380 - 100 leaves 280. Header and footer take 250, and the remaining 30 is less than one
    // 40-high record line.
    rt.SetWorkingPageSize(768, 380);  // header and footer fit, no record line does
    ASSERT_TRUE(build());
    EXPECT_EQ(rt.PageCount(), 0);
    EXPECT_TRUE(messages.texts().contains(kTableIncompleteMessage));
}

TEST_F(PageBuildTest, HeaderAndFooterTallerThanThePageFailTheBuild) {
    workedTemplate();
    fillRecords(3);
    // 300 - 100 leaves 200, less than header 200 plus footer 50, so the build fails with the
    // message in detailMessage.
    rt.SetWorkingPageSize(768, 300);
    EXPECT_FALSE(build());
    EXPECT_EQ(detailMessage, kTableIncompleteMessage);
    EXPECT_TRUE(capture.pages.empty());
}

// The failure text names the missing field, the dataset as written when it is non-Latin, or the
// upper-cased name "NONE".
TEST_F(PageBuildTest, MissingDatasetOrFieldFailsTheBuildNamingIt) {
    TReportTable& t = rt.Template();
    addTemplateLine(t, {"#qx.名称", "#qx.单价"});
    fillRecords(1);
    EXPECT_FALSE(build());
    EXPECT_TRUE(detailMessage.contains("单价")) << detailMessage.toStdString();

    t.Clear();
    addTemplateLine(t, {"@客户表.名称"});
    EXPECT_FALSE(build());
    EXPECT_TRUE(detailMessage.contains("客户表")) << detailMessage.toStdString();

    t.Clear();
    addTemplateLine(t, {"#none.名称"});
    EXPECT_FALSE(build());
    EXPECT_TRUE(detailMessage.contains("NONE")) << detailMessage.toStdString();
}

// Commas are stripped, so the sum is 1234.50 + 0.5 = 1235. "abc", the empty text and the null add
// nothing, and "0,.00" shows "1,235.00".
TEST_F(PageBuildTest, SumsStripCommasAndSkipTextThatIsNoNumber) {
    MemoryDataset text({"v"});
    for (const char* v : {"1,234.50", "abc", "", "0.5"})
        text.appendRow({QString::fromUtf8(v)});
    text.appendRow({QVariant()});
    rt.SetDataset("t", &text);
    TReportTable& t = rt.Template();
    addTemplateLine(t, {"#t.v"});
    addTemplateLine(t, {"`SUMALL(1)"}, 0, {"0,.00"});
    ASSERT_TRUE(build());
    ASSERT_EQ(capture.pages.size(), 1u);
    EXPECT_EQ(capture.pages[0].lines.last(), "1,235.00");
}

TEST_F(PageBuildTest, HeaderShowsTheLastRecordAndFooterTheFirst) {
    TReportTable& t = rt.Template();
    addTemplateLine(t, {"@qx.名称"});
    addTemplateLine(t, {"#qx.数量"});
    addTemplateLine(t, {"@qx.名称"});
    fillRecords(3);
    ASSERT_TRUE(build());
    ASSERT_EQ(capture.pages.size(), 1u);
    // On a single page the three quantities form the middle lines.
    EXPECT_EQ(capture.pages[0].lines, QStringList({"品3", "1", "2", "3", "品1"}));
}

TEST_F(PageBuildTest, DetailLineCellsPastTheLastSumAreNotSummed) {
    QStringList texts, fields;
    for (int c = 1; c <= 43; ++c) {
        fields << QStringLiteral("f%1").arg(c);
        texts << QStringLiteral("#w.f%1").arg(c);
    }
    MemoryDataset wide(fields, QVector<FieldKind>(43, FieldKind::Number));
    QVariantList row;
    for (int c = 1; c <= 43; ++c)
        row << c;
    wide.appendRow(row);
    rt.SetDataset("w", &wide);
    TReportTable& t = rt.Template();
    addTemplateLine(t, texts);
    addTemplateLine(t, {"`SUMALL(41)", "`SUMALL(42)"});
    ASSERT_TRUE(build());
    ASSERT_EQ(capture.pages.size(), 1u);
    // Cell 41 sums to its value, 41. Cell 42 lies past the summed range, so its term gives empty
    // text and the SumAll message.
    EXPECT_EQ(capture.pages[0].lines.last(), "41|");
    EXPECT_TRUE(messages.texts().contains("统计时发生错误，请检查`SumAll()设置是否正确"));
}

TEST_F(PageBuildTest, DisplayFormatsApplyToDetailFields) {
    TReportTable& t = rt.Template();
    addTemplateLine(t, {"#qx.数量", "#qx.名称"}, 0, {"0.00", "0.00"});
    detail.appendRow({"x", 2.675});
    detail.appendRow({"y", QVariant()});
    ASSERT_TRUE(build());
    ASSERT_EQ(capture.pages.size(), 1u);
    // "0.00" turns 2.675 into "2.68", and the null gives empty text. The text field is shown as is
    // despite its format.
    EXPECT_EQ(capture.pages[0].lines, QStringList({"2.68|x", "|y"}));
}

TEST_F(PageBuildTest, HeaderOnlyOnTheFirstPageInTheAlternativeLayout) {
    workedTemplate();
    fillRecords(30);
    rt.QXHeadFoot = true;
    ASSERT_TRUE(build());
    // E = ceil((40 * 30 + 100 + 200) / 900) = 2: page 1 holds header and
    // 17 records (50 + 200 + 680 + 50 = 980); page 2 the rest and the trailing lines.
    ASSERT_EQ(capture.pages.size(), 2u);
    EXPECT_EQ(capture.pages[0].lines, QStringList({"第 1/2 页"}) + records(1, 17));
    // Page 2 has no header: 13 records sum 18 + ... + 30 = 312, and the total is 1 + ... + 30 =
    // 465.
    EXPECT_EQ(capture.pages[1].lines, records(18, 30) + QStringList({"页小计|312", "合计|465"}));
    EXPECT_EQ(capture.pages[1].linesBeforeFooter, 13);
}

TEST_F(PageBuildTest, HeaderMergeIsKeptWithinEachPage) {
    TReportTable& t = rt.Template();
    TReportLine* top = addTemplateLine(t, {"上", "`PAGENUM"});
    TReportLine* below = addTemplateLine(t, {"下", "x"});
    // The merge of header cells (0,0) and (1,0) must be rebuilt in every page file. The owner
    // holds the joined text "上下" and the slave stays empty.
    top->Cell(0)->AddSlave(below->Cell(0));
    addTemplateLine(t, {"#qx.名称", "#qx.数量"});
    t.Layout();
    fillRecords(30);
    ASSERT_TRUE(build()) << detailMessage.toStdString();
    ASSERT_GE(rt.PageCount(), 2);
    for (int n = 1; n <= rt.PageCount(); ++n) {
        ASSERT_TRUE(rt.ReadPageFile(rt.PageFileName(n)));
        const TReportTable& page = rt.ReadPage();
        const TReportCell* owner = page.Line(0)->Cell(0);
        const TReportCell* slave = page.Line(1)->Cell(0);
        ASSERT_EQ(owner->SlaveCount(), 1);
        EXPECT_EQ(owner->Slaves().first(), slave);
        EXPECT_EQ(slave->OwnerCell(), owner);
        EXPECT_EQ(owner->CellText(), "上下");
        EXPECT_EQ(slave->CellText(), "");
    }
}

// Page 2's file, "2.Tmp", holds 1 header line, 4 records, the footer and the SumAll line: 7 lines
// with 5 before the footer. ClearTempFolder removes the page files.
TEST_F(PageBuildTest, PageFilesAreWrittenAndCleared) {
    workedTemplate();
    fillRecords(20);
    ASSERT_TRUE(build()) << detailMessage.toStdString();
    ASSERT_EQ(rt.PageCount(), 2);
    const QString second = rt.PageFileName(2);
    EXPECT_TRUE(second.endsWith("/2.Tmp"));
    ASSERT_TRUE(QFile::exists(second));
    ASSERT_TRUE(rt.ReadPageFile(second));
    const TReportTable& page = rt.ReadPage();
    ASSERT_EQ(page.LineCount(), 1 + 4 + 2);
    EXPECT_EQ(page.LinesBeforeFooter, 5);
    EXPECT_EQ(page.Line(0)->Cell(0)->CellText(), "第 2/2 页");
    EXPECT_EQ(page.Line(6)->Cell(1)->CellText(), "210");
    EXPECT_EQ(page.Line(5)->Cell(1)->DisplayFormat(), "");
    rt.ClearTempFolder();
    EXPECT_FALSE(QFile::exists(second));
}
