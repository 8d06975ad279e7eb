// Opening a line cell's editor in the quote and bill windows on a large file:
// the editor reads its list afresh each time it opens. Each opening is timed
// beside SQLite running the list's own statement on the same file through
// its C interface (a second connection, every row fetched as text, as the
// sqlite3 shell reads), the two interleaved (A B, B A, ...) so that the
// machine's drift falls on both. Reports `ms` (ours: the editor made, its
// list read and the editor shown), `floor_ms`, `ratio`, `read_ms` and
// `read_ratio` (the list's read alone against the same floor), the list's
// `rows` and the most memory each held (`peak_kb`, `floor_peak_kb`, above
// what the process held before).
//
//   bench_celllists [--db=FILE] [benchmark flags]
//
// FILE (or $VELTRANO_BENCH_DB) is a database written by datagen; it is copied
// to a temporary folder first (the start builds missing indexes there).
// Without one a smaller set ($VELTRANO_BENCH_SCALE, default 0.1) is
// generated. Needs a display or QT_QPA_PLATFORM=offscreen (set when empty).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <memory>

#include "app/database_setup.h"
#include "app/indexes.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/messages.h"
#include "sales/documentlists.h"
#include "sales/salebill.h"
#include "sales/salequote.h"
#include "benchdb.h"
#include "interleaved.h"
#include "rawsqlite.h"

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

sqlite3* g_raw = nullptr;
std::unique_ptr<sales::TfrmSaleQuote> g_quote;
std::unique_ptr<sales::TfrmSaleBill> g_bill;

enum class List { Name, Model, Specification, Colour, Packing, Unit, Company };

struct Subject {
    sales::LineDocumentEditor* window;
    QString table;  // the kind's document table
};

Subject subject(bool bill) {
    if (bill)
        return {g_bill.get(), QStringLiteral("cqsalebill")};
    return {g_quote.get(), QStringLiteral("cqsalequote")};
}

// The most used model of the list's table, so that its specification list is the longest.
QString busiestModel(const QString& table) {
    return db().scalar(QStringLiteral("SELECT fxinghao FROM %1 GROUP BY fxinghao ORDER BY COUNT(*) DESC LIMIT 1")
                           .arg(table))
        .toString();
}

// The list's own statement, as the windows are described with.
QString listStatement(List list, const QString& listTable, const QString& docTable) {
    switch (list) {
    case List::Name: return QStringLiteral("SELECT DISTINCT fname FROM %1 ORDER BY fname").arg(listTable);
    case List::Model: return QStringLiteral("SELECT DISTINCT fxinghao FROM %1 ORDER BY fxinghao").arg(listTable);
    case List::Specification:
        return QStringLiteral("SELECT DISTINCT fguige FROM %1 WHERE fxinghao=? ORDER BY fguige").arg(listTable);
    case List::Colour: return QStringLiteral("SELECT FName FROM cqColor ORDER BY FItemID");
    case List::Packing: return QStringLiteral("SELECT FName FROM cqPack ORDER BY FItemID");
    case List::Unit: return QStringLiteral("SELECT FName FROM cqunit ORDER BY FItemID");
    case List::Company: return QStringLiteral("SELECT DISTINCT fcompany FROM %1").arg(docTable);
    }
    return {};
}

int columnOf(List list, const sales::LineColumns& c) {
    switch (list) {
    case List::Name: return c.name;
    case List::Model: return c.model;
    case List::Specification: return c.specification;
    case List::Colour: return c.color;
    case List::Packing: return c.pack;
    case List::Unit: return c.unit;
    case List::Company: return c.company;
    }
    return -1;
}

// args: bill (0/1), list, source ("1" product library, "2" documents).
void BM_CellEditorOpen(benchmark::State& state) {
    const bool bill = state.range(0) != 0;
    const auto list = List(state.range(1));
    const QString source = QString::number(state.range(2));
    const Subject s = subject(bill);
    SysParas.BillColumnSource = source;
    const QString listTable = source == QLatin1String("1") ? QStringLiteral("cqproduct") : s.table;
    const QString model = busiestModel(listTable);
    const QString sql = listStatement(list, listTable, s.table);
    const QVariantList params = list == List::Specification ? QVariantList{model} : QVariantList{};
    const int col = columnOf(list, s.window->kind().columns);

    platform::GridView* view = s.window->advgrid;
    platform::GridModel* grid = s.window->gridModel;
    grid->setCell(s.window->kind().columns.model, 1, model);
    view->setCurrentCell(0, 1);
    view->setCurrentCell(col, 1);
    const QModelIndex at = grid->indexOf(col, 1);

    double oursMs = 0, floorMs = 0, readMs = 0;
    long long oursPeak = 0, floorPeak = 0, rows = 0, floorRows = 0;
    int n = 0;
    // The list's read alone, as the editor does it when it opens.
    auto read = [&] {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(sales::LineColumnRows(s.window->kind(), col, model, source));
        return t.nsecsElapsed() / 1e6;
    };
    auto ours = [&] {
        const double ms = bench::timedMs(oursPeak, [&] {
            view->table()->edit(at);
            QApplication::processEvents();  // shown and painted
        });
        auto* combo = view->table()->viewport()->findChild<QComboBox*>();
        if (!combo) {
            state.SkipWithError("no list editor opened");
            return 0.0;
        }
        rows = combo->count();
        view->commitEdit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ms;
    };
    auto floor = [&] { return bench::timedMs(floorPeak, [&] { floorRows = bench::rawRead(g_raw, sql, params); }); };
    for (auto _ : state) {
        double a = 0, b = 0, r = 0;
        if (n % 2 == 0) {
            a = ours();
            b = floor();
            r = read();
        } else {
            r = read();
            b = floor();
            a = ours();
        }
        ++n;
        oursMs += a;
        floorMs += b;
        readMs += r;
        state.SetIterationTime(a / 1000.0);
    }
    static const char* const names[] = {"name", "model", "specification", "colour", "packing", "unit", "company"};
    state.SetLabel(std::string(bill ? "bill " : "quote ") + names[int(list)] +
                   (list <= List::Specification ? (source == QLatin1String("1") ? " of products" : " of documents")
                                                : ""));
    state.counters["ms"] = oursMs / std::max(1, n);
    state.counters["floor_ms"] = floorMs / std::max(1, n);
    state.counters["ratio"] = floorMs > 0 ? oursMs / floorMs : 0;
    state.counters["read_ms"] = readMs / std::max(1, n);
    state.counters["read_ratio"] = floorMs > 0 ? readMs / floorMs : 0;
    state.counters["rows"] = double(rows);
    state.counters["floor_rows"] = double(floorRows);
    state.counters["peak_kb"] = double(oursPeak);
    state.counters["floor_peak_kb"] = double(floorPeak);
}

void cellLists(benchmark::internal::Benchmark* b) {
    for (int bill : {0, 1}) {
        for (int list = int(List::Name); list <= int(List::Specification); ++list)
            for (int source : {1, 2})
                b->Args({bill, list, source});
        for (int list = int(List::Colour); list <= int(List::Company); ++list)
            b->Args({bill, list, 1});
    }
}
BENCHMARK(BM_CellEditorOpen)->Apply(cellLists)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    bench::preferOffscreen();
    QApplication qapp(argc, argv);
    bench::BenchArgs args = bench::parseBenchArgs(argc, argv);
    QTemporaryDir tmp;
    QString path;
    try {
        path = bench::benchDatabase(args.db, tmp, 0.1, bench::GivenFile::Copy);
        QElapsedTimer t;
        t.start();
        app::InitDatabase(path);  // the first start builds the missing indexes
        std::fprintf(stderr, "database opened in %.1f s\n", t.elapsed() / 1000.0);
        g_raw = bench::openRaw(path, SQLITE_OPEN_READONLY);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_celllists: %s\n", e.what());
        return 1;
    }
    bench::QuietMessages quiet;
    g_quote = std::make_unique<sales::TfrmSaleQuote>();
    g_bill = std::make_unique<sales::TfrmSaleBill>();
    for (QWidget* w : {static_cast<QWidget*>(g_quote.get()), static_cast<QWidget*>(g_bill.get())}) {
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->resize(1000, 700);
        w->show();
    }
    QApplication::processEvents();
    bench::runBenchmarks(args);
    g_quote.reset();
    g_bill.reset();
    sqlite3_close(g_raw);
    db().close();
    return 0;
}
