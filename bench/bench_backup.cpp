// Backup and the checks of a restore on a large database: the copy SQLite
// writes, and the private copy a restore makes and checks before the swap.
// Neither writes to the database itself. And the refusal of a large file
// that is no database (--junk-mb=N, default 1024 MB of text), beside SQLite
// opening it and reading its schema, interleaved: ratio and peak memory.
//
//   bench_backup [--db=FILE] [--junk-mb=N] [benchmark flags]
//
// FILE (or $VELTRANO_BENCH_DB) is a database written by datagen; without one
// a smaller set ($VELTRANO_BENCH_SCALE, default 0.1) is generated first into
// a temporary folder. The copies go to a temporary folder and are removed.
#include <benchmark/benchmark.h>

#include "benchdb.h"
#include "interleaved.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

#include "app/database_setup.h"
#include "core/backup.h"
#include "platform/database.h"
#include "synthetic/syntheticdata.h"

namespace {

QString g_source;
int g_junkMb = 1024;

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

// A restore of a file that is no database: refused from its header, before
// anything is copied beside the database.
void BM_RefuseJunkRestore(benchmark::State& state) {
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.TQS"));
    {
        QFile f(junk);
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the junk file");
            return;
        }
        const QByteArray chunk = QByteArray("这不是数据库。").repeated((1 << 20) / 21 + 1).left(1 << 20);
        for (int i = 0; i < g_junkMb; ++i)
            f.write(chunk);
    }
    const QString database = dir.filePath(QStringLiteral("deruro.db"));
    auto ours = [&] {
        try {
            core::PrepareRestore(junk, database);
            state.SkipWithError("the junk file was taken");
        } catch (const core::BackupError&) {
        }
    };
    // SQLite's own way to find out: open the file, read the schema.
    auto floor = [&] {
        sqlite3* h = nullptr;
        sqlite3_open_v2(QFile::encodeName(junk).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        const int rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        if (rc != SQLITE_NOTADB)
            state.SkipWithError("SQLite read the junk file");
    };
    bench::Interleaved turns;
    turns.run(state, ours, floor);
    state.counters["MB"] = g_junkMb;
    turns.report(state);
    // Nothing was copied beside the database.
    state.counters["left_files"] = double(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size() - 1);
}
BENCHMARK(BM_RefuseJunkRestore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    bench::BenchArgs args = bench::parseBenchArgs(argc, argv, {QStringLiteral("--junk-mb=")});
    if (args.options.contains(QStringLiteral("--junk-mb=")))
        g_junkMb = std::max(1, args.options.value(QStringLiteral("--junk-mb=")).toInt());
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
