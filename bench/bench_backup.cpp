// Backup and the checks of a restore on a large database: the copy SQLite
// writes, and the private copy a restore makes and checks before the swap.
// Neither writes to the database itself.
//
//   bench_backup [--db=FILE] [benchmark flags]
//
// FILE (or $VELTRANO_BENCH_DB) is a database written by datagen; without one
// a smaller set ($VELTRANO_BENCH_SCALE, default 0.1) is generated first into
// a temporary folder. The copies go to a temporary folder and are removed.
#include <benchmark/benchmark.h>

#include "benchdb.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

#include "app/database_setup.h"
#include "core/backup.h"
#include "platform/database.h"
#include "synthetic/syntheticdata.h"

namespace {

QString g_source;

platform::Database& db() {
    return platform::Database::instance();
}

void BM_Backup(benchmark::State& state) {
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("bench.TQS"));
    for (auto _ : state) {
        core::BackupDatabase(db(), target);
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
    }
    state.counters["MB"] = double(QFileInfo(g_source).size()) / (1 << 20);
}
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(3);

// The copy beside the database and its quick_check, without the upgrade.
void BM_PrepareRestore(benchmark::State& state) {
    QTemporaryDir data;
    const QString database = data.filePath(QStringLiteral("deruro.db"));
    for (auto _ : state) {
        core::RestoreCopy copy = core::PrepareRestore(g_source, database);
        benchmark::DoNotOptimize(copy.copyPath());
    }
}
BENCHMARK(BM_PrepareRestore)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    bench::BenchArgs args = bench::parseBenchArgs(argc, argv);
    QTemporaryDir tmp;
    try {
        const QString path = bench::benchDatabase(args.db, tmp, 0.1);
        // Opened as it is: the benchmarks only read it.
        db().open(path, false);
        g_source = path;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_backup: %s\n", e.what());
        return 1;
    }
    bench::runBenchmarks(args);
    db().close();
    return 0;
}
