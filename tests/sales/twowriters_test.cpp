// Two processes saving quotes into one database file at the same time, as a
// second seat in a sales office does.
#include "sales/quotestore.h"

#include "app/database_setup.h"
#include "platform/database.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>

#include <cstdio>
#include <memory>

using namespace sales;

namespace {

// Each quote is saved with two lines, so the parent expects twice this count in quotes and four
// times it in line rows.
constexpr int kSavesPerWriter = 200;

// Relaunches this same test binary running only the disabled helper, passing the database path and
// writer tag through the environment. The offscreen platform lets it start without a display, and
// merged channels let the parent print all of the helper's output when it fails.
std::unique_ptr<QProcess> startWriter(const QString& path, const QString& tag) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELTRANO_WRITER_DB", path);
    env.insert("VELTRANO_WRITER_TAG", tag);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(),
             {"--gtest_also_run_disabled_tests", "--gtest_filter=QuoteWriterHelper.DISABLED_SaveMany"});
    return p;
}

}  // namespace

// The helper: saves kSavesPerWriter new quotes, the memo naming the writer
// and the quote's ordinal; every failed save fails the helper.
TEST(QuoteWriterHelper, DISABLED_SaveMany) {
    const QString path = qEnvironmentVariable("VELTRANO_WRITER_DB");
    const QString tag = qEnvironmentVariable("VELTRANO_WRITER_TAG");
    ASSERT_FALSE(path.isEmpty());
    // Each helper opens its own connection to the shared file.
    app::InitDatabase(path);
    int failures = 0;
    for (int i = 0; i < kSavesPerWriter; ++i) {
        QuoteDocument doc;
        doc.header.customer = QStringLiteral("客户") + tag;
        doc.header.billNo = NextQuoteNumber();
        doc.header.date = QDate(2026, 12, 1);
        doc.header.validDate = QDate(2026, 12, 8);
        doc.header.memo = QStringLiteral("%1-%2").arg(tag).arg(i);
        QuoteLine l;
        l[QcModel] = QStringLiteral("YJV");
        l[QcSpec] = QStringLiteral("3*95");
        l[QcQty] = QStringLiteral("1");
        l[QcPrice] = QString::number(i);
        // Two identical lines, so the parent can check that a quote's lines share one number and
        // one key.
        doc.lines = {l, l};
        try {
            QuoteSaveResult r = SaveQuoteDocument(doc, QStringLiteral("1"));
            // The other seat took the number shown meanwhile: the user is
            // told so and saves again under the next one.
            for (int retry = 0; retry < 50 && r.refusal.field == QuoteRefusal::Field::BillNo; ++retry) {
                doc.header.billNo = NextQuoteNumber();
                r = SaveQuoteDocument(doc, QStringLiteral("1"));
            }
            if (!r.saved()) {
                ++failures;
                std::fprintf(stderr, "save %d refused: %s\n", i, qPrintable(r.refusal.message));
            }
        } catch (const std::exception& e) {
            ++failures;
            std::fprintf(stderr, "save %d: %s\n", i, e.what());
        }
    }
    // The connection is closed before the helper ends.
    platform::Database::instance().close();
    EXPECT_EQ(failures, 0);
}

// The parent closes its own connection so that only the two helpers work on the file while they
// run, then reopens it to count the results.
TEST(TwoWriters, HundredsOfSavesEachNoneFailsNoneLostNoNumberTwice) {
    testsupport::ScopedDeliveredDatabase database;
    platform::Database& db = platform::Database::instance();
    db.close();

    auto a = startWriter(database.path(), QStringLiteral("A"));
    auto b = startWriter(database.path(), QStringLiteral("B"));
    for (QProcess* p : {a.get(), b.get()}) {
        // Each helper gets up to four minutes. A non-zero exit code prints the helper's merged
        // output.
        ASSERT_TRUE(p->waitForFinished(240000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }

    db.open(database.path());
    auto count = [&](const QString& sql) { return db.scalar(sql).toInt(); };
    const int total = 2 * kSavesPerWriter;
    // Two line rows per quote, while the distinct keys, bill numbers and memos must each equal the
    // number of quotes saved.
    EXPECT_EQ(count("SELECT COUNT(*) FROM cqsalequote"), 2 * total);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT FInterID) FROM cqsalequote"), total);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT fbillno) FROM cqsalequote"), total);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT fmemo) FROM cqsalequote"), total);
    // No quote's lines were split between numbers or keys.
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT fmemo FROM cqsalequote GROUP BY fmemo "
                    "HAVING COUNT(DISTINCT fbillno) <> 1 OR COUNT(DISTINCT FInterID) <> 1 "
                    "OR COUNT(*) <> 2)"),
              0);
    // The stored counter must end at the total number of quotes, as text.
    EXPECT_EQ(db.scalar("SELECT fparameter FROM pisysparameter WHERE FName=?", {kQuoteCounter})
                  .toString(),
              QString::number(total));
}
