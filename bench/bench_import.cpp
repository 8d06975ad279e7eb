// The product import of a 10,000-row sheet: tidying the loaded grid, the
// checks against every stored product, and the write (one transaction, one
// prepared insert).
//
//   bench_import [--db=FILE] [--work=FILE] [--sql=FILE] [--xls=BOOK] [benchmark flags]
//
// The import writes, so it works on a database of its own (--work, else a
// temporary file): the delivered one, with the products of FILE (or
// $VELTRANO_BENCH_DB; read only) or, without one, a generated set at scale
// 0.1. --sql writes the same 10,000 inserts as a script for the sqlite3 shell:
//   sqlite3 WORK < SCRIPT   (it deletes its rows again at the end)
// --xls times reading the first sheet of an .xls workbook as the dialog does
// (sheet names, then the used range, each in its own reading process) and
// gives the peak memory of the largest reading process.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

#include "app/database_setup.h"
#include "synthetic/syntheticdata.h"
#include "masterdata/productimport.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/xlsreader.h"
#include "benchdb.h"

namespace {

constexpr int kRows = 10000;
constexpr int kClassId = 999999;

platform::Database& db() {
    return platform::Database::instance();
}

// A sheet as users keep one: a header line, then name, model, specification, unit.
QList<QStringList> sheet() {
    QList<QStringList> rows{{"产品名称", "型号", "规格", "计量单位"}};
    for (int i = 0; i < kRows - 1; ++i)
        rows << QStringList{QStringLiteral("导入电缆"), QStringLiteral("IMP-%1").arg(i / 100),
                            QStringLiteral("3*%1+1*%2").arg(i % 100).arg(i), QStringLiteral("米")};
    return rows;
}

const platform::GridModel& tidiedGrid() {
    static platform::GridModel grid;
    if (grid.gridRowCount() <= 2) {
        masterdata::loadRangeIntoGrid(grid, sheet());
        masterdata::TidyImportGrid(grid);
    }
    return grid;
}

void BM_TidyImportGrid(benchmark::State& state) {
    const QList<QStringList> rows = sheet();
    for (auto _ : state) {
        platform::GridModel grid;
        masterdata::loadRangeIntoGrid(grid, rows);
        masterdata::TidyImportGrid(grid);
        benchmark::DoNotOptimize(grid.gridRowCount());
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_TidyImportGrid)->Unit(benchmark::kMillisecond);

void BM_CheckImportRows(benchmark::State& state) {
    const platform::GridModel& grid = tidiedGrid();
    size_t failed = 0;
    for (auto _ : state)
        failed = masterdata::checkImportRows(grid).size();
    state.counters["rows"] = grid.dataRowCount();
    state.counters["failed"] = double(failed);
}
BENCHMARK(BM_CheckImportRows)->Unit(benchmark::kMillisecond);

void BM_ImportProducts(benchmark::State& state) {
    const platform::GridModel& grid = tidiedGrid();
    for (auto _ : state) {
        benchmark::DoNotOptimize(masterdata::importProducts(grid, kClassId));
        state.PauseTiming();
        db().execute(QStringLiteral("DELETE FROM cqproduct WHERE FClassID=?"), {kClassId});
        state.ResumeTiming();
    }
    state.counters["rows"] = grid.dataRowCount();
}
BENCHMARK(BM_ImportProducts)->Unit(benchmark::kMillisecond);

void BM_ReadXlsSheet(benchmark::State& state, const QString& book) {
    int rows = 0;
    for (auto _ : state) {
        const auto names = platform::ReadXlsSheetNames(book);
        if (!names || names->isEmpty()) {
            state.SkipWithError("the workbook cannot be read");
            return;
        }
        const auto range = platform::ReadXlsUsedRange(book, names->first());
        rows = range ? int(range->size()) : 0;
    }
    state.counters["rows"] = rows;
    // The largest reading process so far (they are waited for, so they count).
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    state.counters["reader_peak_MB"] = double(children.ru_maxrss) / 1024.0;
}

QString sqlText(const QString& text) {
    QString t = text;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The import's statements as the sqlite3 shell runs them, keys as the import takes them.
void writeScript(const QString& path) {
    const platform::GridModel& grid = tidiedGrid();
    const qlonglong key = db().scalar(QStringLiteral("SELECT COALESCE(MAX(FModelID),0)+1 FROM cqproduct")).toLongLong();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QByteArray out = ".timer on\nBEGIN;\nSELECT MAX(FModelID) FROM cqproduct;\n"
                     "SELECT MAX(FIndex) FROM cqproduct WHERE FClassID=999999;\n";
    for (int r = 1; r <= grid.lastDataRow(); ++r)
        out += QStringLiteral("INSERT INTO cqproduct(FModelID,FClassID,FName,FXinghao,FGuige,FUnit,FIndex) "
                              "VALUES(%1,%2,%3,%4,%5,%6,%7);\n")
                   .arg(key + r - 1)
                   .arg(kClassId)
                   .arg(sqlText(grid.cell(1, r)), sqlText(grid.cell(2, r)), sqlText(grid.cell(3, r)),
                        sqlText(grid.cell(4, r)))
                   .arg(r)
                   .toUtf8();
    out += "COMMIT;\nDELETE FROM cqproduct WHERE FClassID=999999;\n";
    f.write(out);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    bench::BenchArgs args = bench::parseBenchArgs(
        argc, argv, {QStringLiteral("--work="), QStringLiteral("--sql="), QStringLiteral("--xls=")});
    const QString source = args.db;
    QString work = args.options.value(QStringLiteral("--work="));
    const QString script = args.options.value(QStringLiteral("--sql="));
    if (args.options.contains(QStringLiteral("--xls=")))
        benchmark::RegisterBenchmark("BM_ReadXlsSheet", BM_ReadXlsSheet, args.options.value(QStringLiteral("--xls=")))
            ->Unit(benchmark::kMillisecond);
    QTemporaryDir tmp;
    try {
        if (work.isEmpty())
            work = tmp.filePath(QStringLiteral("import.db"));
        QFile::remove(work);
        app::CreateDeliveredDatabase(work);
        {
            platform::Database gen;
            gen.open(work, false);
            app::UpgradeDatabase(gen);
            if (source.isEmpty()) {
                std::fprintf(stderr, "no --db given: generating products at scale 0.1\n");
                synthetic::GenerateSyntheticData(gen, 1, synthetic::SyntheticDataSize::scaled(0.1));
            } else {
                gen.execute(QStringLiteral("DELETE FROM cqproduct"));
                gen.execute(QStringLiteral("ATTACH DATABASE ? AS src"), {source});
                gen.execute(QStringLiteral("INSERT INTO cqproduct SELECT * FROM src.cqproduct"));
                gen.execute(QStringLiteral("DETACH DATABASE src"));
            }
        }
        app::InitDatabase(work);
        std::fprintf(stderr, "%d stored products\n",
                     db().scalar(QStringLiteral("SELECT COUNT(*) FROM cqproduct")).toInt());
        if (!script.isEmpty())
            writeScript(script);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_import: %s\n", e.what());
        return 1;
    }
    bench::runBenchmarks(args);
    db().close();
    return 0;
}
