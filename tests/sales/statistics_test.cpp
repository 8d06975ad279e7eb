// The statistics reports on a small database: whole listings against golden
// files worked out by hand, the one-pass balances against the per-row
// look-ups, and the inputs (date range, filter) at their edges.
#include <gtest/gtest.h>

#include "core/listing/listingcompute.h"
#include "core/listing/listingtext.h"
#include "core/salesroutines.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/numfmt.h"
#include "sales/statistics/statisticsreports.h"
#include "sales/statisticsfixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

using core::listing::ListingResult;
using core::listing::RowKind;

// All report runs and inserts here go through this one process-wide instance, so they see the rows
// the fixture constructor wrote into it.
platform::Database& db() {
    return platform::Database::instance();
}

// A string not in yyyy-MM-dd form gives an invalid QDate rather than an error, so a mistyped case
// shows up as a wrong listing, not as a crash.
QDate d(const char* iso) {
    return QDate::fromString(QString::fromLatin1(iso), QStringLiteral("yyyy-MM-dd"));
}

// Finds a report by its registered name and runs it over the given bounds and filter. Formats come
// from the system parameters, so the precisions the fixture stored apply: whole quantities and
// three-decimal prices. The defaults cover March 2024, the month of most fixture documents. An
// unknown name throws, so a misspelt report fails the test instead of being compared as an empty
// listing.
ListingResult run(const char* name, const char* from = "2024-03-01", const char* to = "2024-03-31",
                  const QString& filter = {}) {
    const sales::StatisticsReport* r = sales::findStatisticsReport(QString::fromLatin1(name));
    if (!r)
        throw std::runtime_error(std::string("no report ") + name);
    return sales::runStatisticsReport(*r, {d(from), d(to), filter}, core::listing::Formats::fromSysParas(), db());
}

// The golden files are found under the source tree named by VELTRANO_SOURCE_DIR. If the file
// cannot be opened, the result is a text naming the path, which then fails the comparison and
// shows where the file was looked for.
QString golden(const char* file) {
    const QString path = QDir(qEnvironmentVariable("VELTRANO_SOURCE_DIR"))
                             .filePath(QStringLiteral("tests/sales/golden/") + QString::fromLatin1(file));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(cannot read %1)").arg(path);
    return QString::fromUtf8(f.readAll());
}

// gtest builds a new fixture object for each test, so every test starts from a freshly built
// statistics database, and inserts made by one test never reach another.
class StatisticsReports : public ::testing::Test {
protected:
    testsupport::StatisticsFixture m_fixture;
};

// One listing to check: a report name, yyyy-MM-dd bounds, a UTF-8 filter (empty for none) and a
// file name under tests/sales/golden.
struct GoldenCase {
    const char* report;
    const char* from;
    const char* to;
    const char* filter;
    const char* file;
};

class StatisticsGolden : public StatisticsReports, public ::testing::WithParamInterface<GoldenCase> {};

// Renders the whole listing as text and compares it to the hand-worked file, so row order, row
// kinds, formatting and totals are all checked at once.
TEST_P(StatisticsGolden, ListingMatchesTheFileWorkedOutByHand) {
    const GoldenCase& c = GetParam();
    const QString actual =
        core::listing::listingText(run(c.report, c.from, c.to, QString::fromUtf8(c.filter)));
    const QString expected = golden(c.file);
    // Only a mismatch writes the .actual file, so a passing run leaves nothing behind.
    if (actual != expected) {
        // Left beside the temporary files for a diff against the golden one.
        QFile f(QDir::temp().filePath(QString::fromLatin1(c.file) + QStringLiteral(".actual")));
        if (f.open(QIODevice::WriteOnly))
            f.write(actual.toUtf8());
    }
    EXPECT_EQ(actual.toStdString(), expected.toStdString()) << c.file;
}

// The first fourteen cases use an empty filter, one per report. The last three pair a report with
// a range and a filter, and each gets its own golden file named for that variant.
INSTANTIATE_TEST_SUITE_P(
    Fixture, StatisticsGolden,
    ::testing::Values(GoldenCase{"bill-records", "2024-03-01", "2024-03-31", "", "bill-records.tsv"},
                      GoldenCase{"quote-contract", "2024-03-01", "2024-03-31", "", "quote-contract.tsv"},
                      GoldenCase{"quote-noncontract", "2024-03-01", "2024-03-31", "", "quote-noncontract.tsv"},
                      GoldenCase{"quote-all", "2024-03-01", "2024-03-31", "", "quote-all.tsv"},
                      GoldenCase{"payment-records", "2024-03-01", "2024-03-31", "", "payment-records.tsv"},
                      GoldenCase{"sum-customer", "2024-03-01", "2024-03-31", "", "sum-customer.tsv"},
                      GoldenCase{"sum-product", "2024-03-01", "2024-03-31", "", "sum-product.tsv"},
                      GoldenCase{"sum-customer-product", "2024-03-01", "2024-03-31", "", "sum-customer-product.tsv"},
                      GoldenCase{"sum-product-customer", "2024-03-01", "2024-03-31", "", "sum-product-customer.tsv"},
                      GoldenCase{"sum-customer-contract", "2009-01-02", "2009-01-02", "", "sum-customer-contract.tsv"},
                      GoldenCase{"sum-customer-invoicing", "2009-01-02", "2009-01-02", "", "sum-customer-invoicing.tsv"},
                      GoldenCase{"sum-customer-invoiceno", "2009-01-02", "2009-01-02", "", "sum-customer-invoiceno.tsv"},
                      GoldenCase{"receivables-customer", "2009-01-02", "2009-01-02", "", "receivables-customer.tsv"},
                      GoldenCase{"receivables-contract", "2009-01-02", "2009-01-02", "", "receivables-contract.tsv"},
                      GoldenCase{"bill-records", "2024-03-05", "2024-03-05", "乙", "bill-records-day-filter.tsv"},
                      GoldenCase{"sum-customer-contract", "2009-01-02", "2009-01-02", "甲", "sum-customer-contract-filter.tsv"},
                      GoldenCase{"receivables-contract", "2009-01-02", "2009-01-02", "HT", "receivables-contract-filter.tsv"}));

// Each input below must select no document, yet the grouped reports still print their frame of
// rows.
TEST_F(StatisticsReports, InputsThatMatchNothingGiveTheEmptyListing) {
    struct Case {
        const char* report;
        const char* from;
        const char* to;
        const char* filter;
    };
    // A reversed range, the LIKE wildcards % and _, and a filter carrying quotes must all match
    // nothing. So the filter is matched as literal text, never as a pattern or as SQL.
    for (const Case& c : {Case{"bill-records", "2024-03-31", "2024-03-01", ""},  // from after to
                          Case{"bill-records", "2024-03-01", "2024-03-31", "%"},  // wildcards are text
                          Case{"sum-customer-product", "2024-03-01", "2024-03-31", "_"},
                          Case{"quote-all", "2024-03-01", "2024-03-31", "甲' OR '1'='1"}}) {
        const ListingResult r = run(c.report, c.from, c.to, QString::fromUtf8(c.filter));
        // A grouped report with no data still gives exactly one subtotal row followed by one
        // footer row.
        ASSERT_EQ(r.rows.size(), 2u) << c.report << " " << c.filter;
        EXPECT_EQ(r.rows[0].kind, RowKind::Subtotal);
        EXPECT_EQ(r.rows[1].kind, RowKind::Footer);
        EXPECT_TRUE(r.rows[1].cells.contains("0.000")) << c.report;  // footer decimals of "0" and "0.000"
    }
    // The flat customer summary over a month without documents gives a placeholder row and a
    // footer whose three totals all read 0.000.
    const ListingResult flat = run("sum-customer", "2025-01-01", "2025-01-31");
    ASSERT_EQ(flat.rows.size(), 2u);
    EXPECT_EQ(flat.rows[0].kind, RowKind::Placeholder);
    EXPECT_EQ(flat.rows[1].cells, (QStringList{"", "合计", "0.000", "0.000", "0.000"}));
}

// The back-fill is due on the last day of April and not from the first of May onward, including a
// much later date.
TEST(StatisticsBackFill, RunsOnlyBeforeMay2009) {
    EXPECT_TRUE(sales::personalCostBackFillDue(QDate(2009, 4, 30)));
    EXPECT_FALSE(sales::personalCostBackFillDue(QDate(2009, 5, 1)));
    EXPECT_FALSE(sales::personalCostBackFillDue(QDate(2026, 12, 12)));
}

// Leading and trailing characters up to the blank go, as the per-row
// receivables look-up trims its key.
QString trimmedKey(const QString& text) {
    // Every code point up to U+0020 is stripped from both ends, so blanks, tabs and line breaks go
    // while U+3000 and U+00A0 stay. For example, " \tHT-1 " becomes "HT-1".
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b).unicode() <= 32)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

// Two decimals, the form in which the listings print paid and due amounts.
QString amount(double v) {
    return platform::FormatFloat(QStringLiteral("0.00"), v);
}

// The per-row form: paid and receivable looked up for each row's key.
QString perRowPaid(const QString& key, int mode) {
    // The look-up returns text. Text that does not parse as a number counts as 0, so it prints as
    // 0.00.
    return amount(platform::ParseNumber(core::GetReceivedAmount(key, mode)).value_or(0));
}
QString perRowDue(const QString& key, int mode) {
    return amount(platform::ParseNumber(core::GetOutstandingAmount(key, mode)).value_or(0));
}

// Compares each detail row of the one-pass reports with separate per-row look-ups on the same key,
// after adding awkward rows on top of the fixture.
TEST_F(StatisticsReports, OnePassBalancesEqualThePerRowLookUps) {
    // Keys with blanks around them, a name only differing by a trailing
    // blank, NULL amounts and keys on both sides.
    db().execute(QStringLiteral("INSERT INTO cqsalebill(FInterID,FEntryID,fbillno,FDate,fcs,fcontractno,fchepai,"
                                "fqty,fprice,famount,FGRCB) VALUES(7,1,'XS0007','2024-05-01',?,' HT-1 ',' FP1',1,1,"
                                "NULL,NULL),(8,1,'XS0008','2024-05-02',?,'HT-4',NULL,2,3,6,1)"),
                 {QStringLiteral("甲公司 "), QStringLiteral("丙公司")});
    db().execute(QStringLiteral("INSERT INTO cqsaleshoukuan(finterid,fdate,fcs,fcontractno,FInvoiceNo,famount) "
                                "VALUES(5,'2024-05-03',?,'HT-4',' FP1',7.25),(6,'2024-05-04',NULL,NULL,'FP2',NULL),"
                                "(7,'2024-05-05',?,'hT-1','fp1',0.1)"),
                 {QStringLiteral(" 丙公司"), QStringLiteral("甲公司")});

    struct KeyReport {
        const char* name;
        int keyCol;
        int mode;
    };
    // Column 3 holds the contract or invoice key. Columns 6 and 7 hold paid and due, and the mode
    // tells the look-up which key kind it is given.
    for (const KeyReport& k : {KeyReport{"sum-customer-contract", 3, core::ByContract},
                               KeyReport{"sum-customer-invoiceno", 3, core::ByInvoice}}) {
        const ListingResult r = run(k.name);
        int details = 0;
        for (const auto& row : r.rows) {
            if (row.kind != RowKind::Detail)
                continue;
            ++details;
            const QString key = row.cells.at(k.keyCol);  // the stored key, untrimmed
            // The key goes in as stored, so the look-up must trim and match it exactly as the
            // one-pass query did.
            EXPECT_EQ(row.cells.at(6), perRowPaid(key, k.mode)) << k.name << " [" << key.toStdString() << "]";
            EXPECT_EQ(row.cells.at(7), perRowDue(key, k.mode)) << k.name << " [" << key.toStdString() << "]";
        }
        // At least seven detail rows must be seen, so the loop cannot pass by checking nothing.
        EXPECT_GE(details, 7) << k.name;
    }

    struct Receivable {
        const char* name;
        int mode;
    };
    for (const Receivable& k : {Receivable{"receivables-customer", core::ByCustomer},
                                Receivable{"receivables-contract", core::ByContract}}) {
        const ListingResult r = run(k.name);
        int details = 0;
        for (const auto& row : r.rows) {
            if (row.kind != RowKind::Detail)
                continue;
            ++details;
            // In these listings column 1 is the key and column 2 is the outstanding amount. The
            // cell is compared with the look-up's raw text, not with a reformatted number.
            const QString key = row.cells.at(1);
            // The per-row text as it comes: "0" for an empty key.
            EXPECT_EQ(row.cells.at(2), core::GetOutstandingAmount(trimmedKey(key), k.mode))
                << k.name << " [" << key.toStdString() << "]";
        }
        EXPECT_GE(details, 6) << k.name;
    }
}

// The listing tool trims a key as the windows do: for a contract stored with
// a full-width blank at its end, the receivables and the statement agree,
// however many blanks and tabs the key is typed with.
TEST_F(StatisticsReports, ListingToolAgreesOnAContractEndingInAFullWidthBlank) {
    // Adds a March bill whose contract ends in U+3000, which trimming must keep.
    db().execute(QStringLiteral("INSERT INTO cqsalebill(FInterID,FEntryID,fbillno,FDate,fcs,fcontractno,fqty,fprice,"
                                "famount) VALUES(9,1,'XS0009','2024-03-12',?,?,4,10,40)"),
                 {QStringLiteral("甲公司"), QStringLiteral("HT-004\u3000")});
    // Runs the listing tool on the fixture's database file and waits up to a minute. A timeout or
    // a non-zero exit becomes a text carrying the tool's stderr, which then fails the comparison.
    auto tool = [&](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(VELTRANO_LISTING_TOOL), QStringList{m_fixture.path()} + args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QStringLiteral("(listing failed: %1)").arg(QString::fromUtf8(p.readAllStandardError()));
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    EXPECT_EQ(tool({QStringLiteral("receivables-contract")}).toStdString(),
              golden("receivables-contract-fullwidth.tsv").toStdString());
    // Typed bare, and typed with a blank and a tab before and a blank after. The ASCII blanks and
    // the tab go while U+3000 stays, so both forms must give the same statement.
    for (const QString& typed : {QStringLiteral("HT-004\u3000"), QStringLiteral(" \tHT-004\u3000 ")})
        EXPECT_EQ(tool({QStringLiteral("statement-contract"), QStringLiteral("--from"), QStringLiteral("2024-03-01"),
                        QStringLiteral("--to"), QStringLiteral("2024-03-31"), QStringLiteral("--filter"), typed})
                      .toStdString(),
                  golden("statement-contract-fullwidth.tsv").toStdString())
            << typed.toStdString();
}

// The listing tool fills grid models but shows and exports nothing: it starts
// without the widget, painting and workbook libraries, whose loading took
// most of its start.
// The dynamic loader lists what the tool would load without running it.
TEST(ListingTool, StartsWithoutWidgetsOrGui) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With this set, the glibc loader prints the libraries the program would map to stdout and
    // exits before main, so the empty argument list never reaches the tool.
    env.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VELTRANO_LISTING_TOOL), QStringList{});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString loaded = QString::fromUtf8(p.readAllStandardOutput());
    // Qt Core must appear, to show that the trace really ran; only then do the absence checks
    // below mean anything.
    ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Core"))) << loaded.toStdString();
    for (const char* lib : {"libQt6Widgets", "libQt6Gui", "libQt6Network", "libxlsxwriter"})
        EXPECT_FALSE(loaded.contains(QLatin1String(lib))) << lib;
}

}  // namespace
