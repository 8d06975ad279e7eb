/*
 * Runs computeListing on a worker thread with its own database connection while the GUI thread
 * spins a local event loop that keeps windows painted but holds back user input. The worker
 * reports its row count through an atomic in a shared Run, and a timer on the GUI thread shows it
 * in a progress dialog once a second has passed. The result or exception is read from the Run only
 * after the thread has been joined.
 */
#include "core/listing/listingrun.h"

#include "platform/database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <memory>

namespace core::listing {

namespace {

// Restores the cursor on every exit from the scope, exceptions included.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// rows is written by the worker and polled by the timer; result and error are read only after
// wait().
struct Run {
    std::atomic<int> rows{0};
    ListingResult result;
    std::exception_ptr error;
};

}  // namespace

ListingResult computeListingBusy(const Listing& listing, const Statement& statement, const Formats& formats,
                                 QWidget* parent, const QString& progressText) {
    BusyCursor busy;
    platform::Database& main = platform::Database::instance();
    // Rows written in an open transaction are seen only by this connection,
    // and a database without a file has no second connection.
    if (main.path().isEmpty() || main.inTransaction())
        return computeListing(listing, statement, formats, main);

    auto run = std::make_shared<Run>();
    const QString path = main.path();
    // listing, statement and formats are captured by value, so the worker never touches the
    // caller's objects; exceptions are stored instead of leaving the thread.
    QThread* thread = QThread::create([run, path, listing, statement, formats] {
        try {
            platform::Database db;  // a connection of this thread
            db.open(path, false);
            run->result = computeListing(listing, statement, formats, db, [&](int n) { run->rows = n; });
        } catch (...) {
            run->error = std::current_exception();
        }
    });

    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    std::unique_ptr<QProgressDialog> progress;
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.setInterval(100);
    // Fires every 100 ms but does nothing in the first 1000 ms, so short runs never show a dialog;
    // the dialog is made once and after that only its label changes.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (clock.elapsed() < 1000)
            return;
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(parent);
            progress->setWindowTitle(QStringLiteral("Torvik(Cable)管理"));
            progress->setCancelButton(nullptr);
            progress->setRange(0, 0);  // the number of rows is known only at the end
            progress->setMinimumDuration(0);
            progress->setWindowModality(Qt::ApplicationModal);
            progress->show();
        }
        const int rows = run->rows;
        progress->setLabelText(rows > 0 ? QStringLiteral("%1…已读 %2 行").arg(progressText).arg(rows)
                                        : progressText + QStringLiteral("…"));
    });
    tick.start();
    thread->start();
    // Returns when the thread's finished signal quits the loop; wait() then joins the thread
    // before it is deleted and the Run is read.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    delete thread;
    tick.stop();
    progress.reset();
    if (run->error)
        std::rethrow_exception(run->error);
    return std::move(run->result);
}

}  // namespace core::listing
