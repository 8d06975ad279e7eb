// Field references, variables, dates, page numbers and sums of report cells.
#include "report/celltext.h"
#include "report/dataset.h"

#include "runtime_testkit.h"

#include <gtest/gtest.h>

using namespace report;

// Each case pairs a reference text with the dataset and field names the two parsers should return.
// The dataset name comes back upper-cased ("qx" gives "QX"), while non-Latin names stay as
// written. Spaces and tabs around the parts are dropped, and dots after the first are removed
// ("#\tother.a.b" gives field "ab"). A bare "@", a text without "@" or "#", and a backtick cell
// all give empty names.
TEST(CellTextRefs, DatasetAndFieldNames) {
    struct Case {
        const char* text;
        const char* dataset;
        const char* field;
    };
    const Case cases[] = {
        {"@qx.客户", "QX", "客户"},
        {"@ qx . 客户", "QX", "客户"},
        {"#Qx.Amount", "QX", "Amount"},
        {"#\tother.a.b", "OTHER", "ab"},
        {"@数据.名", "数据", "名"},
        {"@qx", "QX", ""},
        {"@", "", ""},
        {"qx.a", "", ""},
        {"`DATE", "", ""},
    };
    for (const Case& c : cases) {
        // The streamed input names the failing case, because one loop checks every case in this
        // single test.
        EXPECT_EQ(DatasetNameOfRef(QString::fromUtf8(c.text)), QString::fromUtf8(c.dataset)) << c.text;
        EXPECT_EQ(FieldNameOfRef(QString::fromUtf8(c.text)), QString::fromUtf8(c.field)) << c.text;
    }
}

TEST(CellTextFields, DisplayFormatsOnWorkedValues) {
    MemoryDataset ds({"num", "txt"}, {FieldKind::Number, FieldKind::Text});
    ds.appendRow({2.675, "12.5"});
    ds.appendRow({QVariant(), "1,234.5"});
    ds.appendRow({1234567.891, "abc"});
    ds.first();
    // With "0.00" the value 2.675 is expected as "2.68", although 2.675 has no exact binary form.
    // An empty format gives the value's plain text.
    EXPECT_EQ(FieldCellText(ds, 0, "0.00"), "2.68");
    EXPECT_EQ(FieldCellText(ds, 0, ""), "2.675");
    // A text field whose content parses as a number is formatted like one, so "12.5" is padded to
    // "12.50".
    EXPECT_EQ(FieldCellText(ds, 1, "0.00"), "12.50");
    EXPECT_EQ(FieldCellText(ds, 1, ""), "12.5");
    ds.next();
    EXPECT_EQ(FieldCellText(ds, 0, "0.00"), "");      // null with a format: empty
    EXPECT_EQ(FieldCellText(ds, 0, ""), "");          // its display text is empty too
    EXPECT_EQ(FieldCellText(ds, 1, "0.00"), "1,234.5");  // not a number: shown as is
    ds.next();
    // A comma before the decimal point in the format groups thousands: 1234567.891 becomes
    // "1,234,567.89".
    EXPECT_EQ(FieldCellText(ds, 0, "0,.00"), "1,234,567.89");
    EXPECT_EQ(FieldCellText(ds, 1, "0.00"), "abc");
}

class CellTextBacktick : public ::testing::Test {
protected:
    void SetUp() override {
        // The report clock is pinned to one moment so the date and time cells give known text.
        // TearDown passes an empty function to put the default clock back for later tests.
        SetReportClock([] { return QDateTime(QDate(2009, 5, 1), QTime(8, 5, 9)); });
    }
    void TearDown() override { SetReportClock({}); }
};

TEST_F(CellTextBacktick, DatesTimesAndVariables) {
    const QList<TVarTableItem> none;
    // Keywords after the backtick match in any case. An unknown keyword gives empty text, and a
    // text without the leading backtick is not evaluated.
    EXPECT_EQ(EvalBacktickCell("`date", none), "2009-05-01");
    EXPECT_TRUE(ReportDateFormatsApplied());
    EXPECT_EQ(EvalBacktickCell("`Time", none), "08:05:09");
    EXPECT_EQ(EvalBacktickCell("`DATETIME", none), "2009-05-01 08:05:09");
    EXPECT_EQ(EvalBacktickCell("`unknown", none), "");
    EXPECT_EQ(EvalBacktickCell("DATE", none), "");

    // Variables are looked up before keywords and match in any case ("`no" finds "NO"). With
    // duplicate names the earlier entry is used. A value containing a comma is returned whole.
    const QList<TVarTableItem> vars = {{"客户", "甲,乙"}, {"DATE", "明天"}, {"NO", "1"}, {"NO", "2"}};
    EXPECT_EQ(EvalBacktickCell("`客户", vars), "甲,乙");
    EXPECT_EQ(EvalBacktickCell("`date", vars), "明天");  // a variable wins over the date
    EXPECT_EQ(EvalBacktickCell("`no", vars), "1");       // first match
}

TEST(CellTextPageNumbers, ThreeFormsAndOthersUnchanged) {
    // "`PAGENUM" alone, or followed by "/" or "-", is recognised in any case. "/" gives
    // page/total; "-" gives total-page, so page 2 of 5 reads "第 5-2 页". Any other text,
    // "`PAGENUMX" included, comes back unchanged.
    EXPECT_EQ(PageNumberText("`PAGENUM", 1, 3), "第 1 页");
    EXPECT_EQ(PageNumberText("`pagenum/", 1, 3), "第 1/3 页");
    EXPECT_EQ(PageNumberText("`PageNum-", 2, 5), "第 5-2 页");
    EXPECT_EQ(PageNumberText("`PAGENUMX", 2, 5), "`PAGENUMX");
    const SumTable zero{};
    // Page-number cells and plain text pass through this entry point untouched by the "0.00"
    // format, even with zero sum tables.
    EXPECT_EQ(EvaluatePageCellText("`PAGENUM/", "0.00", 12, 20, zero, zero), "第 12/20 页");
    EXPECT_EQ(EvaluatePageCellText("plain", "0.00", 12, 20, zero, zero), "plain");
}

class CellTextSums : public ::testing::Test {
protected:
    void SetUp() override {
        // The table is zeroed first so every cell not set below sums to 0, which the zero-result
        // cases rely on. Term n reads sums[n-1].
        sums.fill(0);
        sums[0] = 10.5;  // cell 1
        sums[1] = 100;   // cell 2
        sums[2] = 0.125;
        sums[40] = 7;  // cell 41
    }
    SumTable sums{};
    // Records every message shown during evaluation, so tests can check which errors were reported
    // and how often.
    runtimetest::MessageRecorder messages;
};

TEST_F(CellTextSums, TermsFormatsAndZero) {
    // Terms add and subtract 1-based cells. 2-1 is 100 - 10.5 = 89.5. 1+2+3 is 10.5 + 100 + 0.125
    // = 110.625, shown as "110.63", and text after the closing parenthesis is ignored.
    EXPECT_EQ(EvalSumAll("", "`SUMALL(2-1)", sums), "89.5");
    EXPECT_EQ(EvalSumAll("0.00", "`sumall(1+2+3)trailing", sums), "110.63");
    // 0.125 with "0.00" is shown as "0.13".
    EXPECT_EQ(EvalSumPage("0.00", "`SUMPAGE(3)", sums), "0.13");
    EXPECT_EQ(EvalSumPage("", "`SumPage(41)", sums), "7");
    EXPECT_EQ(EvalSumPage("0.00", "`SUMPAGE(4)", sums), "");  // zero result: empty text
    // 1-1 is 10.5 - 10.5 = 0, so this is empty as well.
    EXPECT_EQ(EvalSumAll("0.00", "`SUMALL(1-1)", sums), "");
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(CellTextSums, PageSumIsTrimmedTotalSumIsNot) {
    // The page sum trims its format before use. The total sum keeps the spaces, and they appear
    // around the number in its output.
    EXPECT_EQ(EvalSumPage(" 0.00 ", "`SUMPAGE(2)", sums), "100.00");
    EXPECT_EQ(EvalSumAll(" 0.00 ", "`SUMALL(2)", sums), " 100.00 ");
}

TEST_F(CellTextSums, FaultyTermsShowTheirMessages) {
    const QString pageError = "统计时发生错误，请检查`Sumpage()设置是否正确";
    const QString allError = "统计时发生错误，请检查`SumAll()设置是否正确";

    // Each faulty term gives empty text and shows one message naming its function.
    EXPECT_EQ(EvalSumPage("0.00", "`SUMPAGE(1+2", sums), "");
    EXPECT_EQ(messages.texts(), QStringList{pageError});

    messages.texts().clear();
    // Faulty here: a non-digit term, an empty list, a dangling operator, cell 42 past the summed
    // range, and a space inside the parentheses.
    EXPECT_EQ(EvalSumAll("0.00", "`SUMALL(1+x)", sums), "");
    EXPECT_EQ(EvalSumAll("0.00", "`SUMALL()", sums), "");
    EXPECT_EQ(EvalSumAll("0.00", "`SUMALL(1+)", sums), "");
    EXPECT_EQ(EvalSumAll("0.00", "`SUMALL(42)", sums), "");  // past the last summed cell
    EXPECT_EQ(EvalSumAll("0.00", "`SUMALL(2 )", sums), "");
    // Five faulty calls give five identical messages, one per call, none merged.
    EXPECT_EQ(messages.texts(), QStringList(5, allError));

    // A zero term shows its message and the evaluation goes on.
    messages.texts().clear();
    // A zero term is reported but contributes nothing, so 0+2 still gives cell 2's value of 100.
    EXPECT_EQ(EvalSumPage("0.00", "`SUMPAGE(0+2)", sums), "100.00");
    EXPECT_EQ(EvalSumAll("", "`SUMALL(2-0)", sums), "100");
    EXPECT_EQ(messages.texts(), QStringList({"模板文件中`Sumpage()括号内参数不应为零",
                                             "模板文件中`SumAll()括号内参数不应为零"}));
}
