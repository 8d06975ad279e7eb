// The statistics window's listings on a large database: each report computed,
// filled into a shown grid and sized, beside sqlite3 running the same final
// statement on the same file (every row stepped, every value read as text).
//
//   bench_statistics [--db=FILE] [benchmark flags]
//
// FILE (or $VELTRANO_BENCH_DB) is a database written by datagen; it is copied
// and upgraded (the upgrade builds the indexes) in a temporary folder, so the
// shared file stays as it is. Without one a smaller set
// ($VELTRANO_BENCH_SCALE, default 0.1) is generated first. The months and
// the year are those of the generator's last year, 2024.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

#include "app/database_setup.h"
#include "core/listing/listingcompute.h"
#include "core/listing/listingfill.h"
#include "core/salesroutines.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "sales/statistics/statisticsreports.h"
#include "benchdb.h"

namespace {

struct Case {
    const char* label;
    const char* report;
    QDate from;
    QDate to;
};

const QDate kMonthFrom(2024, 1, 1), kMonthTo(2024, 1, 31), kYearFrom(2024, 1, 1), kYearTo(2024, 12, 31);

const std::vector<Case>& cases() {
    static const std::vector<Case> c = {
        {"bill-records/month", "bill-records", kMonthFrom, kMonthTo},
        {"bill-records/year", "bill-records", kYearFrom, kYearTo},
        {"quote-all/month", "quote-all", kMonthFrom, kMonthTo},
        {"quote-all/year", "quote-all", kYearFrom, kYearTo},
        {"payment-records/year", "payment-records", kYearFrom, kYearTo},
        {"sum-customer/year", "sum-customer", kYearFrom, kYearTo},
        {"sum-product/year", "sum-product", kYearFrom, kYearTo},
        {"sum-customer-product/year", "sum-customer-product", kYearFrom, kYearTo},
        {"sum-product-customer/year", "sum-product-customer", kYearFrom, kYearTo},
        {"sum-customer-contract", "sum-customer-contract", kYearFrom, kYearTo},
        {"sum-customer-invoicing", "sum-customer-invoicing", kYearFrom, kYearTo},
        {"sum-customer-invoiceno", "sum-customer-invoiceno", kYearFrom, kYearTo},
        {"receivables-customer", "receivables-customer", kYearFrom, kYearTo},
        {"receivables-contract", "receivables-contract", kYearFrom, kYearTo},
    };
    return c;
}

core::listing::Statement statementOf(const Case& c) {
    const sales::StatisticsReport* r = sales::findStatisticsReport(QString::fromLatin1(c.report));
    return r->statement({c.from, c.to, QString()});
}

// The window's way: compute, fill the grid of a shown view, size the columns.
void BM_Listing(benchmark::State& state, const Case& c) {
    const sales::StatisticsReport* r = sales::findStatisticsReport(QString::fromLatin1(c.report));
    platform::GridModel grid;
    platform::GridView view(&grid);
    view.resize(1000, 600);
    view.show();
    size_t rows = 0;
    for (auto _ : state) {
        platform::Database& db = platform::Database::instance();
        const core::listing::ListingResult result =
            core::listing::computeListing(r->listing(db), r->statement({c.from, c.to, QString()}),
                                          core::listing::Formats::fromSysParas(), db);
        view.beginUpdate();
        core::listing::fillGrid(grid, result);
        view.endUpdate();
        view.autoSizeColumns();
        QApplication::processEvents();
        rows = result.rows.size();
    }
    state.counters["rows"] = double(rows);
}

// sqlite3 on the same file: the same statement, every row stepped and every
// value read as text.
void BM_Sqlite(benchmark::State& state, const Case& c, const QString& path) {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the database with sqlite3");
        return;
    }
    const core::listing::Statement st = statementOf(c);
    const QByteArray sql = st.sql.toUtf8();
    size_t rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &stmt, nullptr);
        for (int i = 0; i < st.params.size(); ++i) {
            const QByteArray v = st.params[i].toString().toUtf8();
            sqlite3_bind_text(stmt, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        rows = 0;
        const int cols = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int col = 0; col < cols; ++col)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, col));
            ++rows;
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(h);
    state.counters["rows"] = double(rows);
}

// What the per-row look-ups would cost: one paid and one receivable look-up
// per contract row, for the first 1,000 contracts.
void BM_PerRowLookups1000(benchmark::State& state) {
    QStringList keys;
    QSqlQuery q = platform::Database::instance().query(
        QStringLiteral("SELECT DISTINCT fcontractno FROM cqsalebill WHERE fcontractno <> '' LIMIT 1000"));
    while (q.next())
        keys << q.value(0).toString();
    for (auto _ : state)
        for (const QString& k : keys) {
            benchmark::DoNotOptimize(core::GetReceivedAmount(k, core::ByContract));
            benchmark::DoNotOptimize(core::GetOutstandingAmount(k, core::ByContract));
        }
    state.counters["rows"] = double(keys.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    bench::BenchArgs args = bench::parseBenchArgs(argc, argv);
    QTemporaryDir tmp;
    QString path;
    try {
        path = bench::benchDatabase(args.db, tmp, 0.1, bench::GivenFile::Copy);
        app::InitDatabase(path);  // opens, upgrades (indexes included), loads the parameters
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_statistics: %s\n", e.what());
        return 1;
    }
    for (const Case& c : cases()) {
        benchmark::RegisterBenchmark((std::string("Listing/") + c.label).c_str(), BM_Listing, c)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        benchmark::RegisterBenchmark((std::string("Sqlite/") + c.label).c_str(), BM_Sqlite, c, path)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }
    benchmark::RegisterBenchmark("PerRowLookups1000", BM_PerRowLookups1000)->Unit(benchmark::kMillisecond);
    bench::runBenchmarks(args);
    platform::Database::instance().close();
    return 0;
}
