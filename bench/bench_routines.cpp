// The shared routines on a large database: the product grid with every
// product, a balance, the structure cost, and the two sync routines.
//
//   bench_routines [--db=FILE] [benchmark flags]
//
// FILE (or $VELTRANO_BENCH_DB) is a database written by datagen, read from a
// copy in a temporary folder (set TMPDIR for room); without one
// a smaller set ($VELTRANO_BENCH_SCALE, default 0.1) is generated first into
// a temporary folder.
#include <benchmark/benchmark.h>

#include "benchdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include "app/database_setup.h"
#include "core/datafunctions.h"
#include "core/gridfill.h"
#include "core/salesroutines.h"
#include "synthetic/syntheticdata.h"
#include "platform/database.h"
#include "platform/gridmodel.h"

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

// The product library's search over every product, in its order.
const QString& productGridSql() {
    static const QString sql = core::GridSelectSql(QStringLiteral("cqproduct"), QStringLiteral("cqproduct")) +
                               QStringLiteral(" where fhide=0 order by fxinghao asc,fguige asc");
    return sql;
}

// Each iteration runs the statement and fills a grid of the table's
// layout with its rows.
void fillGridBench(benchmark::State& state, const QString& sql, const QString& table) {
    platform::GridModel grid;
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery q = db().query(sql);
        grid.beginUpdate();
        core::FillGridFromQuery(grid, q, table);
        grid.endUpdate();
        rows = grid.dataRowCount();
    }
    state.counters["rows"] = rows;
}

void BM_FillProductGrid(benchmark::State& state) {
    fillGridBench(state, productGridSql(), QStringLiteral("cqproduct"));
}
BENCHMARK(BM_FillProductGrid)->Unit(benchmark::kMillisecond);

// A long list: the newest 100,000 bill lines in the bill grid's layout.
void BM_FillBillGrid100k(benchmark::State& state) {
    const QString sql = core::GridSelectSql(QStringLiteral("cqsalebill"), QStringLiteral("cqsalebill")) +
                        QStringLiteral(" order by FInterID desc, FEntryID asc limit 100000");
    fillGridBench(state, sql, QStringLiteral("cqsalebill"));
}
BENCHMARK(BM_FillBillGrid100k)->Unit(benchmark::kMillisecond);

// The key with the most bill lines for a balance mode.
QString busiestKey(const char* column) {
    return db().scalar(QStringLiteral("SELECT %1 FROM cqsalebill WHERE %1 <> '' GROUP BY %1 ORDER BY COUNT(*) DESC "
                                      "LIMIT 1")
                           .arg(QLatin1String(column)))
        .toString();
}

void BM_GetOutstandingAmount(benchmark::State& state) {
    const int mode = int(state.range(0));
    static const QString keys[] = {busiestKey("fcs"), busiestKey("fcontractno"), busiestKey("fchepai")};
    const QString& key = keys[mode - 1];
    QString result;
    for (auto _ : state)
        benchmark::DoNotOptimize(result = core::GetOutstandingAmount(key, mode));
    state.SetLabel(QStringLiteral("%1 -> %2").arg(key, result).toStdString());
}
BENCHMARK(BM_GetOutstandingAmount)->Arg(core::ByCustomer)->Arg(core::ByContract)->Arg(core::ByInvoice)
    ->Unit(benchmark::kMicrosecond);

void BM_GetCustomerBalanceBefore(benchmark::State& state) {
    const QString key = busiestKey("fcs");
    for (auto _ : state)
        benchmark::DoNotOptimize(core::GetCustomerBalanceBefore(key, QStringLiteral("2020-01-01")));
}
BENCHMARK(BM_GetCustomerBalanceBefore)->Unit(benchmark::kMicrosecond);

void BM_GetProductMaterialCost(benchmark::State& state) {
    std::vector<std::pair<QString, QString>> products;
    QSqlQuery q = db().query(QStringLiteral("SELECT FXinghao, FGuige FROM cqproduct ORDER BY FModelID * 7919 % 10007 "
                                            "LIMIT 1000"));
    while (q.next())
        products.emplace_back(q.value(0).toString(), q.value(1).toString());
    size_t i = 0;
    for (auto _ : state) {
        const auto& p = products[i++ % products.size()];
        benchmark::DoNotOptimize(core::GetProductMaterialCost(p.first, p.second));
    }
}
BENCHMARK(BM_GetProductMaterialCost)->Unit(benchmark::kMicrosecond);

// Nothing to change: every quote line already holds its delivered quantity.
void BM_SyncQuoteOutQty_Current(benchmark::State& state) {
    core::SyncQuoteOutQty();
    for (auto _ : state)
        core::SyncQuoteOutQty();
}
BENCHMARK(BM_SyncQuoteOutQty_Current)->Unit(benchmark::kMillisecond);

// Every delivered quantity stale (as after re-saving every quote).
void BM_SyncQuoteOutQty_AllStale(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        db().execute(QStringLiteral("UPDATE cqsalequote SET FOutQty = 0"));
        state.ResumeTiming();
        core::SyncQuoteOutQty();
    }
}
BENCHMARK(BM_SyncQuoteOutQty_AllStale)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SyncBillPersonalCost(benchmark::State& state) {
    for (auto _ : state)
        core::SyncBillPersonalCost();
}
BENCHMARK(BM_SyncBillPersonalCost)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    bench::BenchArgs args = bench::parseBenchArgs(argc, argv);
    QTemporaryDir tmp;
    try {
        // The sync benchmarks write: they run on a copy, and the
        // generator's shared file stays as it is.
        const QString path =
            bench::benchDatabase(args.db, tmp, 0.1, bench::GivenFile::Copy);
        app::InitDatabase(path);  // opens, upgrades (indexes included), loads the parameters
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_routines: %s\n", e.what());
        return 1;
    }
    bench::runBenchmarks(args);
    db().close();
    return 0;
}
