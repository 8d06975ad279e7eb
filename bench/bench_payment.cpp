// The payment window's look-ups on a large database: the three amounts owed
// (customer, contract number, invoice number) shown while the user types, the
// lists of numbers that still owe, the bill numbers of a contract, and the
// payments of the busiest month in the list grid.
//
//   bench_payment [--db=FILE] [benchmark flags]
//
// FILE (or $VELTRANO_BENCH_DB) is a database written by datagen and brought
// to the current schema by the program (its indexes); it is only read. The
// file is checked for missing indexes first. bench/payment_sqlite.sh runs the
// same statements in the sqlite3 shell for comparison. Without a file a
// smaller set ($VELTRANO_BENCH_SCALE, default 0.1) is generated first.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/database_setup.h"
#include "app/indexes.h"
#include "core/gridfill.h"
#include "core/salesroutines.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "sales/paymentlookups.h"
#include "synthetic/syntheticdata.h"

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

// The key with the most bill lines for a column.
QString busiestKey(const char* column) {
    return db().scalar(QStringLiteral("SELECT %1 FROM cqsalebill WHERE %1 <> '' GROUP BY %1 "
                                      "ORDER BY COUNT(*) DESC, %1 LIMIT 1")
                           .arg(QLatin1String(column)))
        .toString();
}

const QString& customer() {
    static const QString k = busiestKey("fcs");
    return k;
}
const QString& contract() {
    static const QString k = busiestKey("fcontractno");
    return k;
}
const QString& invoice() {
    static const QString k = busiestKey("fchepai");
    return k;
}

void BM_Outstanding(benchmark::State& state) {
    const int mode = int(state.range(0));
    const QString& key = mode == core::ByCustomer ? customer() : mode == core::ByContract ? contract() : invoice();
    QString result;
    for (auto _ : state)
        benchmark::DoNotOptimize(result = core::GetOutstandingAmount(key, mode));
    state.SetLabel(QStringLiteral("%1 -> %2").arg(key, result).toStdString());
}
BENCHMARK(BM_Outstanding)
    ->ArgName("mode")
    ->Arg(core::ByCustomer)
    ->Arg(core::ByContract)
    ->Arg(core::ByInvoice)
    ->Unit(benchmark::kMicrosecond);

void BM_OwingContractsOfCustomer(benchmark::State& state) {
    qsizetype n = 0;
    for (auto _ : state)
        n = sales::OwingContractsOfCustomer(customer()).size();
    state.counters["items"] = double(n);
}
BENCHMARK(BM_OwingContractsOfCustomer)->Unit(benchmark::kMillisecond);

void BM_OwingInvoicesOfCustomer(benchmark::State& state) {
    qsizetype n = 0;
    for (auto _ : state)
        n = sales::OwingInvoicesOfCustomer(customer()).size();
    state.counters["items"] = double(n);
}
BENCHMARK(BM_OwingInvoicesOfCustomer)->Unit(benchmark::kMillisecond);

void BM_OwingContractsOfCustomerInvoice(benchmark::State& state) {
    const QString inv = db().scalar(QStringLiteral("SELECT fchepai FROM cqsalebill WHERE fcs = ? AND "
                                                   "fchepai <> '' GROUP BY fchepai ORDER BY COUNT(*) DESC "
                                                   "LIMIT 1"),
                                    {customer()})
                            .toString();
    qsizetype n = 0;
    for (auto _ : state)
        n = sales::OwingContractsOfCustomerInvoice(customer(), inv).size();
    state.counters["items"] = double(n);
}
BENCHMARK(BM_OwingContractsOfCustomerInvoice)->Unit(benchmark::kMicrosecond);

void BM_BillNumbersOfContract(benchmark::State& state) {
    qsizetype n = 0;
    for (auto _ : state)
        n = sales::BillNumbersOfContract(contract()).size();
    state.counters["items"] = double(n);
}
BENCHMARK(BM_BillNumbersOfContract)->Unit(benchmark::kMicrosecond);

// The list of the month with the most payments, into the grid.
void BM_PaymentListBusiestMonth(benchmark::State& state) {
    const QString month = db().scalar(QStringLiteral("SELECT substr(fdate, 1, 7) AS m FROM cqsaleshoukuan "
                                                     "GROUP BY m ORDER BY COUNT(*) DESC LIMIT 1"))
                              .toString();
    const QDate from = QDate::fromString(month + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    const core::BoundSql st = sales::PaymentListStatement(from, from.addMonths(1).addDays(-1));
    platform::GridModel grid;
    for (auto _ : state)
        core::FillGrid(grid, st, QStringLiteral("cqsaleshoukuan"));
    state.counters["rows"] = grid.dataRowCount();
    state.SetLabel(month.toStdString());
}
BENCHMARK(BM_PaymentListBusiestMonth)->Unit(benchmark::kMillisecond);

void BM_PaymentNames(benchmark::State& state) {
    for (auto _ : state)
        for (const char* c : {"fzhidan", "fjingshou", "fyewuyuan"})
            benchmark::DoNotOptimize(sales::PaymentNames(QString::fromLatin1(c)));
}
BENCHMARK(BM_PaymentNames)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    QString path = qEnvironmentVariable("VELTRANO_BENCH_DB");
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--db=", 5) == 0)
            path = QString::fromLocal8Bit(argv[i] + 5);
        else
            rest.push_back(argv[i]);
    }
    QTemporaryDir tmp;
    try {
        if (path.isEmpty()) {
            const double scale = qEnvironmentVariableIsSet("VELTRANO_BENCH_SCALE")
                                     ? qEnvironmentVariable("VELTRANO_BENCH_SCALE").toDouble()
                                     : 0.1;
            path = tmp.filePath(QStringLiteral("bench.db"));
            std::fprintf(stderr, "no --db given: generating a data set at scale %g into %s\n", scale,
                         qPrintable(path));
            app::CreateDeliveredDatabase(path);
            platform::Database gen;
            gen.open(path, false);
            app::UpgradeDatabase(gen);
            synthetic::GenerateSyntheticData(gen, 1, synthetic::SyntheticDataSize::scaled(scale));
        }
        // Opened as it is: the benchmarks only read. Without the program's
        // indexes the figures would measure full scans, so say which are missing.
        db().open(path, false);
        const QStringList missing = app::MissingIndexStatements(db());
        for (const QString& sql : missing)
            std::fprintf(stderr, "bench_payment: the file lacks index %s (start the program on a copy "
                                 "to upgrade it)\n",
                         qPrintable(app::IndexName(sql)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_payment: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "keys: customer %s, contract %s, invoice %s\n", qPrintable(customer()),
                 qPrintable(contract()), qPrintable(invoice()));
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db().close();
    return 0;
}
