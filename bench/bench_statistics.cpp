// The statistics window's listings on a large database: each report computed,
// filled into a shown grid, sized and painted, beside sqlite3 running the same
// final statement on the same file (every row stepped, every value read as
// text). The two run in turns (ours, SQLite, ours, SQLite ...) inside one
// benchmark, so that the machine's drift enters both alike; each reports its
// median, the ratio of the medians and the range of the per-turn ratios, the
// medians of the window's steps (compute, fill, size, paint), and the memory
// the grid's listing takes: the growth of the heap in use while the grid
// holds it and the result being made (heap_mb), and of the resident size
// (rss_mb, which memory kept from an earlier case can hide).
//
//   bench_statistics [--db=FILE] [--write-sql=FILE] [benchmark flags]
//
// FILE (or $VELTRANO_BENCH_DB) is a database written by datagen; it is copied
// and upgraded (the upgrade builds the indexes) in a temporary folder, so the
// shared file stays as it is. Without one a smaller set
// ($VELTRANO_BENCH_SCALE, default 0.1) is generated first. The months and
// the year are those of the generator's last year, 2024; "all" is every year.
// --write-sql writes each case as a line "label<TAB>report<TAB>from<TAB>to<TAB>
// statement with its values", for bench/listing_sqlite.sh, which compares the
// listing tool with the sqlite3 shell.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <stdexcept>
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
#include "peakmemory.h"
#include "rawsqlite.h"

namespace {

struct Case {
    const char* label;
    const char* report;
    QDate from;
    QDate to;
};

const QDate kMonthFrom(2024, 1, 1), kMonthTo(2024, 1, 31), kYearFrom(2024, 1, 1), kYearTo(2024, 12, 31),
    kAllFrom(1990, 1, 1), kAllTo(2099, 12, 31);

const std::vector<Case>& cases() {
    static const std::vector<Case> c = {
        {"bill-records/month", "bill-records", kMonthFrom, kMonthTo},
        {"bill-records/year", "bill-records", kYearFrom, kYearTo},
        {"bill-records/all", "bill-records", kAllFrom, kAllTo},
        {"quote-all/month", "quote-all", kMonthFrom, kMonthTo},
        {"quote-all/year", "quote-all", kYearFrom, kYearTo},
        {"quote-all/all", "quote-all", kAllFrom, kAllTo},
        {"payment-records/month", "payment-records", kMonthFrom, kMonthTo},
        {"payment-records/year", "payment-records", kYearFrom, kYearTo},
        {"payment-records/all", "payment-records", kAllFrom, kAllTo},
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

double residentMb() {
    return double(bench::procStatusKb("VmRSS")) / 1024.0;
}

// The heap in use (the allocator's own count, unlike the resident size not
// clouded by memory freed earlier and kept for reuse).
double heapInUseMb() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The window's way (compute, fill the grid of a shown view, size the columns,
// paint) and SQLite's, in turns.
void BM_Listing(benchmark::State& state, const Case& c, const QString& path) {
    const sales::StatisticsReport* r = sales::findStatisticsReport(QString::fromLatin1(c.report));
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the database with sqlite3");
        return;
    }
    const core::listing::Statement st = statementOf(c);
    platform::GridModel grid;
    platform::GridView view(&grid);
    view.resize(1000, 600);
    view.show();
    QApplication::processEvents();
    const double before = residentMb();
    const double heapBefore = heapInUseMb();
    double rssMb = 0, heapMb = 0;
    std::vector<double> ours, theirs, ratios, computeMs, fillMs, sizeMs, paintMs;
    size_t rows = 0, sqliteRows = 0;
    for (auto _ : state) {
        QElapsedTimer t, part;
        t.start();
        {
            part.start();
            platform::Database& db = platform::Database::instance();
            const core::listing::ListingResult result =
                core::listing::computeListing(r->listing(db), st, core::listing::Formats::fromSysParas(), db);
            computeMs.push_back(part.nsecsElapsed() / 1e6);
            part.restart();
            view.beginUpdate();
            core::listing::fillGrid(grid, result);
            view.endUpdate();
            fillMs.push_back(part.nsecsElapsed() / 1e6);
            part.restart();
            view.autoSizeColumns();
            sizeMs.push_back(part.nsecsElapsed() / 1e6);
            part.restart();
            // The layout and the one paint the window's event loop would do.
            QApplication::processEvents();
            paintMs.push_back(part.nsecsElapsed() / 1e6);
            rows = result.rows.size();
            heapMb = std::max(heapMb, heapInUseMb() - heapBefore);
        }
        const double a = t.nsecsElapsed() / 1e6;
        rssMb = std::max(rssMb, residentMb() - before);
        t.restart();
        sqliteRows = size_t(bench::rawRead(h, st.sql, st.params));
        const double b = t.nsecsElapsed() / 1e6;
        state.SetIterationTime(a / 1000.0);
        ours.push_back(a);
        theirs.push_back(b);
        ratios.push_back(b > 0 ? a / b : 0);
    }
    sqlite3_close(h);
    const double m = median(ours), f = median(theirs);
    state.counters["ms"] = m;
    state.counters["sqlite_ms"] = f;
    state.counters["ratio"] = f > 0 ? m / f : 0;
    state.counters["ratio_min"] = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
    state.counters["rss_mb"] = rssMb;
    state.counters["heap_mb"] = heapMb;
    state.counters["compute_ms"] = median(computeMs);
    state.counters["fill_ms"] = median(fillMs);
    state.counters["size_ms"] = median(sizeMs);
    state.counters["paint_ms"] = median(paintMs);
    state.counters["rows"] = double(rows);
    state.counters["sqlite_rows"] = double(sqliteRows);
}

// Each case as the sqlite3 shell runs it: the values written into the text.
void writeSql(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + file.toStdString());
    for (const Case& c : cases()) {
        const core::listing::Statement st = statementOf(c);
        QString sql = st.sql;
        for (const QVariant& v : st.params) {
            const int at = int(sql.indexOf(QLatin1Char('?')));
            // Control characters as char(n), so that each case stays one line.
            QString lit = QStringLiteral("'");
            for (const QChar ch : v.toString()) {
                if (ch == QLatin1Char('\''))
                    lit += QStringLiteral("''");
                else if (ch.unicode() < 32)
                    lit += QStringLiteral("' || char(%1) || '").arg(int(ch.unicode()));
                else
                    lit += ch;
            }
            lit += QLatin1Char('\'');
            sql.replace(at, 1, lit);
        }
        f.write(QStringLiteral("%1\t%2\t%3\t%4\t%5;\n")
                    .arg(QLatin1String(c.label), QLatin1String(c.report), c.from.toString(Qt::ISODate),
                         c.to.toString(Qt::ISODate), sql)
                    .toUtf8());
    }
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
    bench::preferOffscreen();
    QApplication qapp(argc, argv);
    bench::BenchArgs args = bench::parseBenchArgs(argc, argv, {QStringLiteral("--write-sql=")});
    if (bench::helpAsked(args, "bench_statistics [--db=FILE] [--write-sql=FILE] [benchmark flags]\n  --db=FILE (or $VELTRANO_BENCH_DB): a database written by datagen, copied first;\n  without one a smaller set ($VELTRANO_BENCH_SCALE, default 0.1) is generated.\n  --write-sql=FILE: each case with its statement, for bench/listing_sqlite.sh."))
        return 0;
    QTemporaryDir tmp;
    QString path;
    try {
        path = bench::benchDatabase(args.db, tmp, 0.1, bench::GivenFile::Copy);
        app::InitDatabase(path);  // opens, upgrades (indexes included), loads the parameters
        if (args.options.contains(QStringLiteral("--write-sql=")))
            writeSql(args.options.value(QStringLiteral("--write-sql=")));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_statistics: %s\n", e.what());
        return 1;
    }
    for (const Case& c : cases()) {
        auto* b = benchmark::RegisterBenchmark((std::string("Listing/") + c.label).c_str(), BM_Listing, c, path);
        if (QByteArray(c.label).endsWith("/all")) {
            b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);  // seconds each
            continue;
        }
        b
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    }
    benchmark::RegisterBenchmark("PerRowLookups1000", BM_PerRowLookups1000)->Unit(benchmark::kMillisecond);
    bench::runBenchmarks(args);
    platform::Database::instance().close();
    return 0;
}
