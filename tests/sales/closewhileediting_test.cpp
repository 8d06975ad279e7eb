// A quote or bill window goes away while the user is still typing in a line
// cell, every way a user (or a restore) can make it go: the window's teardown
// must not run the cell's rules into a window half destroyed, and until it
// goes the typed text counts as unsaved input.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

#include "core/backupcommands.h"
#include "core/mainwindow.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "sales/salebill.h"
#include "sales/salequote.h"
#include "support/messagerecorder.h"
#include "support/testdb.h"

namespace {

using sales::LineColumns;
using sales::LineDocumentEditor;

// Types into a cell of the first line as the user does: the first key opens
// the editor, the rest go into it. Returns the open editor.
QWidget* typeIntoCell(LineDocumentEditor* w, int col, const QString& text) {
    w->advgrid->table()->setFocus();
    w->advgrid->setCurrentCell(col, 1);
    QTest::keyClicks(w->advgrid->table(), text.left(1));
    QWidget* editor = w->advgrid->table()->indexWidget(w->gridModel->indexOf(col, 1));
    if (editor && text.size() > 1)
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    return editor;
}

struct Scene {
    std::unique_ptr<TfrmMain> main;  // null: the window stands alone
    QPointer<LineDocumentEditor> window;
};

class CloseWhileEditingTest : public ::testing::Test {
protected:
    testsupport::ScopedDeliveredDatabase m_db;
    testsupport::ScopedMessageRecorder m_recorder;

    void SetUp() override { TfrmMain::setLoginStep([] { return true; }); }
    void TearDown() override { TfrmMain::setLoginStep({}); }
};

struct Way {
    const char* what;
    bool inMain;  // an MDI child of the main window, else a window on its own
    std::function<void(Scene&)> close;
};

// Opens the window, types into the cell and makes the window go the given
// way with the editor still open.
void closeWhileTyping(const std::function<LineDocumentEditor*()>& make, const QString& key,
                      int LineColumns::*col, const QString& typed, const Way& way) {
    Scene s;
    s.window = make();
    if (way.inMain) {
        s.main = std::make_unique<TfrmMain>();
        s.main->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.main->isVisible(); }, 5000));
        s.main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(s.main.get()));
        core::AddMDIChild(s.window, key);
    } else {
        s.window->show();
        s.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(s.window.data()));
    }
    QWidget* editor = typeIntoCell(s.window, s.window->kind().columns.*col, typed);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->hasFocus());

    // Until it goes, the text in the open editor is unsaved input, so the
    // restore's question counts it.
    EXPECT_TRUE(s.window->hasUnsavedInput());
    if (way.inMain)
        EXPECT_TRUE(core::AnyWindowHoldsUnsavedInput());

    way.close(s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(s.window.isNull());
    delete s.window.data();
}

TEST_F(CloseWhileEditingTest, TheWindowGoesWithoutRunningTheCellRulesIntoItsRemains) {
    const struct {
        const char* what;
        std::function<LineDocumentEditor*()> make;
    } windows[] = {
        {"quote", [] { return new sales::TfrmSaleQuote; }},
        {"bill", [] { return new sales::TfrmSaleBill; }},
    };
    // A plain text cell and a list cell, whose list drops down as the user types.
    const struct {
        const char* what;
        int LineColumns::*col;
        const char* typed;
    } cells[] = {
        {"quantity", &LineColumns::qty, "75"},
        {"unit", &LineColumns::unit, "m"},
    };
    const Way ways[] = {
        {"deleted", false, [](Scene& s) { delete s.window.data(); }},
        {"closed on its own", false, [](Scene& s) { s.window->close(); }},
        {"its frame's close button", true,
         [](Scene& s) { qobject_cast<QMdiSubWindow*>(s.window->parentWidget())->close(); }},
        {"Ctrl+F4", true,
         [](Scene&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier); }},
        {"the restore closing every window", true, [](Scene&) { ASSERT_TRUE(core::CloseOpenWindows()); }},
        {"the main window closed", true,
         [](Scene& s) {
             ASSERT_TRUE(s.main->close());
             s.main.reset();
         }},
        {"the main window deleted", true, [](Scene& s) { s.main.reset(); }},
    };
    for (const auto& window : windows) {
        for (const auto& cell : cells) {
            for (const Way& way : ways) {
                SCOPED_TRACE(std::string(window.what) + ", " + cell.what + ", " + way.what);
                closeWhileTyping(window.make, QString::fromLatin1(window.what), cell.col,
                                 QString::fromLatin1(cell.typed), way);
            }
        }
    }
}

}  // namespace
