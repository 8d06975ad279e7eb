// Prints one listing of the statistics window from a database file as
// tab-separated lines, exactly as the window's grid shows it: the captions,
// then every row in order (subtotal and footer rows included), hidden columns
// left out. The window and this tool run the same report code.
//
//   listing DATABASE REPORT [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--filter TEXT] [--time]
//   listing --list
//
// REPORT is a report name (see --list) or PAGE/CHOICE as the window numbers
// them ("1/4": page 送货-汇总表, choice 按客户-合同; "0" for a page without
// choices). The dates default to 2009-01-02, as the window opens. --time
// prints the time taken to standard error. The file is only read. Exit code 0
// on success, 1 when the listing cannot be made, 2 on a usage error.
//
// The document search and the statements of account print the same way, as
// their windows show them: REPORT "search-quote", "search-bill" or
// "search-payment" (--filter: the customer text), "statement-customer" or
// "statement-contract" (--filter: the customer name or contract number).
#include "core/datafunctions.h"
#include "core/listing/listingtext.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "sales/search/documentsearch.h"
#include "sales/statements/accountstatement.h"
#include "sales/statistics/statisticsreports.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>
#include <exception>
#include <functional>
#include <vector>

namespace {

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

int usage() {
    err() << "usage: listing DATABASE REPORT [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--filter TEXT] [--time]\n"
             "       listing --list"
          << Qt::endl;
    return 2;
}

const sales::StatisticsReport* reportNamed(const QString& text) {
    if (const sales::StatisticsReport* r = sales::findStatisticsReport(text))
        return r;
    const QStringList parts = text.split(QLatin1Char('/'));
    bool okPage = false, okChoice = true;
    const int page = parts.value(0).toInt(&okPage);
    const int choice = parts.size() > 1 ? parts.value(1).toInt(&okChoice) : 0;
    if (!okPage || !okChoice || parts.size() > 2)
        return nullptr;
    return sales::findStatisticsReport(page, choice);
}

// The listings of the search and statement windows, by name.
struct WindowListing {
    const char* name;
    const char* description;
    std::function<core::listing::ListingResult(const sales::ReportInputs&, const core::listing::Formats&)> run;
};

const std::vector<WindowListing>& windowListings() {
    using sales::DocumentType;
    auto search = [](DocumentType kind) {
        return [kind](const sales::ReportInputs& in, const core::listing::Formats& f) {
            return sales::runDocumentSearch(sales::SearchInputs{kind, in.from, in.to, in.filter}, f);
        };
    };
    auto statement = [](sales::StatementKind kind) {
        return [kind](const sales::ReportInputs& in, const core::listing::Formats& f) {
            return sales::buildStatement(sales::StatementInputs{kind, in.filter, in.from, in.to}, f).listing;
        };
    };
    static const std::vector<WindowListing> all = {
        {"search-quote", "查找历史单据: 报价单", search(DocumentType::Quote)},
        {"search-bill", "查找历史单据: 送货(出库)单", search(DocumentType::Bill)},
        {"search-payment", "查找历史单据: 收款单", search(DocumentType::Payment)},
        {"statement-customer", "应收款收款明细表(按客户)", statement(sales::StatementKind::Customer)},
        {"statement-contract", "应收款收款明细表(按合同)", statement(sales::StatementKind::Contract)},
    };
    return all;
}

const WindowListing* windowListingNamed(const QString& name) {
    for (const WindowListing& l : windowListings())
        if (name == QLatin1String(l.name))
            return &l;
    return nullptr;
}

QDate dateArg(const QString& text, bool& ok) {
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    ok = ok && d.isValid();
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == u"--list") {
        for (const sales::StatisticsReport& r : sales::statisticsReports())
            out() << r.page << '/' << r.choice << '\t' << r.name << '\t' << r.description << '\n';
        for (const WindowListing& l : windowListings())
            out() << '-' << '\t' << l.name << '\t' << QString::fromUtf8(l.description) << '\n';
        out().flush();
        return 0;
    }
    if (args.size() < 2)
        return usage();
    const QString path = args[0];
    const WindowListing* windowListing = windowListingNamed(args[1]);
    const sales::StatisticsReport* report = windowListing ? nullptr : reportNamed(args[1]);
    if (!report && !windowListing) {
        err() << "unknown report: " << args[1] << Qt::endl;
        return usage();
    }
    sales::ReportInputs inputs{QDate(2009, 1, 2), QDate(2009, 1, 2), QString()};
    bool ok = true, timed = false;
    for (int i = 2; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--from" && i + 1 < args.size())
            inputs.from = dateArg(args[++i], ok);
        else if (a == u"--to" && i + 1 < args.size())
            inputs.to = dateArg(args[++i], ok);
        else if (a == u"--filter" && i + 1 < args.size())
            inputs.filter = core::TrimKey(args[++i]);
        else if (a == u"--time")
            timed = true;
        else
            return usage();
    }
    if (!ok)
        return usage();

    try {
        platform::Database& db = platform::Database::instance();
        db.open(path, false);
        core::LoadSysParas(db);
        QElapsedTimer timer;
        timer.start();
        const core::listing::Formats formats = core::listing::Formats::fromSysParas();
        const core::listing::ListingResult result = windowListing
                                                        ? windowListing->run(inputs, formats)
                                                        : sales::runStatisticsReport(*report, inputs, formats, db);
        const qint64 computedMs = timer.elapsed();
        // Written as the lines are made: the listing is never one text.
        core::listing::writeListingText(result, [](QByteArrayView piece) {
            std::fwrite(piece.data(), 1, size_t(piece.size()), stdout);
        });
        std::fflush(stdout);
        if (timed)
            err() << (windowListing ? QString::fromLatin1(windowListing->name) : report->name) << ": "
                  << result.rows.size() << " rows, " << timer.elapsed() << " ms (" << computedMs
                  << " ms read and computed)" << Qt::endl;
    } catch (const std::exception& e) {
        err() << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    return 0;
}
