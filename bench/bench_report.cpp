// Page building of a bill-shaped report: both passes, page files included,
// with the real text measurer, without and with the progress window. Reports
// pages and detail lines per second for 1,000, 10,000 and 50,000 detail
// records, so that the growth with the record count shows. Then the PDF
// writing of a 50-page report: the print job with its text maps, beside Qt's
// PDF writer drawing the same pages alone. Text is measured and drawn in the
// program's fonts.
#include "platform/localisation.h"
#include "platform/messages.h"
#include "report/dataset.h"
#include "report/printing.h"
#include "report/progresswindow.h"
#include "report/reportruntime.h"

#include <benchmark/benchmark.h>

#include "benchdb.h"
#include "peakmemory.h"

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

using namespace report;

TReportLine* addLine(TReportTable& t, const QList<std::pair<QString, int>>& cells, int dragHeight = 0,
                     const QStringList& formats = {}) {
    TReportLine* line = t.AddLine();
    line->SetDragHeight(dragHeight);
    int left = t.Header.LeftMarginPx;
    for (int i = 0; i < cells.size(); ++i) {
        TReportCell* cell = line->AddCell();
        cell->SetCellLeft(left);
        cell->SetCellWidth(cells[i].second);
        cell->SetCellText(cells[i].first);
        if (i < formats.size())
            cell->SetDisplayFormat(formats[i]);
        left += cells[i].second;
    }
    return line;
}

// The sale bill: title, customer block, captions, one DetailLine of nine
// columns, a page subtotal footer and the grand total with capitals and
// signatures at the end.
void buildBillTemplate(TReportTable& t) {
    const int w = 614;  // 768 - 2 x 77
    TReportLine* title = addLine(t, {{"销售单", w}}, 40);
    title->Cell(0)->SetHorzAlign(1);
    addLine(t, {{"客户：", 80}, {"`客户", 230}, {"单号：", 80}, {"`单号", 224}});
    addLine(t, {{"日期：", 80}, {"`DATE", 230}, {"页码：", 80}, {"`PAGENUM/", 224}});
    addLine(t, {{"序号", 50}, {"产品名称", 110}, {"型号", 70}, {"规格", 90}, {"单位", 40},
                {"数量", 60}, {"单价", 60}, {"金额", 74}, {"备注", 60}});
    addLine(t,
            {{"#qx.序号", 50}, {"#qx.产品名称", 110}, {"#qx.型号", 70}, {"#qx.规格", 90}, {"#qx.单位", 40},
             {"#qx.数量", 60}, {"#qx.单价", 60}, {"#qx.金额", 74}, {"#qx.备注", 60}},
            0, {"", "", "", "", "", "0.00", "0.00", "0,.00", ""});
    addLine(t, {{"本页小计", 460}, {"`SUMPAGE(6)", 60}, {"", 60}, {"`SUMPAGE(8)", 74}, {"", 60}}, 0,
            {"", "0.00", "", "0,.00", ""});
    addLine(t, {{"合计", 460}, {"`SUMALL(6)", 60}, {"", 60}, {"`SUMALL(8)", 74}, {"", 60}}, 0,
            {"", "0.00", "", "0,.00", ""});
    addLine(t, {{"大写金额：", 100}, {"`大写", 514}});
    addLine(t, {{"制单：", 80}, {"`制单", 150}, {"审核：", 80}, {"", 150}, {"收货人签字：", 154}}, 40);
    t.Layout();
}

std::unique_ptr<MemoryDataset> billRows(int n) {
    auto ds = std::make_unique<MemoryDataset>(
        QStringList{"序号", "产品名称", "型号", "规格", "单位", "数量", "单价", "金额", "备注"},
        QVector<FieldKind>{FieldKind::Number, FieldKind::Text, FieldKind::Text, FieldKind::Text, FieldKind::Text,
                           FieldKind::Number, FieldKind::Number, FieldKind::Number, FieldKind::Text});
    static const char* const models[] = {"YJV", "VV", "BV", "RVV", "KVV"};
    for (int i = 1; i <= n; ++i) {
        const double qty = 10 + i % 90;
        const double price = 3.5 + (i % 17) * 1.25;
        ds->appendRow({i, QStringLiteral("电力电缆%1").arg(i % 40), QString::fromLatin1(models[i % 5]),
                       QStringLiteral("3×%1+1×%2").arg(16 + i % 5 * 9).arg(10 + i % 3 * 6), QStringLiteral("米"),
                       qty, price, qty * price, i % 7 == 0 ? QStringLiteral("加急，请于本周内送达工地仓库") : QString()});
    }
    return ds;
}

// A runtime with the bill template, its variables and n detail records.
struct BillReport {
    explicit BillReport(int n) : rows(billRows(n)) {
        buildBillTemplate(rt.Template());
        rt.SetWorkingPageSize(rt.Header().PageWidthPx, rt.Header().PageHeightPx);
        rt.SetDataset("qx", rows.get());
        rt.SetVarValue("客户", "华东电缆工程有限公司");
        rt.SetVarValue("单号", "XS-20261212-0001");
        rt.SetVarValue("大写", "壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分");
        rt.SetVarValue("制单", "管理员");
    }
    std::unique_ptr<MemoryDataset> rows;
    TReportRunTime rt;
};

void reportRates(benchmark::State& state, long long pages, int n, int lastPageCount) {
    state.counters["pages"] = double(lastPageCount);
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    state.counters["lines/s"] =
        benchmark::Counter(double(n) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetComplexityN(n);
}

// 1,000 to 50,000 detail records, in ms, with the growth fitted to n.
void billSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

// Both passes and the page files of range(0) detail records, each iteration.
void buildBillPages(benchmark::State& state) {
    const int n = int(state.range(0));
    BillReport report(n);
    long long pages = 0;
    for (auto _ : state) {
        QString error, detail;
        if (!report.rt.BuildAllPages(&error, &detail)) {
            state.SkipWithError(detail.toStdString().c_str());
            break;
        }
        pages += report.rt.PageCount();
        report.rt.ClearTempFolder();
    }
    reportRates(state, pages, n, report.rt.PageCount());
}

// Both passes and the page files, as a preview or print does it.
void BM_BuildBillPages(benchmark::State& state) {
    bench::QuietMessages quiet;
    buildBillPages(state);
}
BENCHMARK(BM_BuildBillPages)->Apply(billSizes);

// The same with the progress window of a preview or print: "第 n 页" shown
// while the pages are written.
void BM_BuildBillPagesWithProgress(benchmark::State& state) {
    bench::QuietMessages quiet;
    const RuntimeHooks saved = ReportRuntimeHooks();
    InstallProgressWindow();
    buildBillPages(state);
    ReportRuntimeHooks() = saved;
}
BENCHMARK(BM_BuildBillPagesWithProgress)->Apply(billSizes);

// The counting pass alone: filling, measuring and breaking, no disk.
void BM_CountBillPages(benchmark::State& state) {
    bench::QuietMessages quiet;
    const int n = int(state.range(0));
    BillReport report(n);
    long long pages = 0;
    for (auto _ : state)
        pages += report.rt.BuildPages(0, 0);
    reportRates(state, pages, n, report.rt.PageCount());
}
BENCHMARK(BM_CountBillPages)->Apply(billSizes);

// The highest resident memory of the process so far, in MiB.
double peakMemoryMiB() {
    return double(bench::procStatusKb("VmHWM")) / 1024.0;
}

// A bill report of 50 built pages: the detail count is found from the rows
// a page takes.
struct FiftyPageBill {
    FiftyPageBill() {
        int n = 1000;
        for (int attempt = 0; attempt < 6; ++attempt) {
            report = std::make_unique<BillReport>(n);
            if (!report->rt.BuildAllPages())
                return;
            const int pages = report->rt.PageCount();
            if (pages == 50)
                return;
            report->rt.ClearTempFolder();
            n = std::max(1, n * 50 / std::max(pages, 1) - (pages > 50 ? 1 : -1));
        }
    }
    int pages() const { return report ? report->rt.PageCount() : 0; }
    std::unique_ptr<BillReport> report;
};

void reportPdf(benchmark::State& state, long long pages, int pageCount, const QString& file,
               const QElapsedTimer& timer) {
    state.counters["pages"] = double(pageCount);
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    state.counters["ms/pdf"] = double(timer.elapsed()) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["kB/pdf"] = double(QFileInfo(file).size()) / 1024.0;
    state.counters["peakMiB"] = peakMemoryMiB();
}

// The print job into a PDF file: every page file read back and drawn, then
// the fonts' text maps written from what was drawn.
void BM_PrintBillPdf(benchmark::State& state) {
    bench::QuietMessages quiet;
    FiftyPageBill bill;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bill.pdf"));
    PrintOutput() = {file, 0, 0};
    long long pages = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        if (!PrintPages(bill.report->rt, true)) {
            state.SkipWithError("print job failed");
            break;
        }
        pages += bill.pages();
    }
    PrintOutput() = {};
    reportPdf(state, pages, bill.pages(), file, timer);
}
BENCHMARK(BM_PrintBillPdf)->Unit(benchmark::kMillisecond);

// The floor: Qt's PDF writer drawing the same page files, nothing noted,
// no maps written.
void BM_QtPdfWriterAlone(benchmark::State& state) {
    bench::QuietMessages quiet;
    FiftyPageBill bill;
    TReportRunTime& rt = bill.report->rt;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bill.pdf"));
    long long pages = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        ConfigurePrinter(printer);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        QPainter painter(&printer);
        const QSizeF printable = printer.pageRect(QPrinter::DevicePixel).size();
        for (int n = 1; n <= rt.PageCount(); ++n) {
            rt.ReadPageFile(rt.PageFileName(n));
            RenderPage(painter, printable, rt.ReadPage(), QSize(rt.PageWidth(), rt.PageHeight()));
            rt.ReadPage().Clear();
            if (n < rt.PageCount())
                printer.newPage();
        }
        painter.end();
        pages += rt.PageCount();
    }
    reportPdf(state, pages, bill.pages(), file, timer);
}
BENCHMARK(BM_QtPdfWriterAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::preferOffscreen();
    QApplication app(argc, argv);
    // The Windows faces of templates drawn in the CJK font, as the program does.
    platform::installFontSubstitutions();
    // Takes --db like every benchmark program, so one command line runs them
    // all, but reads no database: it builds its bill-shaped records in memory.
    bench::BenchArgs args = bench::parseBenchArgs(argc, argv);
    if (bench::helpAsked(args, "bench_report [--db=FILE, not read] [benchmark flags]\n  builds its bill-shaped records in memory and reads no database; --db is accepted and not used."))
        return 0;
    return bench::runBenchmarksReadingNoDatabase(args, "bench_report", "its bill-shaped records");
}
