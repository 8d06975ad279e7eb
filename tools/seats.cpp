// Several seats on one database file, as a sales office runs them: two
// processes save new bills and payments while a third runs the longest
// listings of the statistics and search windows in a loop. Counts the saves
// that fail (a save must wait for a listing, never fail because of one).
//
//   seats DATABASE [--seconds N] [--pause MS]
//   seats DATABASE --measure
//
// DATABASE (a file written by datagen) is copied into a temporary folder and
// brought to the current schema there once, as the program's first start
// does, so the given file is only read. Each seat is a process of its own
// (this program again) with its own connection, as the program opens it.
// Writers save one document every MS milliseconds (default 200) for N
// seconds (default 90). Prints each seat's counts, every failed save with
// the database's message, and the longest wait of a save; exit code 0 when
// no save failed, 1 when one did, 2 on a usage error.
//
// --measure runs each listing once on the file itself (only read) and prints
// how long its rows take to read (the time its read lock is held) and how
// long the whole listing takes.
#include "app/database_setup.h"
#include "core/listing/listingcompute.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "sales/billstore.h"
#include "sales/documentkind.h"
#include "sales/documentstore.h"
#include "sales/paymentstore.h"
#include "sales/search/documentsearch.h"
#include "sales/statistics/statisticsreports.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

namespace {

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

int usage() {
    std::fprintf(stderr,
                 "usage: seats DATABASE [--seconds N] [--pause MS]\n"
                 "       seats DATABASE --measure\n");
    return 2;
}

// ---- the listings a third seat runs

struct ListingCase {
    const char* label;
    const char* report;  // a statistics report, or "search-bill"
    QDate from;
    QDate to;
};

const std::vector<ListingCase>& listingCases() {
    const QDate first(2015, 1, 1), yearFrom(2024, 1, 1), last(2024, 12, 31);
    static const std::vector<ListingCase> cases = {
        {"bill-records/year", "bill-records", yearFrom, last},
        {"bill-records/all dates", "bill-records", first, last},
        {"quote-all/all dates", "quote-all", first, last},
        {"sum-product/all dates", "sum-product", first, last},
        {"sum-customer/all dates", "sum-customer", first, last},
        {"sum-customer-contract", "sum-customer-contract", first, last},
        {"sum-customer-invoiceno", "sum-customer-invoiceno", first, last},
        {"search-bill/year", "search-bill", yearFrom, last},
    };
    return cases;
}

struct ListingTimes {
    qint64 readMs = -1;  // rows read: the read lock is held
    qint64 wholeMs = 0;  // read, computed, formatted
    int rows = 0;
};

// As the window runs it: a connection of its own (the listing worker's).
ListingTimes runListing(const QString& path, const ListingCase& c, bool measureRead) {
    const core::listing::Formats formats = core::listing::Formats::fromSysParas();
    ListingTimes t;
    QElapsedTimer clock;
    if (QLatin1String(c.report) == QLatin1String("search-bill")) {
        clock.start();
        const core::listing::ListingResult r =
            sales::runDocumentSearch(sales::SearchInputs{sales::DocumentType::Bill, c.from, c.to, QString()}, formats);
        t.wholeMs = clock.elapsed();
        t.rows = int(r.rows.size());
        return t;
    }
    const sales::StatisticsReport* report = sales::findStatisticsReport(QString::fromLatin1(c.report));
    if (!report)
        throw std::runtime_error(std::string("unknown report ") + c.report);
    platform::Database conn;
    conn.open(path, false);
    const sales::ReportInputs inputs{c.from, c.to, QString()};
    if (measureRead) {
        const core::listing::Statement s = report->statement(inputs);
        clock.start();
        const auto rows = conn.readRows(s.sql, s.params);
        t.readMs = clock.elapsed();
    }
    clock.start();
    const core::listing::ListingResult r = sales::runStatisticsReport(*report, inputs, formats, conn);
    t.wholeMs = clock.elapsed();
    t.rows = int(r.rows.size());
    return t;
}

int measure(const QString& path) {
    platform::Database::instance().open(path, false);
    core::LoadSysParas(platform::Database::instance());
    for (const ListingCase& c : listingCases()) {
        const ListingTimes t = runListing(path, c, true);
        out() << QString::fromLatin1(c.label).leftJustified(26) << t.rows << " rows  read "
              << (t.readMs < 0 ? QStringLiteral("-") : QString::number(t.readMs)) << " ms  whole " << t.wholeMs
              << " ms\n";
        out().flush();
    }
    return 0;
}

int lister(const QString& path, qint64 until) {
    app::InitDatabase(path);
    int runs = 0, failed = 0;
    qint64 longest = 0;
    while (QDateTime::currentMSecsSinceEpoch() < until) {
        for (const ListingCase& c : listingCases()) {
            if (QDateTime::currentMSecsSinceEpoch() >= until)
                break;
            try {
                longest = std::max(longest, runListing(path, c, false).wholeMs);
                ++runs;
            } catch (const std::exception& e) {
                ++failed;
                std::fprintf(stderr, "listing %s: %s\n", c.label, e.what());
            }
        }
    }
    out() << "RESULT listings=" << runs << " failed=" << failed << " longest=" << longest << "\n";
    return 0;
}

// ---- the seats that save

sales::BillDocument newBill(const QString& tag, int n) {
    sales::BillDocument doc;
    doc.header.customer = QStringLiteral("座席客户") + tag;
    doc.header.date = QDate::currentDate();
    doc.header.memo = QStringLiteral("%1-%2").arg(tag).arg(n);
    for (int i = 0; i < 3; ++i) {
        sales::BillLine l;
        l[sales::BcName] = QStringLiteral("电力电缆");
        l[sales::BcModel] = QStringLiteral("YJV");
        l[sales::BcSpec] = QStringLiteral("3*%1").arg(95 + i);
        l[sales::BcQty] = QStringLiteral("100");
        l[sales::BcPrice] = QStringLiteral("12.50");
        l[sales::BcAmount] = QStringLiteral("1250.00");
        doc.lines.push_back(l);
    }
    return doc;
}

// One save as the window does it; the number another seat took meanwhile is
// refused and the user saves again under the next one.
bool saveOne(const QString& tag, int n, QString* refusal) {
    if (n % 2 == 0) {
        sales::BillDocument doc = newBill(tag, n);
        sales::BillSaveResult r;
        for (int attempt = 0; attempt < 50; ++attempt) {
            doc.header.billNo = sales::NextBillNumber();
            r = sales::SaveBillDocument(doc, QStringLiteral("1"), false);
            if (r.refusal.field != sales::DocumentRefusal::Field::BillNo)
                break;
        }
        *refusal = r.refusal.message;
        return r.saved();
    }
    sales::PaymentDocument doc;
    doc.customer = QStringLiteral("座席客户") + tag;
    doc.date = QDate::currentDate();
    doc.amount = QString::number(100 + n);
    doc.billNo = sales::DocumentStore(sales::paymentKind()).nextNumber();
    doc.memo = QStringLiteral("%1-%2").arg(tag).arg(n);
    const sales::PaymentSaveResult r = sales::SavePaymentDocument(doc);
    *refusal = r.refusal.message;
    return r.saved();
}

int writer(const QString& path, const QString& tag, qint64 until, int pauseMs) {
    app::InitDatabase(path);
    int saves = 0, failed = 0;
    qint64 longest = 0;
    for (int n = 0; QDateTime::currentMSecsSinceEpoch() < until; ++n) {
        QElapsedTimer clock;
        clock.start();
        try {
            QString refusal;
            if (saveOne(tag, n, &refusal)) {
                ++saves;
            } else {
                ++failed;
                std::fprintf(stderr, "seat %s save %d refused: %s\n", qPrintable(tag), n, qPrintable(refusal));
            }
        } catch (const std::exception& e) {
            ++failed;
            std::fprintf(stderr, "seat %s save %d failed after %lld ms: %s\n", qPrintable(tag), n,
                         static_cast<long long>(clock.elapsed()), e.what());
        }
        longest = std::max(longest, clock.elapsed());
        QThread::msleep(pauseMs);
    }
    platform::Database::instance().close();
    out() << "RESULT saves=" << saves << " failed=" << failed << " longest=" << longest << "\n";
    return 0;
}

// ---- the office

struct Seat {
    QString name;
    std::unique_ptr<QProcess> process;
};

QString resultLine(const QByteArray& output) {
    for (const QByteArray& line : output.split('\n'))
        if (line.startsWith("RESULT "))
            return QString::fromUtf8(line.mid(7));
    return {};
}

int resultValue(const QString& result, const QString& key) {
    for (const QString& part : result.split(QLatin1Char(' ')))
        if (part.startsWith(key + QLatin1Char('=')))
            return part.mid(key.size() + 1).toInt();
    return -1;
}

int office(const QString& given, int seconds, int pauseMs) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deruro.db"));
    out() << "copying " << given << " ...\n";
    out().flush();
    if (!QFile::copy(given, path)) {
        std::fprintf(stderr, "seats: cannot copy %s\n", qPrintable(given));
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    app::InitDatabase(path);  // the first start: the upgrade and its mends
    platform::Database::instance().close();
    out() << "first start " << clock.elapsed() << " ms; " << seconds << " s of two writers beside a listing loop\n";
    out().flush();

    const qint64 until = QDateTime::currentMSecsSinceEpoch() + qint64(seconds) * 1000;
    const QString self = QCoreApplication::applicationFilePath();
    std::vector<Seat> seats;
    auto start = [&](const QString& name, const QStringList& args) {
        Seat s{name, std::make_unique<QProcess>()};
        s.process->setProcessChannelMode(QProcess::SeparateChannels);
        s.process->start(self, QStringList{path, QStringLiteral("--until"), QString::number(until)} + args);
        seats.push_back(std::move(s));
    };
    start(QStringLiteral("listings"), {QStringLiteral("--role"), QStringLiteral("lister")});
    for (const char* tag : {"A", "B"})
        start(QStringLiteral("seat ") + QLatin1String(tag),
              {QStringLiteral("--role"), QStringLiteral("writer"), QStringLiteral("--tag"), QLatin1String(tag),
               QStringLiteral("--pause"), QString::number(pauseMs)});

    int failedSaves = 0, saves = 0;
    for (Seat& s : seats) {
        s.process->waitForFinished(int(seconds) * 1000 + 600000);
        const QByteArray errors = s.process->readAllStandardError();
        const QString result = resultLine(s.process->readAllStandardOutput());
        out() << s.name << ": " << (result.isEmpty() ? QStringLiteral("no result (exit code %1)").arg(s.process->exitCode()) : result)
              << "\n";
        if (!errors.trimmed().isEmpty())
            out() << QString::fromUtf8(errors);
        if (s.name.startsWith(QLatin1String("seat"))) {
            saves += std::max(0, resultValue(result, QStringLiteral("saves")));
            const int failed = resultValue(result, QStringLiteral("failed"));
            failedSaves += failed < 0 ? 1 : failed;
        }
    }
    out() << "saves " << saves << ", failed saves " << failedSaves << "\n";
    out().flush();
    return failedSaves == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString path = args[0];
    QString role, tag;
    qint64 until = 0;
    int seconds = 90, pauseMs = 200;
    bool measureOnly = false, ok = true;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == u"--seconds" && hasValue)
            seconds = args[++i].toInt(&ok);
        else if (a == u"--pause" && hasValue)
            pauseMs = args[++i].toInt(&ok);
        else if (a == u"--role" && hasValue)
            role = args[++i];
        else if (a == u"--tag" && hasValue)
            tag = args[++i];
        else if (a == u"--until" && hasValue)
            until = args[++i].toLongLong(&ok);
        else if (a == u"--measure")
            measureOnly = true;
        else
            return usage();
        if (!ok)
            return usage();
    }
    try {
        if (measureOnly)
            return measure(path);
        if (role == u"lister")
            return lister(path, until);
        if (role == u"writer")
            return writer(path, tag, until, pauseMs);
        if (!role.isEmpty() || seconds <= 0 || pauseMs < 0)
            return usage();
        return office(path, seconds, pauseMs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "seats: %s\n", e.what());
        return 1;
    }
}
