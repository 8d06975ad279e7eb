// The payment window's look-ups on a large database: the three amounts owed
// (customer, contract number, invoice number) shown while the user types,
// beside SQLite's own C interface running the same statement on a second
// connection; the lists of numbers that still owe, the bill numbers of a
// contract, the payments of the busiest month in the list grid, and the
// window itself (opening, leaving the customer box).
//
//   bench_payment [--db=FILE] [benchmark flags]
//
// FILE (or $VELTRANO_BENCH_DB) is a database written by datagen and brought
// to the current schema by the program (its indexes); it is only read. The
// file is checked for missing indexes first. bench/payment_sqlite.sh runs the
// same statements in the sqlite3 shell. Without a file a smaller set
// ($VELTRANO_BENCH_SCALE, default 0.1) is generated first. Runs on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include "benchdb.h"
#include "rawsqlite.h"

#include <QApplication>
#include <QComboBox>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

#include "app/database_setup.h"
#include "app/indexes.h"
#include "core/gridfill.h"
#include "core/salesroutines.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "platform/gridmodel.h"
#include "sales/paymentlookups.h"
#include "sales/saleshoukuan.h"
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

sqlite3* g_raw = nullptr;  // the comparison connection, read-only

// The statement GetOutstandingAmount runs, prepared once on the bare C
// interface: bind the key twice, step, read both sums, reset.
void BM_Outstanding_sqlite3(benchmark::State& state) {
    const int mode = int(state.range(0));
    const char* bill = mode == core::ByCustomer ? "fcs" : mode == core::ByContract ? "fcontractno" : "fchepai";
    const char* payment = mode == core::ByCustomer ? "fcs" : mode == core::ByContract ? "fcontractno" : "FInvoiceNo";
    const QByteArray sql =
        QStringLiteral("SELECT (SELECT COALESCE(SUM(famount), 0) FROM cqsalebill WHERE %1 = ?), "
                       "(SELECT COALESCE(SUM(famount), 0) FROM cqsaleshoukuan WHERE %2 = ?)")
            .arg(QLatin1String(bill), QLatin1String(payment))
            .toUtf8();
    const QByteArray key =
        (mode == core::ByCustomer ? customer() : mode == core::ByContract ? contract() : invoice()).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(g_raw, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(g_raw));
        return;
    }
    double diff = 0;
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, key.constData(), int(key.size()), SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW)
            diff = sqlite3_column_double(st, 0) - sqlite3_column_double(st, 1);
        sqlite3_reset(st);
        benchmark::DoNotOptimize(diff);
    }
    sqlite3_finalize(st);
    state.SetLabel(QStringLiteral("%1 -> %2").arg(QString::fromUtf8(key)).arg(diff, 0, 'f', 2).toStdString());
}
BENCHMARK(BM_Outstanding_sqlite3)
    ->ArgName("mode")
    ->Arg(core::ByCustomer)
    ->Arg(core::ByContract)
    ->Arg(core::ByInvoice)
    ->Unit(benchmark::kMicrosecond);

// Each iteration reads the list; `items` is its length.
template <typename Read>
void countItems(benchmark::State& state, Read&& read) {
    qsizetype n = 0;
    for (auto _ : state)
        n = read().size();
    state.counters["items"] = double(n);
}

void BM_OwingContractsOfCustomer(benchmark::State& state) {
    countItems(state, [] { return sales::OwingContractsOfCustomer(customer()); });
}
BENCHMARK(BM_OwingContractsOfCustomer)->Unit(benchmark::kMillisecond);

void BM_OwingInvoicesOfCustomer(benchmark::State& state) {
    countItems(state, [] { return sales::OwingInvoicesOfCustomer(customer()); });
}
BENCHMARK(BM_OwingInvoicesOfCustomer)->Unit(benchmark::kMillisecond);

void BM_OwingContractsOfCustomerInvoice(benchmark::State& state) {
    const QString inv = db().scalar(QStringLiteral("SELECT fchepai FROM cqsalebill WHERE fcs = ? AND "
                                                   "fchepai <> '' GROUP BY fchepai ORDER BY COUNT(*) DESC "
                                                   "LIMIT 1"),
                                    {customer()})
                            .toString();
    countItems(state, [&] { return sales::OwingContractsOfCustomerInvoice(customer(), inv); });
}
BENCHMARK(BM_OwingContractsOfCustomerInvoice)->Unit(benchmark::kMicrosecond);

void BM_BillNumbersOfContract(benchmark::State& state) {
    countItems(state, [] { return sales::BillNumbersOfContract(contract()); });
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

// The window as the 收款 button opens it: lists of names and customers, a
// new number, this month's payments.
void BM_PaymentWindowOpen(benchmark::State& state) {
    for (auto _ : state) {
        sales::TfrmSaleShoukuan w;
        w.resize(1000, 700);
        w.show();
        QApplication::processEvents();
    }
    state.counters["customers"] = double(db().scalar(QStringLiteral("SELECT COUNT(*) FROM picuslink")).toLongLong());
}
BENCHMARK(BM_PaymentWindowOpen)->Unit(benchmark::kMillisecond);

// Leaving the customer box with the busiest customer: the amount owed and
// both lists, into the boxes.
void BM_PaymentCustomerExit(benchmark::State& state) {
    sales::TfrmSaleShoukuan w;
    w.edcs->setEditText(customer());
    for (auto _ : state)
        w.edcsExit();
    state.counters["contracts"] = w.edcontractno->count();
    state.counters["invoices"] = w.edInvoiceNo->count();
}
BENCHMARK(BM_PaymentCustomerExit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::preferOffscreen();
    QApplication qapp(argc, argv);
    bench::BenchArgs args = bench::parseBenchArgs(argc, argv);
    QTemporaryDir tmp;
    try {
        const QString path = bench::benchDatabase(args.db, tmp, 0.1);
        // Opened as it is: the benchmarks only read. Without the program's
        // indexes the figures would measure full scans, so say which are missing.
        db().open(path, false);
        core::LoadSysParas();
        g_raw = bench::openRaw(path, SQLITE_OPEN_READONLY);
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
    bench::QuietMessages quiet;
    bench::runBenchmarks(args);
    sqlite3_close(g_raw);
    db().close();
    return 0;
}
