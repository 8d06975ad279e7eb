// A bill of 200 lines, half of them delivering quote lines, opened and saved
// through the bill store: the save must cost the same whatever the number of
// bills in the file, since the delivered quantities are synced only for the
// quotes the bill links.
//
//   bench_bill [--db=FILE] [--write-sql=FILE] [benchmark flags]
//
// FILE (or $VELTRANO_BENCH_DB) is a database written by datagen; the
// benchmarks write, so they work on a copy in a temporary folder and the file
// stays as it is. Without one a small set ($VELTRANO_BENCH_SCALE, default
// 0.01) is generated there. --write-sql writes the
// statements of one open and one save, with their values, for the sqlite3
// shell on the same file:  sqlite3 FILE < that file
// The window benchmark needs a display or QT_QPA_PLATFORM=offscreen (set when
// neither is there).
#include <benchmark/benchmark.h>

#include "benchdb.h"

#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include "app/database_setup.h"
#include "core/datafunctions.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "sales/billimport.h"
#include "sales/billstore.h"
#include "sales/salebill.h"
#include "synthetic/syntheticdata.h"

namespace {

using namespace sales;

platform::Database& db() {
    return platform::Database::instance();
}

constexpr int kLines = 200;
QString g_billId;

// 100 lines from the newest contract quotes, 100 typed lines.
BillDocument makeBill() {
    QList<QuoteLineRef> refs;
    QSqlQuery q = db().query(QStringLiteral(
        "SELECT FInterID, FEntryID FROM cqsalequote WHERE fcontractno <> '' "
        "ORDER BY FInterID DESC, FEntryID LIMIT ?"),
        {kLines / 2});
    while (q.next())
        refs.push_back({q.value(0).toLongLong(), q.value(1).toLongLong()});
    ImportedQuoteLines imported = ReadQuoteLinesForBill(refs, BillSettings::fromSysParas());
    BillDocument doc;
    doc.header = imported.header;
    doc.header.customer = QStringLiteral("基准客户");
    doc.header.date = QDate(2026, 12, 12);
    doc.header.billNo = NextBillNumber();
    doc.lines = imported.lines;
    while (int(doc.lines.size()) < kLines) {
        BillLine l;
        l[BcName] = QStringLiteral("电力电缆");
        l[BcModel] = QStringLiteral("YJV");
        l[BcSpec] = QStringLiteral("3*%1").arg(doc.lines.size());
        l[BcQty] = QStringLiteral("100");
        l[BcPrice] = QStringLiteral("12.50");
        l[BcAmount] = QStringLiteral("1250.00");
        doc.lines.push_back(l);
    }
    return doc;
}

void BM_OpenBill200(benchmark::State& state) {
    platform::GridModel grid;
    for (auto _ : state) {
        const BillDocument doc = LoadBillDocument(g_billId, BillSettings::fromSysParas());
        QList<QStringList> rows;
        for (const BillLine& l : doc.lines)
            rows << QStringList(l.cells.begin(), l.cells.end());
        grid.setRows(1, rows);
        benchmark::DoNotOptimize(grid.gridRowCount());
    }
}
BENCHMARK(BM_OpenBill200)->Unit(benchmark::kMillisecond);

// The window as the search window opens the bill: layout, lists, lines, shown.
void BM_BillWindowOpen200(benchmark::State& state) {
    for (auto _ : state) {
        TfrmSaleBill w;
        w.FCurrentID = g_billId;
        w.ApplyDocumentMode();
        w.resize(1000, 700);
        w.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w.gridModel->lastDataRow());
    }
}
BENCHMARK(BM_BillWindowOpen200)->Unit(benchmark::kMillisecond);

// Re-saving the stored bill: its rows replaced, its quotes synced.
void BM_SaveStoredBill200(benchmark::State& state) {
    const BillDocument doc = LoadBillDocument(g_billId, BillSettings::fromSysParas());
    for (auto _ : state) {
        const BillSaveResult r = SaveBillDocument(doc, QStringLiteral("1"), false);
        if (!r.saved())
            state.SkipWithError(r.refusal.message.toStdString().c_str());
    }
    state.counters["bill_lines"] =
        double(core::GetRecordCount(QStringLiteral("cqsalebill"), QStringLiteral("*")));
}
BENCHMARK(BM_SaveStoredBill200)->Unit(benchmark::kMillisecond);

// A new bill's first save (number, key, counter), deleted again untimed.
void BM_SaveNewBill200(benchmark::State& state) {
    BillDocument doc = LoadBillDocument(g_billId, BillSettings::fromSysParas());
    doc.currentId = QStringLiteral("0");
    for (auto _ : state) {
        doc.header.billNo = NextBillNumber();
        const BillSaveResult r = SaveBillDocument(doc, QStringLiteral("1"), false);
        state.PauseTiming();
        if (r.saved())
            DeleteBillDocument(r.interId);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveNewBill200)->Unit(benchmark::kMillisecond);

QString literal(const QVariant& v) {
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    return v.toString();
}

// The statements one open and one save of the stored bill run, as text.
void writeSql(const QString& path) {
    const BillDocument doc = LoadBillDocument(g_billId, BillSettings::fromSysParas());
    QStringList out{QStringLiteral(".timer on"), QStringLiteral(".print open")};
    out << QStringLiteral(".output /dev/null")
        << QStringLiteral("SELECT FInterID,FEntryID,fbianma,fname,fxinghao,fguige,fcolor,fpack,fqty,"
                          "funit,fprice,famount,fcompany,fdescription,FQuoteInterID,FQuoteEntryID,"
                          "FGRCB,fcs,fcontractno,fbillno,faddress,fchepai,fmemo,fdate,fzhidan,"
                          "fjingshou,fyewuyuan,finvoice FROM cqsalebill WHERE FInterID=%1 ORDER BY "
                          "FEntryID ASC;")
               .arg(g_billId)
        << QStringLiteral(".output stdout") << QStringLiteral(".print save") << QStringLiteral("BEGIN;")
        << QStringLiteral("SELECT COUNT(*) FROM cqsalebill WHERE FBillNo='%1' AND FInterID<>%2;")
               .arg(doc.header.billNo, g_billId)
        << QStringLiteral("SELECT DISTINCT FQuoteInterID FROM cqsalebill WHERE FInterID = %1 AND "
                          "FQuoteInterID > 0 AND FQuoteEntryID > 0;")
               .arg(g_billId)
        << QStringLiteral("DELETE FROM cqsalebill WHERE FInterID=%1;").arg(g_billId);
    QSet<qlonglong> quotes;
    int entry = 0;
    for (const BillLine& l : doc.lines) {
        ++entry;
        const QVariantList values = {
            g_billId.toLongLong(), entry, doc.header.billNo, doc.header.date.toString(Qt::ISODate),
            doc.header.customer, doc.header.contractNo, doc.header.address, doc.header.chepai,
            doc.header.zhidan, doc.header.jingshou, doc.header.yewuyuan, doc.header.memo,
            l[BcCode], l[BcName], l[BcModel], l[BcSpec], l[BcQty].toDouble(), l[BcUnit],
            l[BcPrice].toDouble(), l[BcPersonalCost].toDouble(), l[BcAmount].toDouble(),
            l[BcColor], l[BcPack], l[BcCompany], l[BcDescription], l[BcQuoteInterID].toLongLong(),
            l[BcQuoteEntryID].toLongLong(), doc.header.invoice};
        QStringList texts;
        for (const QVariant& v : values)
            texts << literal(v);
        out << QStringLiteral("INSERT INTO cqsalebill(FInterID,FEntryID,fbillno,FDate,fcs,"
                              "fcontractno,faddress,fchepai,fzhidan,fjingshou,fyewuyuan,fmemo,"
                              "fbianma,Fname,fxinghao,fguige,fqty,funit,fprice,FGRCB,famount,"
                              "fcolor,fpack,fcompany,fdescription,FQuoteInterID,FQuoteEntryID,"
                              "finvoice) VALUES(%1);")
                   .arg(texts.join(QLatin1Char(',')));
        if (l[BcQuoteInterID].toLongLong() > 0)
            quotes.insert(l[BcQuoteInterID].toLongLong());
    }
    const QString delivered = QStringLiteral(
        "(CASE WHEN cqsalequote.FInterID > 0 AND cqsalequote.FEntryID > 0 THEN (SELECT "
        "COALESCE(SUM(b.fqty), 0) FROM cqsalebill b WHERE b.FQuoteInterID = cqsalequote.FInterID "
        "AND b.FQuoteEntryID = cqsalequote.FEntryID) ELSE 0 END)");
    for (qlonglong key : quotes)
        out << QStringLiteral("UPDATE cqsalequote SET FOutQty = %1 WHERE FInterID = %2 AND "
                              "FOutQty IS NOT %1;")
                   .arg(delivered)
                   .arg(key);
    out << QStringLiteral("COMMIT;");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(out.join(QLatin1Char('\n')).toUtf8() + "\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    bench::BenchArgs args = bench::parseBenchArgs(argc, argv, {QStringLiteral("--write-sql=")});
    if (bench::helpAsked(args, "bench_bill [--db=FILE] [--write-sql=FILE] [benchmark flags]\n  --db=FILE (or $VELTRANO_BENCH_DB): a database written by datagen, copied first;\n  without one a smaller set ($VELTRANO_BENCH_SCALE, default 0.01) is generated.\n  --write-sql=FILE: the statements of one open and one save, for the sqlite3 shell."))
        return 0;
    const QString sqlOut = args.options.value(QStringLiteral("--write-sql="));
    QTemporaryDir tmp;
    try {
        const QString path = bench::benchDatabase(args.db, tmp, 0.01, bench::GivenFile::Copy);
        app::InitDatabase(path);
        // The bill the benchmarks open and save, stored once.
        const BillSaveResult r = SaveBillDocument(makeBill(), QStringLiteral("1"), false);
        if (!r.saved())
            throw std::runtime_error(r.refusal.message.toStdString());
        g_billId = r.interId;
        std::fprintf(stderr, "bill %s of %d lines among %d bill lines\n", qPrintable(g_billId), kLines,
                     core::GetRecordCount(QStringLiteral("cqsalebill"), QStringLiteral("*")));
        if (!sqlOut.isEmpty())
            writeSql(sqlOut);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_bill: %s\n", e.what());
        return 1;
    }
    bench::runBenchmarks(args);
    // The file is a copy the caller throws away; the bill stays in it.
    db().close();
    return 0;
}
