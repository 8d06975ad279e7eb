// Print jobs into PDF files: page ranges, isotropic scaling, a page file
// that cannot be read, the shipped templates' working copies, page setup.
#include "report/marginform.h"
#include "report/printing.h"
#include "report/reportcontrol.h"
#include "report/reportruntime.h"
#include "report/templatefile.h"
#include "report/workingtemplates.h"
#include "runtime_testkit.h"
#include "support/pdftext.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace report;
using testsupport::pdfPageCount;
using testsupport::pdfText;

namespace {

// Fixture for print jobs: SetUp routes the runtime's printer check and page printing to the real
// CheckPrinter and PrintPages, loads a report that the tests below expect to print as five pages,
// and names the PDF that each job writes.
class ReportPrinting : public runtimetest::RecordReportTest {
protected:
    QString pdf;

    void SetUp() override {
        // The hooks are what PrintReport calls. The CheckPrinter lambda ignores the runtime it is
        // given, and the PrintPages lambda drops the bool that PrintPages returns.
        ReportRuntimeHooks().CheckPrinter = [](TReportRunTime&) { return CheckPrinter(); };
        ReportRuntimeHooks().PrintPages = [](TReportRunTime& r, bool direct) { PrintPages(r, direct); };
        load(5, 700);
        pdf = dir.filePath(QStringLiteral("out.pdf"));
    }
    void TearDown() override {
        // PrintOutput() is assigned through a reference in every test, so resetting it here keeps
        // a page range or file name from reaching the next test.
        PrintOutput() = {};
        RecordReportTest::TearDown();
    }
};

TEST_F(ReportPrinting, PageRangePrintsOnlyTheChosenPages) {
    // The fields are the file, the first page and the last page. Pages 2 to 3 inclusive give two
    // sheets, and the "2/5" footer shows that page numbers still count the whole report.
    PrintOutput() = {pdf, 2, 3};
    rt.PrintReport(true);
    EXPECT_TRUE(runtimetest::MessageRecorder::texts().isEmpty());
    ASSERT_EQ(pdfPageCount(pdf), 2);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("record2")));
    EXPECT_TRUE(text.contains(QStringLiteral("record3")));
    EXPECT_FALSE(text.contains(QStringLiteral("record1")));
    EXPECT_FALSE(text.contains(QStringLiteral("record4")));
    EXPECT_TRUE(text.contains(QStringLiteral("2/5")));
}

TEST_F(ReportPrinting, DirectPrintingPrintsEveryPageAndRemovesThePageFiles) {
    // A range of 0 to 0 means every page, which is five here.
    PrintOutput() = {pdf, 0, 0};
    rt.PrintReport(true);
    EXPECT_EQ(pdfPageCount(pdf), 5);
    EXPECT_TRUE(rt.PageFileName(1).isEmpty());  // the page folder went with the job
}

// A page that cannot be read must not come out as a blank sheet.
TEST_F(ReportPrinting, UnreadablePageFileAbortsTheJobWithItsMessage) {
    ASSERT_TRUE(rt.BuildAllPages());
    struct Case {
        const char* what;
        bool remove;
    };
    // A page is made unreadable in two ways: its file is overwritten with bytes that are not a
    // page, or it is deleted.
    for (const Case c : {Case{"damaged", false}, Case{"missing", true}}) {
        SCOPED_TRACE(c.what);
        // The pages are rebuilt on each pass so the missing case does not start from the page the
        // damaged case overwrote.
        ASSERT_TRUE(rt.BuildAllPages());
        QFile page(rt.PageFileName(3));
        if (c.remove) {
            ASSERT_TRUE(page.remove());
        } else {
            ASSERT_TRUE(page.open(QIODevice::WriteOnly));
            page.write("garbage");
            page.close();
        }
        // Clearing the recorded messages lets the count of exactly one belong to this case alone.
        runtimetest::MessageRecorder::texts().clear();
        PrintOutput() = {pdf, 0, 0};
        // PrintPages is called directly, not through PrintReport, so no build step runs and page 3
        // stays broken.
        EXPECT_FALSE(PrintPages(rt, true));
        EXPECT_EQ(runtimetest::MessageRecorder::texts().size(), 1);
        // The aborted job must not leave a partial PDF behind.
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

TEST_F(ReportPrinting, FailedBuildShowsOneMessageAndLeavesNothingBehind) {
    TReportTable table;
    // This cell names a field that the build cannot resolve, so PrintReport fails with
    // kBuildReportError and never reaches printing.
    runtimetest::addTemplateLine(table, {QStringLiteral("#qx.nosuchfield")});
    table.Layout();
    const QString file = dir.filePath(QStringLiteral("bad.vlt"));
    ASSERT_TRUE(SaveTemplateFile(file, table));
    rt.SetReportFile(file);
    PrintOutput() = {pdf, 0, 0};
    rt.PrintReport(true);
    EXPECT_EQ(runtimetest::MessageRecorder::texts(), QStringList{kBuildReportError});
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(rt.PageFileName(1).isEmpty());
    // A failed build also releases the datasets and the page files, not only the output.
    EXPECT_FALSE(rt.HasDatasets());
}

// The designer's direct print: one page, scaled to the paper, whatever the zoom.
TEST(ReportPrintDirect, PrintsTheShownTableAtTheSameSizeAtAnyZoom) {
    QTemporaryDir dir;
    // Each call builds a fresh control with the same two-word line, sets the zoom, prints directly
    // to its own PDF and returns the word boxes that pdftotext -bbox reports.
    auto printAt = [&](int zoom) {
        TReportControl control;
        runtimetest::addTemplateLine(control.Table(), {QStringLiteral("DIRECT"), QStringLiteral("PRINT")}, 40);
        control.UpdateLines();
        control.SetScale(zoom);
        const QString file = dir.filePath(QStringLiteral("direct%1.pdf").arg(zoom));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        EXPECT_TRUE(control.PrintDirect(printer));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
        // This waits at most 30 seconds for pdftotext to finish.
        p.waitForFinished(30000);
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(pdfPageCount(file), 1);
        // The head of the bbox output, which holds the document's metadata, is cut off so that
        // only the page's words and their coordinates are compared.
        return html.mid(html.indexOf(QStringLiteral("<page")));
    };
    const QString at100 = printAt(100);
    EXPECT_TRUE(at100.contains(QStringLiteral("DIRECT")));
    // Identical boxes at zoom 50 and zoom 100 mean the zoom does not change the printed size or
    // position.
    EXPECT_EQ(printAt(50), at100);
}

TEST(ReportPrintingScale, IsotropicScaleTakesTheSmallerRatio) {
    struct Case {
        QSize page;
        QSizeF target;
        double scale;
    };
    // Scale = min(target width / page width, target height / page height). For 768x1058 into
    // 4800x6600, the ratios are 6.25 and about 6.238, so the height wins. For 1000x500 into
    // 4000x4000, the ratios are 4 and 8, so the result is 4. A zero page side or an empty target
    // gives 0.
    const Case cases[] = {
        {{768, 1058}, {4800, 6600}, 6600.0 / 1058},  // fills the height, a strip on the right
        {{1000, 500}, {4000, 4000}, 4.0},
        {{0, 1058}, {4800, 6600}, 0.0},
        {{768, 1058}, {0, 0}, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(IsotropicScale(c.page, c.target), c.scale);
}

TEST(ReportPrintingPaper, PdfOutputCountsAsAPrinterAndFollowsThePaper) {
    EXPECT_TRUE(PrinterAvailable());
    // The current paper is global, so it is saved here and restored at the end for other tests.
    const PaperSetting before = CurrentPaper();
    SetCurrentPaper({9, 1, 2970, 2100});
    EXPECT_EQ(PrinterPagePixels(), QSize(794, 1123));
    SetCurrentPaper({11, 2, 2100, 1480});
    EXPECT_EQ(PrinterPagePixels(), QSize(794, 559));
    // PaperOfLayout must map an A5 landscape layout back to the same setting given to
    // SetCurrentPaper above, so the setting and the layout round-trip.
    const PaperSetting a5 = PaperOfLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, {}));
    EXPECT_EQ(a5, (PaperSetting{11, 2, 2100, 1480}));
    SetCurrentPaper(before);
}

TEST(ReportWorkingTemplates, MissingCopiesAreMadeAndEditedOnesKept) {
    QTemporaryDir shipped, data;
    // Every shipped template exists with the content "shipped". Only the first one also has an
    // edited working copy in the data folder.
    for (const QString& name : DocumentTemplateNames()) {
        QFile f(QDir(shipped.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("shipped");
    }
    const QString edited = QDir(data.path()).filePath(DocumentTemplateNames().first());
    {
        QFile f(edited);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("edited");
    }
    // An empty result is what this test takes as success.
    EXPECT_TRUE(EnsureWorkingTemplates(data.path(), shipped.path()).isEmpty());
    for (const QString& name : DocumentTemplateNames()) {
        QFile f(QDir(data.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), name == DocumentTemplateNames().first() ? "edited" : "shipped");
        // Each working copy must be writable by its owner so that it can be edited.
        EXPECT_TRUE(f.permissions() & QFileDevice::WriteOwner);
    }
}

TEST(ReportMarginForm, AcceptedMarginsAndRowsAreSavedNegativeOnesToo) {
    QTemporaryDir dir;
    const QString file = runtimetest::writeRecordTemplate(dir.path(), 700);
    {
        // The form is scoped so it is destroyed before the file is read back.
        TMarginForm form(file);
        ASSERT_TRUE(form.FormActivate());
        EXPECT_EQ(form.LeftMargin->value(), 20);
        EXPECT_EQ(form.BottomMargin->value(), 15);
        // A negative margin is accepted and saved as it is.
        form.LeftMargin->setValue(-5);
        form.TopMargin->setValue(30);
        form.edDataLine->setValue(12);
        EXPECT_TRUE(form.BitBtn1Click());
        EXPECT_TRUE(form.Accepted());
    }
    TReportTable back;
    ASSERT_TRUE(LoadTemplateFile(file, back));
    EXPECT_EQ(back.Header.LeftMarginMm, -5);
    EXPECT_EQ(back.Header.TopMarginMm, 30);
    // The pixel margin is stored together with the millimetres, derived through MmToPagePixels.
    EXPECT_EQ(back.Header.TopMarginPx, MmToPagePixels(30));
    EXPECT_EQ(back.Header.RowsPerPage, 12);
    // Saving the margins keeps the template's lines and cell texts unchanged.
    EXPECT_EQ(back.LineCount(), 3);
    EXPECT_EQ(back.CellAt(1, 0)->CellText(), QStringLiteral("#qx.name"));

    TMarginForm cancelled(file);
    ASSERT_TRUE(cancelled.FormActivate());
    // Cancelling leaves the form not accepted. The test does not reload the file after this.
    cancelled.BitBtn2Click();
    EXPECT_FALSE(cancelled.Accepted());
}

}  // namespace
