// The template designer on a large template (100 lines of 20 cells with
// text): a full repaint of the page, and a merge, a typed text and a click
// each with the repaint of what they changed, as the designer does them.
#include "report/reportcontrol.h"

#include <benchmark/benchmark.h>

#include "benchdb.h"

#include <cstdio>

#include <QApplication>
#include <QImage>
#include <QRegion>
#include <QTemporaryDir>

namespace {

using namespace report;

constexpr int kLines = 100;
constexpr int kCells = 20;

struct Designer {
    Designer() : image(794, 1123, QImage::Format_RGB32) {
        control.SetCreportEdit(true);
        control.SetScale(100);
        TableEditor& ed = control.Editor();
        ed.NewTable(kCells, kLines);
        for (int l = 0; l < kLines; ++l)
            for (int c = 0; c < kCells; ++c)
                control.Table().CellAt(l, c)->SetCellText(QStringLiteral("单元%1").arg(l * kCells + c));
        control.UpdateLines();
        control.Editor().TakeDamage();
        file = dir.filePath(QStringLiteral("big.vlt"));
        control.SaveToFile(file);
    }
    // Paints what the last change left to repaint; the count of areas.
    qsizetype repaintChanges() {
        QRegion region;
        const QList<QRect> damage = control.Editor().TakeDamage();
        for (const QRect& r : damage)
            region += r.adjusted(-1, -1, 1, 1);
        control.render(&image, QPoint(), region);
        return damage.size();
    }
    void reload() {
        control.LoadFromFile(file);
        control.Editor().TakeDamage();
    }
    void selectBlock() {
        TableEditor& ed = control.Editor();
        ed.ClearSelection();
        for (int l = 40; l < 42; ++l)
            for (int c = 8; c < 10; ++c)
                ed.AddToSelection(control.Table().CellAt(l, c));
        ed.TakeDamage();
    }

    QTemporaryDir dir;
    QString file;
    TReportControl control;
    QImage image;
};

void BM_FullRepaint(benchmark::State& state) {
    Designer d;
    for (auto _ : state)
        d.control.render(&d.image);
    state.counters["cells"] = kLines * kCells;
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_MergeAndRepaint(benchmark::State& state) {
    Designer d;
    qsizetype areas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d.reload();
        d.selectBlock();
        state.ResumeTiming();
        if (!d.control.Editor().CombineCells()) {
            state.SkipWithError("merge refused");
            break;
        }
        areas = d.repaintChanges();
    }
    state.counters["areas"] = double(areas);
}
BENCHMARK(BM_MergeAndRepaint)->Unit(benchmark::kMillisecond);

// One key typed in the in-place editor: the cell's text, the layout and the
// repaint of the cell.
void BM_TypeAndRepaint(benchmark::State& state) {
    Designer d;
    TReportCell* cell = d.control.Table().CellAt(40, 8);
    int n = 0;
    for (auto _ : state) {
        d.control.Editor().SetCellText(cell, QStringLiteral("输入%1").arg(++n % 1000));
        d.repaintChanges();
    }
}
BENCHMARK(BM_TypeAndRepaint)->Unit(benchmark::kMicrosecond);

// A click: the old selection let go, one cell selected, both repainted.
void BM_SelectAndRepaint(benchmark::State& state) {
    Designer d;
    TableEditor& ed = d.control.Editor();
    int n = 0;
    for (auto _ : state) {
        ++n;
        ed.ClearSelection();
        ed.AddToSelection(ed.CellAtPoint(QPoint(100 + (n % 600), 60 + (n % 1000))));
        d.repaintChanges();
    }
}
BENCHMARK(BM_SelectAndRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::preferOffscreen();
    QApplication app(argc, argv);
    // Takes --db like every benchmark program, so one command line runs them
    // all, but reads no database: it builds its template in memory.
    bench::BenchArgs args = bench::parseBenchArgs(argc, argv);
    if (bench::helpAsked(args, "bench_designer [--db=FILE, not read] [benchmark flags]\n  builds its template in memory and reads no database; --db is accepted and not used."))
        return 0;
    return bench::runBenchmarksReadingNoDatabase(args, "bench_designer", "its template");
}
