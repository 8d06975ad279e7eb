// The main window's 数据备份 and 数据还原 commands: file choice, messages, and
// that a restore closes the open windows first (a window that stays open
// cancels it).
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "app/database_setup.h"
#include "core/backupcommands.h"
#include "core/mainwindow.h"
#include "core/windowregistry.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "support/messagerecorder.h"
#include "support/testdb.h"

namespace {

// A reference to the list that the recorder fills with each shown message as its kind, a colon and
// the text, such as "error:" plus the message. The steps read this list and clear it before the
// next step.
QStringList& g_messages = testsupport::ScopedMessageRecorder::said();

// An editor holding unsaved changes whose user answers "cancel" while `refuse` is set.
class UnsavedEditor : public QWidget {
public:
    // While this is true, every close request is ignored. This acts as a user who cancels, and it
    // makes a restore give up with all windows still open.
    bool refuse = true;
    // Counts close requests, so the test can see that the cancelled restore asked once and that
    // the refused file asked nothing more.
    int asked = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++asked;
        if (refuse)
            event->ignore();
        else
            event->accept();
    }
};

// True when picuslink holds a customer of that name. A row added after the backup shows whether a
// restore really replaced the database.
bool customerExists(const QString& name) {
    return platform::Database::instance().exists(QStringLiteral("SELECT 1 FROM picuslink WHERE fname=?"), {name});
}

// m_chosen is the path the test's file chooser returns, and an empty path means the user
// cancelled. m_proposed records each chooser call with its mode and its proposed name.
class BackupCommandTest : public ::testing::Test {
protected:
    testsupport::ScopedDeliveredDatabase m_db;
    QTemporaryDir m_out;
    QString m_chosen;
    QStringList m_proposed;
    testsupport::ScopedMessageRecorder m_recorder;

    // Lets the login step pass at once so the main window opens. Registers the system windows with
    // the restore preparation, and routes every backup or restore file choice to m_chosen.
    void SetUp() override {
        TfrmMain::setLoginStep([] { return true; });
        core::registerSystemWindows(&app::PrepareRestoredDatabase);
        core::setBackupFileChooser([this](QWidget*, bool save, const QString& proposed) {
            m_proposed << (save ? QStringLiteral("save:") : QStringLiteral("open:")) + proposed;
            return m_chosen;
        });
    }
    // Clears each hook installed by SetUp or by the test. Later tests then see no chooser, no
    // registered settings, backup or restore windows, and no login step.
    void TearDown() override {
        core::setBackupFileChooser({});
        for (const char* key : {"settings", "backup", "restore"})
            core::registerWindow(QString::fromLatin1(key), {});
        TfrmMain::setLoginStep({});
    }
    void trigger(TfrmMain& w, const char* action) {
        w.findChild<QAction*>(QString::fromLatin1(action))->trigger();
        // Deletes the windows closed by the command right away, so the QPointer guards and the
        // sub-window list show the closes before the checks run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(BackupCommandTest, MenuCommandsBackUpAndRestoreAfterClosingTheWindows) {
    TfrmMain w;
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isVisible(); }, 5000));

    // Cancelling the file choice does nothing.
    m_chosen.clear();
    trigger(w, "nbackup");
    // Exactly one chooser call, in save mode, proposing the backup name for today's date.
    EXPECT_EQ(m_proposed, QStringList{QStringLiteral("save:") + core::ProposedBackupName(QDate::currentDate())});
    EXPECT_TRUE(QDir(m_out.path()).isEmpty());

    m_chosen = m_out.filePath(QStringLiteral("b.TQS"));
    trigger(w, "nbackup");
    EXPECT_TRUE(QFile::exists(m_chosen));
    EXPECT_TRUE(g_messages.isEmpty());
    // A second backup to the same path reports kBackupExists.
    trigger(w, "nbackup");
    EXPECT_EQ(g_messages, QStringList{QStringLiteral("error:") + core::kBackupExists});
    g_messages.clear();

    // Added after the backup, so a restore that completes must make it disappear.
    platform::Database::instance().execute(QStringLiteral("INSERT INTO picuslink(FParentID,fname) VALUES(1,'后来')"));
    QPointer<QWidget> plain = core::AddMDIChild(new QWidget, QStringLiteral("product"));
    auto* editor = new UnsavedEditor;
    QPointer<QWidget> guardEditor = editor;
    core::AddMDIChild(editor, QStringLiteral("quote"));

    // The editor's user cancels: nothing is restored and both windows stay.
    trigger(w, "nrestore");
    // The single close request came from the editor, and the restore stopped there.
    EXPECT_EQ(editor->asked, 1);
    EXPECT_TRUE(customerExists(QStringLiteral("后来")));
    EXPECT_TRUE(plain && plain->isVisible());
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 2);
    // Only the database file is in its folder, with no .bak copy, so the cancelled restore left
    // the files untouched.
    EXPECT_EQ(QDir(m_db.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("deruro.db")});

    // A file that is no backup is refused before any window closes.
    const QString text = m_out.filePath(QStringLiteral("notes.TQS"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plain text");
    }
    m_chosen = text;
    trigger(w, "nrestore");
    ASSERT_EQ(g_messages.size(), 1);
    // Only the start of the message is fixed; any further text after it is accepted.
    EXPECT_TRUE(g_messages[0].startsWith(QStringLiteral("error:所选文件不是有效的备份文件")));
    EXPECT_EQ(editor->asked, 1);
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 2);
    g_messages.clear();

    // The editor lets go: every window closes and the backup is in place.
    editor->refuse = false;
    m_chosen = m_out.filePath(QStringLiteral("b.TQS"));
    trigger(w, "nrestore");
    EXPECT_TRUE(g_messages.isEmpty());
    EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(plain.isNull());
    EXPECT_TRUE(guardEditor.isNull());
    EXPECT_FALSE(customerExists(QStringLiteral("后来")));
    // The replaced database is kept beside the new one with a .bak suffix.
    EXPECT_TRUE(QFile::exists(m_db.path() + QStringLiteral(".bak")));

    // Clears the login step and answers yes to every message, so closing the main window at the
    // end does not wait on a question.
    TfrmMain::setLoginStep({});
    platform::setMessageHook([](const QString&, const QString&) { return true; });  // the exit question
}

}  // namespace
