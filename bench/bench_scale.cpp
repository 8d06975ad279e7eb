// The windows on a database of a million bill lines, each measured against
// SQLite itself running the same statement on the same file in the same run
// (a second connection through the C interface: prepare, bind, step and
// every column as text, as the sqlite3 shell reads), or against the bare
// work the window cannot avoid. Every benchmark reports `ms` (ours), `floor_ms`
// and `ratio` = ms / floor_ms.
//
//   bench_scale [--db=FILE] [benchmark flags]
//
// FILE (or $VELTRANO_BENCH_DB) is a database written by datagen; it is copied
// to a temporary folder first (the start builds missing indexes there and
// the save benchmark writes), so the file itself is never changed. Without one
// a smaller set ($VELTRANO_BENCH_SCALE, default 0.1) is generated first. Needs
// a display or QT_QPA_PLATFORM=offscreen (set when empty).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <vector>

#include "app/database_setup.h"
#include "app/indexes.h"
#include "core/datafunctions.h"
#include "core/gridfill.h"
#include "core/salesroutines.h"
#include "core/sysparas.h"
#include "masterdata/productlibrary.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/longlist.h"
#include "platform/messages.h"
#include "platform/packedlist.h"
#include "sales/documentlists.h"
#include "sales/quotelookups.h"
#include "sales/quotestore.h"
#include "sales/salequote.h"
#include "benchdb.h"
#include "interleaved.h"
#include "statementtrace.h"
#include "rawsqlite.h"

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

QString g_path;           // the working copy
QString g_quote200;       // key of the 200-line quote made for the window
sqlite3* g_raw = nullptr;  // the comparison connection

// ---- the floor: SQLite's C interface on its own connection

template <typename F>
double bestMs(F&& f, int runs) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

// ms per iteration of the timed loop (manual time), the floor and the ratio.
void report(benchmark::State& state, double totalMs, double floorMs) {
    const double ms = totalMs / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["ms"] = ms;
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = floorMs > 0 ? ms / floorMs : 0;
}

template <typename F>
double timedLoop(benchmark::State& state, F&& f) {
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        f();
        const double ms = t.nsecsElapsed() / 1e6;
        total += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    return total;
}

// ---- grid filled with 100k bill lines (what a list window shows: the fill,
// then the cells of one screen read as the view paints them)

QString billListSql() {
    return core::GridSelectSql(QStringLiteral("cqsalebill"), QStringLiteral("cqsalebill")) +
           QStringLiteral(" ORDER BY FInterID DESC, FEntryID ASC LIMIT 100000");
}

void paintOneScreen(const platform::GridModel& grid) {
    for (int r = 1; r <= std::min(40, grid.dataRowCount()); ++r)
        for (int c = 0; c < grid.gridColCount(); ++c)
            benchmark::DoNotOptimize(grid.data(grid.index(r - 1, c)));
}

void BM_GridFill100kBillLines(benchmark::State& state) {
    const QString sql = billListSql();
    const double floorMs = bestMs([&] { bench::rawRead(g_raw, sql); }, 3);
    platform::GridModel grid;
    const double total = timedLoop(state, [&] {
        core::FillGrid(grid, {sql, {}}, QStringLiteral("cqsalebill"));
        paintOneScreen(grid);
    });
    state.counters["rows"] = grid.dataRowCount();
    report(state, total, floorMs);
}
BENCHMARK(BM_GridFill100kBillLines)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// The same list the way it was filled before (QSqlQuery, a QString per cell).
void BM_GridFill100kBillLines_QSqlQuery(benchmark::State& state) {
    const QString sql = billListSql();
    const double floorMs = bestMs([&] { bench::rawRead(g_raw, sql); }, 3);
    platform::GridModel grid;
    const double total = timedLoop(state, [&] {
        QSqlQuery q = db().query(sql);
        core::FillGridFromQuery(grid, q, QStringLiteral("cqsalebill"));
        paintOneScreen(grid);
    });
    report(state, total, floorMs);
}
BENCHMARK(BM_GridFill100kBillLines_QSqlQuery)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// ---- product search returning many rows: the product window's statement

// On 100,000 generated products these return about 35k, 38k, 59k and 65k rows.
const char* const kSearchTexts[] = {"YJ", "+", "2", "kV"};

void BM_ProductSearch(benchmark::State& state) {
    const QString text = QString::fromUtf8(kSearchTexts[state.range(0)]);
    const core::BoundSql stmt = masterdata::productSearchQuery(
        core::GridSelectSql(QStringLiteral("cqproduct"), QStringLiteral("cqproduct")), text);
    const double floorMs = bestMs([&] { bench::rawRead(g_raw, stmt.sql, stmt.params); }, 5);
    platform::GridModel grid;
    const double total = timedLoop(state, [&] {
        core::FillGrid(grid, stmt, QStringLiteral("cqproduct"));
        paintOneScreen(grid);
    });
    state.counters["rows"] = grid.dataRowCount();
    state.SetLabel(text.toStdString());
    report(state, total, floorMs);
}
BENCHMARK(BM_ProductSearch)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The bulk read alone (no grid), for where the time of the search goes.
void BM_ProductSearch_ReadOnly(benchmark::State& state) {
    const QString text = QString::fromUtf8(kSearchTexts[state.range(0)]);
    const core::BoundSql stmt = masterdata::productSearchQuery(
        core::GridSelectSql(QStringLiteral("cqproduct"), QStringLiteral("cqproduct")), text);
    const double floorMs = bestMs([&] { bench::rawRead(g_raw, stmt.sql, stmt.params); }, 5);
    const double total = timedLoop(state, [&] { benchmark::DoNotOptimize(db().readRows(stmt.sql, stmt.params)); });
    state.SetLabel(text.toStdString());
    report(state, total, floorMs);
}
BENCHMARK(BM_ProductSearch_ReadOnly)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- the quote window opening a stored quote of 200 lines among every
// customer of the file (opened, shown, closed); the floor is SQLite running
// the statements the opening ran, caught as it ran them, interleaved with
// ours. `bare_window_ms` is a bare window showing a grid of the same rows.

void BM_QuoteWindowOpen200Lines(benchmark::State& state) {
    const sales::QuoteDocument doc = sales::LoadQuoteDocument(g_quote200, sales::QuoteSettings::fromSysParas());
    const double bareMs = bestMs(
        [&] {
            QWidget w;
            auto* model = new platform::GridModel(&w);
            auto* view = new platform::GridView(model, &w);
            model->setColCount(sales::QuoteColumnCount);
            QList<QStringList> rows;
            for (const sales::QuoteLine& l : doc.lines) {
                QStringList cells;
                for (int c = 0; c < sales::QuoteColumnCount; ++c)
                    cells << l[c];
                rows << cells;
            }
            model->setRows(1, rows);
            view->resize(1000, 600);
            w.resize(1000, 700);
            w.show();
            QApplication::processEvents();
        },
        5);
    auto open = [&] {
        sales::TfrmSaleQuote w;
        w.FCurrentID = g_quote200;
        w.ApplyDocumentMode();
        w.resize(1000, 700);
        w.show();
        QApplication::processEvents();
    };
    open();  // the statements are prepared and the pages read once, for both
    const bench::TracedStatements traced = bench::traceStatements(bench::programConnection(), open);
    bench::Interleaved turns;
    turns.run(state, open, [&] { bench::replayStatements(g_raw, traced.reads); });
    turns.report(state);
    state.counters["statements"] = traced.reads.size();
    state.counters["writes"] = traced.writes;
    state.counters["bare_window_ms"] = bareMs;
    state.counters["customers"] = double(db().scalar(QStringLiteral("SELECT COUNT(*) FROM picuslink")).toLongLong());
}
BENCHMARK(BM_QuoteWindowOpen200Lines)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// ---- the customer box of the document windows filled with every customer
// and let go again: the rows as the box's model (ours) and, for comparison,
// a text per customer added item by item (`items_ms`, as before); the floor
// is SQLite reading the customer statement. Interleaved.
void BM_CustomerBoxFill(benchmark::State& state) {
    const QString sql = QStringLiteral("SELECT DISTINCT fname FROM picuslink WHERE FParentID<>0 AND FHide=0");
    bench::Interleaved turns;
    double itemsMs = 0;
    long long itemsPeak = 0;
    int rows = 0;
    auto ours = [&] {
        QComboBox box;
        box.setEditable(true);
        platform::setLongListPolicy(&box, 20);
        platform::setLongListRows(&box, sales::CustomerRows());
        rows = box.count();
    };
    auto items = [&] {
        QComboBox box;
        box.setEditable(true);
        platform::setLongListPolicy(&box, 20);
        box.addItems(sales::CustomerNames());
    };
    auto floor = [&] { bench::rawRead(g_raw, sql); };
    for (auto _ : state) {
        turns.turn(state, ours, floor);
        itemsMs += bench::timedMs(itemsPeak, items);
    }
    turns.report(state);
    state.counters["items_ms"] = itemsMs / std::max(1, turns.n);
    state.counters["rows"] = rows;
    state.counters["items_peak_kb"] = double(itemsPeak);
}
BENCHMARK(BM_CustomerBoxFill)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

// Where the opening time goes.
void BM_QuoteWindowParts(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(sales::CustomerRows());
        state.counters["customers_ms"] = t.nsecsElapsed() / 1e6;
        t.restart();
        bench::rawRead(g_raw, QStringLiteral("SELECT DISTINCT fname FROM picuslink WHERE FParentID<>0 AND FHide=0"));
        state.counters["customers_floor_ms"] = t.nsecsElapsed() / 1e6;
        t.restart();
        for (const char* c : {"fzhidan", "fjingshou", "fyewuyuan"})
            sales::DocumentDistinctValues(QStringLiteral("cqsalequote"), QString::fromLatin1(c), false);
        state.counters["distinct3_ms"] = t.nsecsElapsed() / 1e6;
        t.restart();
        {
            QComboBox box;
            box.setEditable(true);
            platform::setLongListPolicy(&box, 20);
            platform::setLongListRows(&box, sales::CustomerRows());
            state.counters["combo_fill_ms"] = t.nsecsElapsed() / 1e6;
            t.restart();
            benchmark::DoNotOptimize(box.sizeHint());
            state.counters["combo_sizehint_ms"] = t.nsecsElapsed() / 1e6;
        }
        t.restart();
        sales::LoadQuoteDocument(g_quote200, sales::QuoteSettings::fromSysParas());
        state.counters["load_ms"] = t.nsecsElapsed() / 1e6;
        t.restart();
        {
            auto w = std::make_unique<sales::TfrmSaleQuote>();
            state.counters["construct_ms"] = t.nsecsElapsed() / 1e6;
            t.restart();
            w->FCurrentID = g_quote200;
            w->ApplyDocumentMode();
            state.counters["apply_ms"] = t.nsecsElapsed() / 1e6;
            t.restart();
            w->resize(1000, 700);
            w->show();
            QApplication::processEvents();
            state.counters["show_ms"] = t.nsecsElapsed() / 1e6;
            t.restart();
            w.reset();
            state.counters["destroy_ms"] = t.nsecsElapsed() / 1e6;
        }
    }
}
BENCHMARK(BM_QuoteWindowParts)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- the quote save: a contract quote whose lines bills deliver, saved
// again; the floor is SQLite running the statements of one save, with their
// values as traced from it, in one committed transaction on a connection of
// its own (the same rows written, the same look-ups, the same commit)

// Runs the statements in one transaction and commits; false on any error.
bool replayCommitted(sqlite3* h, const QStringList& statements) {
    bool ok = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const QString& s : statements) {
        const QString t = s.trimmed().toUpper();
        if (t.startsWith(QLatin1String("BEGIN")) || t.startsWith(QLatin1String("COMMIT")) ||
            t.startsWith(QLatin1String("SAVEPOINT")) || t.startsWith(QLatin1String("RELEASE")))
            continue;  // the replay's own transaction stands for them
        if (!ok)
            break;
        ok = sqlite3_exec(h, s.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok)
            std::fprintf(stderr, "replay failed: %s\n  %s\n", sqlite3_errmsg(h), qPrintable(s.left(200)));
    }
    if (ok)
        return sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

QString busiestLinkedQuote() {
    return db().scalar(QStringLiteral("SELECT FQuoteInterID FROM cqsalebill WHERE FQuoteInterID > 0 GROUP BY "
                                      "FQuoteInterID ORDER BY COUNT(*) DESC LIMIT 1"))
        .toString();
}

void BM_QuoteSave(benchmark::State& state) {
    const QString id = busiestLinkedQuote();
    const sales::QuoteDocument doc = sales::LoadQuoteDocument(id, sales::QuoteSettings::fromSysParas());
    const QStringList statements = bench::traceStatements(bench::programConnection(), [&] {
        const sales::QuoteSaveResult r = sales::SaveQuoteDocument(doc, SysParas.NameModelSpecRule);
        if (r.refusal)
            state.SkipWithError(r.refusal.message.toStdString().c_str());
    }).all;
    sqlite3* writer = bench::openRaw(g_path, SQLITE_OPEN_READWRITE);
    sqlite3_busy_timeout(writer, 5000);
    bool replayed = true;
    const double floorMs = bestMs([&] { replayed = replayCommitted(writer, statements) && replayed; }, 10);
    sqlite3_close(writer);
    if (!replayed) {
        state.SkipWithError("the save's statements could not be replayed");
        return;
    }
    const double syncMs = bestMs([&] { core::SyncQuoteOutQtyFor({id.toLongLong()}); }, 20);
    const double fullSyncMs = bestMs([] { core::SyncQuoteOutQty(); }, 1);
    // What any write transaction costs on this disk: one row changed and
    // committed (the journal's and the file's flushes). Run an even number
    // of times, so the row ends as it was.
    const double commitMs = bestMs(
        [] {
            platform::Transaction t(db());
            db().execute(QStringLiteral("UPDATE pisysparameter SET fhide = 1 - fhide WHERE fname = ?"),
                         {QStringLiteral("单据编号(报价)")});
            t.commit();
        },
        10);
    const double total = timedLoop(state, [&] {
        const sales::QuoteSaveResult r = sales::SaveQuoteDocument(doc, SysParas.NameModelSpecRule);
        if (r.refusal)
            state.SkipWithError(r.refusal.message.toStdString().c_str());
    });
    state.counters["lines"] = double(doc.lines.size());
    state.counters["statements"] = double(statements.size());
    state.counters["sync_ms"] = syncMs;
    state.counters["full_sync_ms"] = fullSyncMs;
    state.counters["one_row_commit_ms"] = commitMs;
    report(state, total, floorMs);
}
BENCHMARK(BM_QuoteSave)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- the duplicate-number check of the three document kinds

void BM_DuplicateNumberCheck(benchmark::State& state) {
    static const char* const tables[][3] = {{"cqsalequote", "FBillNo", "FInterID"},
                                            {"cqsalebill", "FBillNo", "FInterID"},
                                            {"cqsaleshoukuan", "fbillno", "finterid"}};
    const auto& t = tables[state.range(0)];
    const QString table = QString::fromLatin1(t[0]);
    const QString cond = QStringLiteral("%1=? AND %2<>?").arg(QLatin1String(t[1]), QLatin1String(t[2]));
    const QVariantList params{db().scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid DESC LIMIT 1")
                                              .arg(QLatin1String(t[1]), table)),
                              qint64(-1)};
    const QString sql = QStringLiteral("SELECT COUNT(%1) FROM %2 WHERE %3").arg(QLatin1String(t[1]), table, cond);
    const auto hundredReads = [&] {
        for (int i = 0; i < 100; ++i)
            bench::rawRead(g_raw, sql, params);
    };
    const double floorMs = bestMs(hundredReads, 5) / 100;
    const double total = timedLoop(state, [&] {
        benchmark::DoNotOptimize(core::GetRecordCount(table, QString::fromLatin1(t[1]), cond, params));
    });
    state.SetLabel(table.toStdString());
    report(state, total, floorMs);
}
BENCHMARK(BM_DuplicateNumberCheck)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- on every cell move: the recent prices of the line's product (quotes
// and bills) and the customer's last personal cost

struct ProductOfLine {
    QString model, specification, customer;
};

std::vector<ProductOfLine> busyProducts() {
    std::vector<ProductOfLine> out;
    QSqlQuery q = db().query(QStringLiteral(
        "SELECT fxinghao, fguige, MAX(fcs) FROM cqsalequote GROUP BY fxinghao, fguige ORDER BY COUNT(*) DESC "
        "LIMIT 200"));
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return out;
}

void BM_CellMoveLookups(benchmark::State& state) {
    static const std::vector<ProductOfLine> products = busyProducts();
    const double floorMs =
        bestMs(
            [&] {
                for (const ProductOfLine& p : products) {
                    bench::rawRead(g_raw,
                                   QStringLiteral("SELECT DISTINCT fdate AS fdate, fprice FROM cqsalequote WHERE "
                                                  "fxinghao=? AND fguige=? ORDER BY fdate DESC LIMIT 5"),
                                   {p.model, p.specification});
                    bench::rawRead(g_raw,
                                   QStringLiteral("SELECT DISTINCT fdate AS fdate, fprice FROM cqsalebill WHERE "
                                                  "fxinghao=? AND fguige=? ORDER BY fdate DESC LIMIT 5"),
                                   {p.model, p.specification});
                    bench::rawRead(g_raw,
                                   QStringLiteral("SELECT DISTINCT fdate AS fdate, FGRCB FROM cqsalequote WHERE "
                                                  "fxinghao=? AND fguige=? AND fcs=? ORDER BY fdate DESC LIMIT 1"),
                                   {p.model, p.specification, p.customer});
                }
            },
            3) /
        double(products.size());
    size_t i = 0;
    double worst = 0;
    const double total = timedLoop(state, [&] {
        const ProductOfLine& p = products[i++ % products.size()];
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(sales::LoadRecentPrices(p.model, p.specification, QStringLiteral("12.5")));
        benchmark::DoNotOptimize(sales::LoadRecentPrices(QStringLiteral("cqsalebill"), p.model, p.specification,
                                                         QStringLiteral("12.5")));
        benchmark::DoNotOptimize(sales::LastPersonalCost(p.model, p.specification, p.customer));
        worst = std::max(worst, t.nsecsElapsed() / 1e6);
    });
    state.counters["worst_ms"] = worst;
    report(state, total, floorMs);
}
BENCHMARK(BM_CellMoveLookups)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- start-up on a file that already has its indexes

void BM_StartWithIndexes(benchmark::State& state) {
    const double floorMs = bestMs(
        [] {
            platform::Database plain;
            plain.open(g_path, false);
            plain.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        },
        5);
    const double total = timedLoop(state, [] { app::InitDatabase(g_path); });
    report(state, total, floorMs);
}
BENCHMARK(BM_StartWithIndexes)->UseManualTime()->Unit(benchmark::kMillisecond);

// A stored quote of 200 lines copied from existing ones, for the window.
QString makeQuote200() {
    platform::Transaction t(db());
    const qlonglong key = db().scalar(QStringLiteral("SELECT MAX(FInterID) + 1 FROM cqsalequote")).toLongLong();
    db().execute(QStringLiteral("CREATE TEMP TABLE q200 AS SELECT * FROM cqsalequote WHERE FInterID BETWEEN 1 AND "
                                "200 ORDER BY FInterID, FEntryID LIMIT 200"));
    db().execute(QStringLiteral("UPDATE q200 SET FInterID = ?, FEntryID = rowid, fbillno = 'BENCH-200', "
                                "fcs = (SELECT fcs FROM q200 WHERE rowid = 1)"),
                 {key});
    db().execute(QStringLiteral("INSERT INTO cqsalequote SELECT * FROM q200"));
    db().execute(QStringLiteral("DROP TABLE q200"));
    t.commit();
    return QString::number(key);
}

}  // namespace

int main(int argc, char** argv) {
    bench::preferOffscreen();
    QApplication qapp(argc, argv);
    bench::BenchArgs args = bench::parseBenchArgs(argc, argv);
    if (bench::helpAsked(args, "bench_scale [--db=FILE] [benchmark flags]\n  --db=FILE (or $VELTRANO_BENCH_DB): a database written by datagen, copied first;\n  without one a smaller set ($VELTRANO_BENCH_SCALE, default 0.1) is generated."))
        return 0;
    QTemporaryDir tmp;
    try {
        QElapsedTimer t;
        t.start();
        g_path = bench::benchDatabase(args.db, tmp, 0.1, bench::GivenFile::Copy);
        std::fprintf(stderr, "database ready in %.1f s\n", t.elapsed() / 1000.0);
        {
            platform::Database probe;
            probe.open(g_path, false);
            const int missing = int(app::MissingIndexStatements(probe).size());
            probe.close();
            t.restart();
            app::InitDatabase(g_path);  // the first start builds what is missing
            std::printf("first start: %d missing indexes built in %.2f s\n", missing, t.elapsed() / 1000.0);
        }
        g_quote200 = makeQuote200();
        g_raw = bench::openRaw(g_path, SQLITE_OPEN_READONLY);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_scale: %s\n", e.what());
        return 1;
    }
    bench::QuietMessages quiet;
    bench::runBenchmarks(args);
    sqlite3_close(g_raw);
    db().close();
    return 0;
}
