// 数据还原 closes every window; a document window holding typed, unsaved input
// makes it ask once first: No keeps every window with its input and the
// database as it is, Yes restores. Untouched and saved documents ask nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "app/database_setup.h"
#include "core/backupcommands.h"
#include "core/mainwindow.h"
#include "core/windowregistry.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/messages.h"
#include "sales/salebill.h"
#include "sales/salequote.h"
#include "sales/saleshoukuan.h"
#include "support/messagerecorder.h"
#include "support/testdb.h"

namespace {

using testsupport::ScopedMessageRecorder;

// addMarker inserts this row after the backup is written, so the backup never holds it. The row is
// gone when a restore ran and is still there when the database was left alone.
bool markerExists() {
    return platform::Database::instance().exists(QStringLiteral("SELECT 1 FROM picuslink WHERE fname='还原前'"));
}

// QPointer turns null when its window is deleted, so the test can see which windows a restore
// closed.
struct Windows {
    QPointer<sales::TfrmSaleQuote> quote;
    QPointer<sales::TfrmSaleBill> bill;
    QPointer<sales::TfrmSaleShoukuan> payment;
};

// The three document windows open as MDI children of the main window, so the restore action sees
// them and has to close them.
Windows openDocumentWindows() {
    Windows w;
    w.quote = new sales::TfrmSaleQuote;
    w.bill = new sales::TfrmSaleBill;
    w.payment = new sales::TfrmSaleShoukuan;
    core::AddMDIChild(w.quote, QStringLiteral("quote"));
    core::AddMDIChild(w.bill, QStringLiteral("bill"));
    core::AddMDIChild(w.payment, QStringLiteral("payment"));
    return w;
}

// Types into a cell of the line grid as the user does: the editor opens on
// the first key and takes the rest; `commit` leaves the cell.
void typeIntoCell(sales::LineDocumentEditor* w, int col, const QString& text, bool commit) {
    // If the editor does not open, the ASSERT_NE below returns only from this helper, not from the
    // calling test.
    w->advgrid->setFocus();
    w->advgrid->setCurrentCell(col, 1);
    QTest::keyClicks(w->advgrid->table(), text.left(1));
    QWidget* editor = w->advgrid->table()->indexWidget(w->gridModel->indexOf(col, 1));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text.mid(1));
    // When commit is false the editor stays open, so its text exists only in the editor widget and
    // not yet in the model.
    if (commit)
        w->advgrid->commitEdit();
}

// Each test gets a delivered database, a temporary folder for the backup file and a message
// recorder. SetUp installs the hooks and TearDown removes them again.
class RestoreQuestionTest : public ::testing::Test {
protected:
    testsupport::ScopedDeliveredDatabase m_db;
    QTemporaryDir m_out;
    ScopedMessageRecorder m_recorder;
    QString m_backup;

    void SetUp() override {
        // The login step always succeeds, so TfrmMain opens without asking anyone to log in.
        TfrmMain::setLoginStep([] { return true; });
        core::registerSystemWindows(&app::PrepareRestoredDatabase);
        m_backup = m_out.filePath(QStringLiteral("b.TQS"));
        // Both backup and restore get m_backup from this chooser, so the restore reads the very
        // file the backup wrote and no file dialog opens.
        core::setBackupFileChooser([this](QWidget*, bool, const QString&) { return m_backup; });
    }
    void TearDown() override {
        // Resetting the chooser and unregistering the three window keys keeps these hooks from
        // leaking into later tests.
        core::setBackupFileChooser({});
        for (const char* key : {"settings", "backup", "restore"})
            core::registerWindow(QString::fromLatin1(key), {});
        TfrmMain::setLoginStep({});
        platform::setMessageHook([](const QString&, const QString&) { return true; });  // the exit question
    }
    void trigger(TfrmMain& w, const char* action) {
        // The action is found by object name. Windows closed with deleteLater are deleted at once,
        // so the QPointers are already null when the checks run.
        w.findChild<QAction*>(QString::fromLatin1(action))->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void addMarker() {
        platform::Database::instance().execute(
            QStringLiteral("INSERT INTO picuslink(FParentID,fname) VALUES(1,'还原前')"));
    }
};

// The backup is written before any marker row exists. Then first windows with nothing to lose are
// restored away, and after that each case types one kind of unsaved input and answers No, then
// Yes.
TEST_F(RestoreQuestionTest, UnsavedInputInADocumentWindowIsAskedAboutOnceBeforeAnythingCloses) {
    TfrmMain main;
    main.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.isVisible(); }, 5000));
    trigger(main, "nbackup");
    ASSERT_TRUE(QFile::exists(m_backup));

    // Untouched windows (and one whose typing was saved) close without a question.
    {
        // The payment window is typed into and then saved. hasUnsavedInput is true before the
        // save, and after it this window must not cause a question.
        addMarker();
        Windows w = openDocumentWindows();
        w.payment->edcs->setEditText(QStringLiteral("甲"));
        w.payment->edamount->setText(QStringLiteral("12"));
        ASSERT_TRUE(w.payment->hasUnsavedInput());
        ASSERT_TRUE(w.payment->saveClick());
        ScopedMessageRecorder::said().clear();
        trigger(main, "nrestore");
        EXPECT_TRUE(ScopedMessageRecorder::said().isEmpty()) << ScopedMessageRecorder::said().join('|').toStdString();
        EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
        // The missing marker shows that the restore ran without a question.
        EXPECT_FALSE(markerExists());
    }

    // what names the case in failure output, type enters the input, and kept checks after the No
    // answer that the input is still in its widget.
    struct Case {
        const char* what;
        std::function<void(Windows&)> type;  // the user's unsaved input
        std::function<bool(Windows&)> kept;  // that input is still there
    };
    const Case cases[] = {
        {"a committed line cell of the quote",
         [](Windows& w) { typeIntoCell(w.quote, w.quote->kind().columns.qty, QStringLiteral("7"), true); },
         [](Windows& w) { return w.quote->gridModel->cell(w.quote->kind().columns.qty, 1).startsWith('7'); }},
        {"a bill cell still being edited",
         [](Windows& w) { typeIntoCell(w.bill, w.bill->kind().columns.code, QStringLiteral("BM-1"), false); },
         [](Windows& w) {
             auto* edit = qobject_cast<QLineEdit*>(w.bill->advgrid->table()->indexWidget(
                 w.bill->gridModel->indexOf(w.bill->kind().columns.code, 1)));
             return edit && edit->text() == QStringLiteral("BM-1");
         }},
        {"the bill's memo", [](Windows& w) { QTest::keyClicks(w.bill->edmemo, QStringLiteral("pm")); },
         [](Windows& w) { return w.bill->edmemo->text() == QStringLiteral("pm"); }},
        {"the payment's amount", [](Windows& w) { QTest::keyClicks(w.payment->edamount, QStringLiteral("300")); },
         [](Windows& w) { return w.payment->edamount->text() == QStringLiteral("300"); }},
        {"the quote's customer", [](Windows& w) { w.quote->edcs->setEditText(QStringLiteral("乙公司")); },
         [](Windows& w) { return w.quote->edcs->currentText() == QStringLiteral("乙公司"); }},
    };
    // Each round adds a new marker and opens three new windows, because the Yes answer of the
    // round before closed them all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addMarker();
        Windows w = openDocumentWindows();
        // Pending events are handled before typing, so the new windows are ready when keys reach
        // them.
        QApplication::processEvents();
        c.type(w);

        ScopedMessageRecorder::answer() = false;
        ScopedMessageRecorder::said().clear();
        trigger(main, "nrestore");
        // Exactly one question appears with the restore text. The No answer stops the restore
        // before any window closes and before the database changes.
        EXPECT_EQ(ScopedMessageRecorder::said(), QStringList{QStringLiteral("question:") + core::kRestoreLosesInput});
        EXPECT_TRUE(markerExists());
        ASSERT_TRUE(w.quote && w.bill && w.payment);
        EXPECT_EQ(main.mdiArea()->subWindowList().size(), 3);
        EXPECT_TRUE(c.kept(w));

        ScopedMessageRecorder::answer() = true;
        ScopedMessageRecorder::said().clear();
        trigger(main, "nrestore");
        // With the Yes answer only one message is recorded, and the restore then runs: the marker
        // is gone, the MDI area is empty and all three windows have been deleted.
        EXPECT_EQ(ScopedMessageRecorder::said().size(), 1);
        EXPECT_FALSE(markerExists());
        EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
        EXPECT_TRUE(w.quote.isNull() && w.bill.isNull() && w.payment.isNull());
    }
}

}  // namespace
