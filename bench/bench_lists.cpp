// The list windows on a large database: the customer window opening (tree and
// first class) and its search, beside the product library's search.
//
//   bench_lists [--db=FILE] [benchmark flags]
//
// FILE (or $VELTRANO_BENCH_DB) is a database written by datagen; it is only
// read. Without one a smaller set ($VELTRANO_BENCH_SCALE, default 0.1) is
// generated first into a temporary folder.
#include <benchmark/benchmark.h>

#include "benchdb.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

#include "app/database_setup.h"
#include "core/gridfill.h"
#include "masterdata/customerrules.h"
#include "masterdata/customerwindows.h"
#include "masterdata/productlibrary.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "synthetic/syntheticdata.h"

namespace {

using namespace masterdata;

// Showing the window: its class tree, and the first class listed in the grid.
void BM_CustomerWindowOpen(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        TfrmCustomer w;
        w.show();
        rows = w.grid()->dataRowCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_CustomerWindowOpen)->Unit(benchmark::kMillisecond);

// A search typed into the open window: one term, then two.
void BM_CustomerWindowSearch(benchmark::State& state, const char* text) {
    TfrmCustomer w;
    w.show();
    int rows = 0;
    for (auto _ : state) {
        w.edsearch->setText(QString::fromUtf8(text));
        w.sbsearchClick();
        rows = w.grid()->dataRowCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK_CAPTURE(BM_CustomerWindowSearch, one_term, "电缆")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerWindowSearch, two_terms, "电缆 0592")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerWindowSearch, wildcard_literal, "100%")->Unit(benchmark::kMillisecond);

// The same searches as statements and grid fill only, and the product search.
void BM_SearchFill(benchmark::State& state, const ListKind& kind, const char* text) {
    const BoundSql q = searchListQuery(kind, QString::fromUtf8(text));
    platform::GridModel grid;
    int rows = 0;
    for (auto _ : state) {
        core::FillGrid(grid, q, kind.gridKey);
        rows = grid.dataRowCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK_CAPTURE(BM_SearchFill, customers, customerListKind(), "电缆")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchFill, products, productListKind(), "YJV 95")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    bench::BenchArgs args = bench::parseBenchArgs(argc, argv);
    QTemporaryDir tmp;
    try {
        const QString path = bench::benchDatabase(args.db, tmp, 0.1);
        // Opened as it is, without the upgrade: the benchmarks only read.
        platform::Database::instance().open(path, false);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_lists: %s\n", e.what());
        return 1;
    }
    bench::runBenchmarks(args);
    platform::Database::instance().close();
    return 0;
}
