// A save at one seat waits for a listing at another, however long the
// listing keeps its read lock (longer than SQLite's usual five seconds), and
// the wait cursor shows meanwhile.
#include "platform/busycursor.h"
#include "platform/database.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

TEST(LockWait, ASaveWaitsForAListingThatReadsLongerThanFiveSeconds) {
    QTemporaryDir dir;
    const QString path = dir.filePath("seats.db");
    platform::Database seat;
    seat.open(path, true);
    seat.execute("CREATE TABLE t(id INTEGER, name TEXT)");
    for (int i = 0; i < 3; ++i)
        seat.execute("INSERT INTO t VALUES(?,?)", {i, QStringLiteral("行%1").arg(i)});

    // The other seat: a listing in the middle of its rows until the save has
    // begun to wait for it, and six seconds beyond.
    std::atomic<bool> reading{false};
    std::atomic<bool> saveWaits{false};
    QThread* listing = QThread::create([&] {
        platform::Database other;
        other.open(path);
        QSqlQuery q = other.query("SELECT * FROM t");
        q.next();
        reading = true;
        QDeadlineTimer giveUp(60000);  // a save that never waits fails below
        while (!saveWaits && !giveUp.hasExpired())
            QThread::msleep(10);
        QThread::msleep(6000);
        q.finish();
    });
    listing->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reading.load(); }, 10000));

    int waits = 0;
    bool waitCursor = false;
    platform::Database::setLockWaitHook([&] {
        ++waits;
        saveWaits = true;
        platform::showBusyCursorUntilIdle();
        waitCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    EXPECT_NO_THROW({
        platform::Transaction tx(seat);
        seat.execute("INSERT INTO t VALUES(9,'保存')");
        tx.commit();
    });
    platform::Database::setLockWaitHook({});
    listing->wait();
    delete listing;

    EXPECT_EQ(seat.scalar("SELECT COUNT(*) FROM t WHERE id=9").toInt(), 1);
    EXPECT_GE(waits, 1);
    EXPECT_TRUE(waitCursor);
    QApplication::processEvents();  // the save is over: the cursor is back
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
