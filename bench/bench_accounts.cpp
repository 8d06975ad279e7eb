// The document search and the statements of account on a database of a
// million bill lines, each beside SQLite itself running the same statements
// on the same file in the same run (a second connection through the C
// interface: prepare, bind, step, every column read as text, as the sqlite3
// shell reads). Every benchmark reports `ms` (ours), `floor_ms` (SQLite's)
// and `ratio` = ms / floor_ms.
//
//   bench_accounts [--db=FILE] [benchmark flags]
//
// FILE (or $VELTRANO_BENCH_DB) is a database written by datagen; it is copied
// to a temporary folder first (the start builds missing indexes there and the
// delete benchmark writes), so the file itself is never changed, and the copy
// goes when the program ends. Without one a smaller set
// ($VELTRANO_BENCH_SCALE, default 0.1) is generated first. Needs a display or QT_QPA_PLATFORM=offscreen
// (set when empty).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/database_setup.h"
#include "core/listing/listingfill.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "sales/search/documentsearch.h"
#include "sales/statements/accountstatement.h"
#include "benchdb.h"
#include "rawsqlite.h"

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

sqlite3* g_raw = nullptr;  // the comparison connection
QString g_topCustomer;     // the customer with the most bill lines
QString g_topContract;     // the non-empty contract with the most bill lines
QDate g_first, g_last;     // the days the bills span
std::vector<qlonglong> g_linkedBills;  // bills that deliver quote lines, for the deletes
size_t g_nextOurs = 0;
size_t g_nextRaw = 0;

// ---- SQLite's C interface on its own connection

double msSince(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

// Each iteration runs ours (the timed part) and then SQLite's same
// statements, so both see the same machine load and the same warm caches;
// `ms` and `floor_ms` are the means of the two, `ratio` their quotient.
template <typename Ours, typename Floor>
void compared(benchmark::State& state, Ours&& ours, Floor&& floor) {
    double total = 0, floorTotal = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        ours();
        const double ms = msSince(t);
        total += ms;
        state.SetIterationTime(ms / 1000.0);
        t.restart();
        floor();
        floorTotal += msSince(t);
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["ms"] = total / n;
    state.counters["floor_ms"] = floorTotal / n;
    state.counters["ratio"] = floorTotal > 0 ? total / floorTotal : 0;
}

// ---- statements of account

// The opening balance as GetCustomerBalanceBefore / GetContractBalanceBefore
// run it: one aggregate statement.
void rawOpening(const QString& column, const QString& key, const QString& day) {
    bench::rawRead(g_raw,
                   QStringLiteral("SELECT (SELECT COALESCE(SUM(famount), 0) FROM cqsalebill WHERE %1 = ? AND fdate < ?), "
                                  "(SELECT COALESCE(SUM(famount), 0) FROM cqsaleshoukuan WHERE %1 = ? AND fdate < ?)")
                       .arg(column),
                   {key, day, key, day});
}

void statementBench(benchmark::State& state, sales::StatementKind kind, int years) {
    const QString key = kind == sales::StatementKind::Customer ? g_topCustomer : g_topContract;
    const sales::StatementInputs in{kind, key, years ? g_last.addYears(-years).addDays(1) : g_first, g_last};
    const core::listing::Formats formats = core::listing::Formats::fromSysParas();
    const QString column = kind == sales::StatementKind::Customer ? QStringLiteral("fcs") : QStringLiteral("fcontractno");
    const core::BoundSql bills = sales::StatementDocumentsStatement(in, false);
    const core::BoundSql payments = sales::StatementDocumentsStatement(in, true);
    platform::GridModel grid;
    compared(
        state,
        [&] {
            const sales::StatementResult r = sales::buildStatement(in, formats);
            sales::fillStatementGrid(grid, r);
        },
        [&] {
            rawOpening(column, key, in.from.toString(Qt::ISODate));
            bench::rawRead(g_raw, bills.sql, bills.params);
            bench::rawRead(g_raw, payments.sql, payments.params);
        });
    state.counters["rows"] = grid.dataRowCount();
}

void BM_StatementTopCustomerAllDays(benchmark::State& state) {
    statementBench(state, sales::StatementKind::Customer, 0);
}
BENCHMARK(BM_StatementTopCustomerAllDays)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StatementTopCustomerLastYear(benchmark::State& state) {
    statementBench(state, sales::StatementKind::Customer, 1);
}
BENCHMARK(BM_StatementTopCustomerLastYear)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StatementTopContractAllDays(benchmark::State& state) {
    statementBench(state, sales::StatementKind::Contract, 0);
}
BENCHMARK(BM_StatementTopContractAllDays)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- the document search: the last month of the data, listed and in the grid

void searchBench(benchmark::State& state, sales::DocumentType kind, const char* customer) {
    const QDate to = g_last;
    const QDate from(to.year(), to.month(), 1);
    const sales::SearchInputs in{kind, from, to, QString::fromUtf8(customer)};
    const core::listing::Formats formats = core::listing::Formats::fromSysParas();
    const core::BoundSql st = sales::DocumentSearchStatement(in);
    platform::GridModel grid;
    compared(
        state, [&] { core::listing::fillGrid(grid, sales::runDocumentSearch(in, formats)); },
        [&] { bench::rawRead(g_raw, st.sql, st.params); });
    state.counters["rows"] = grid.dataRowCount();
}

void BM_SearchMonth(benchmark::State& state, sales::DocumentType kind, const char* customer) {
    searchBench(state, kind, customer);
}
BENCHMARK_CAPTURE(BM_SearchMonth, bills, sales::DocumentType::Bill, "")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchMonth, bills_customer_text, sales::DocumentType::Bill, "电力")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchMonth, quotes, sales::DocumentType::Quote, "")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchMonth, payments, sales::DocumentType::Payment, "")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- deleting a bill that delivers quote lines, with the re-sync

// The same statements as the delete runs, in one write transaction: the
// linked quotes, the lines, then each quote's lines given their delivered sums.
void rawDelete(qlonglong key) {
    bench::rawRead(g_raw, QStringLiteral("BEGIN IMMEDIATE"));
    std::vector<qlonglong> quotes;
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = "SELECT DISTINCT FQuoteInterID FROM cqsalebill WHERE FInterID = ? "
                               "AND FQuoteInterID > 0 AND FQuoteEntryID > 0";
        sqlite3_prepare_v2(g_raw, sql.constData(), int(sql.size()), &st, nullptr);
        sqlite3_bind_int64(st, 1, key);
        while (sqlite3_step(st) == SQLITE_ROW)
            quotes.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
    bench::rawRead(g_raw, QStringLiteral("DELETE FROM cqsalebill WHERE FInterID=?"), {key});
    static const QString delivered = QStringLiteral(
        "(CASE WHEN cqsalequote.FInterID > 0 AND cqsalequote.FEntryID > 0 THEN (SELECT "
        "COALESCE(SUM(b.fqty), 0) FROM cqsalebill b WHERE b.FQuoteInterID = cqsalequote.FInterID "
        "AND b.FQuoteEntryID = cqsalequote.FEntryID) ELSE 0 END)");
    const QString sync =
        QStringLiteral("UPDATE cqsalequote SET FOutQty = %1 WHERE FInterID = ? AND FOutQty IS NOT %1").arg(delivered);
    for (qlonglong q : quotes)
        bench::rawRead(g_raw, sync, {q});
    bench::rawRead(g_raw, QStringLiteral("COMMIT"));
}

void BM_DeleteLinkedBill(benchmark::State& state) {
    // Each side deletes bills of its own, from either end of the list.
    compared(
        state,
        [&] { sales::DeleteStoredDocument(sales::DocumentType::Bill, QString::number(g_linkedBills.at(g_nextOurs++))); },
        [&] { rawDelete(g_linkedBills.at(g_linkedBills.size() - 1 - g_nextRaw++)); });
}
BENCHMARK(BM_DeleteLinkedBill)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::preferOffscreen();
    QApplication qapp(argc, argv);
    bench::BenchArgs args = bench::parseBenchArgs(argc, argv);
    QTemporaryDir tmp;
    try {
        QElapsedTimer t;
        t.start();
        const QString path = bench::benchDatabase(args.db, tmp, 0.1, bench::GivenFile::Copy);
        std::fprintf(stderr, "database ready in %.1f s\n", t.elapsed() / 1000.0);
        t.restart();
        app::InitDatabase(path);  // the first start builds the missing indexes
        std::fprintf(stderr, "first start in %.1f s\n", t.elapsed() / 1000.0);
        g_topCustomer = db().scalar(QStringLiteral("SELECT fcs FROM cqsalebill GROUP BY fcs "
                                                   "ORDER BY COUNT(*) DESC LIMIT 1"))
                            .toString();
        g_topContract = db().scalar(QStringLiteral("SELECT fcontractno FROM cqsalebill WHERE fcontractno <> '' "
                                                   "GROUP BY fcontractno ORDER BY COUNT(*) DESC LIMIT 1"))
                            .toString();
        g_first = QDate::fromString(db().scalar(QStringLiteral("SELECT MIN(FDate) FROM cqsalebill")).toString().left(10),
                                    Qt::ISODate);
        g_last = QDate::fromString(db().scalar(QStringLiteral("SELECT MAX(FDate) FROM cqsalebill")).toString().left(10),
                                   Qt::ISODate);
        QSqlQuery q = db().query(QStringLiteral("SELECT DISTINCT FInterID FROM cqsalebill WHERE FQuoteInterID > 0 "
                                                "AND FQuoteEntryID > 0 ORDER BY FInterID LIMIT 200"));
        while (q.next())
            g_linkedBills.push_back(q.value(0).toLongLong());
        std::printf("customer %s, contract %s, days %s to %s\n", qPrintable(g_topCustomer), qPrintable(g_topContract),
                    qPrintable(g_first.toString(Qt::ISODate)), qPrintable(g_last.toString(Qt::ISODate)));
        g_raw = bench::openRaw(path, SQLITE_OPEN_READWRITE);
        sqlite3_busy_timeout(g_raw, 5000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_accounts: %s\n", e.what());
        return 1;
    }
    bench::runBenchmarks(args);
    sqlite3_close(g_raw);
    db().close();
    return 0;
}
