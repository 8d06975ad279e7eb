// The main window: login before showing, caption, child windows, material
// window, tips and the exit question.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/logindialog.h"
#include "core/mainwindow.h"
#include "core/sysparas.h"
#include "core/windowregistry.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "support/messagerecorder.h"
#include "support/testdb.h"

namespace {

// Both references are bound to the recorder's shared state; tests set the answer to true before
// returning, so any exit question asked while the window goes away is answered yes.
QStringList& g_messages = testsupport::ScopedMessageRecorder::said();
bool& g_answer = testsupport::ScopedMessageRecorder::answer();

// Empty widget types with Q_OBJECT, so the registered windows are distinct classes; Q_OBJECT is
// why the moc include stands at the end of the file.
class MainTestQuote : public QWidget {
    Q_OBJECT
};
class MainTestBill : public QWidget {
    Q_OBJECT
};
class MainTestMaterial : public QWidget {
    Q_OBJECT
};

// These count the factory calls, so a test can prove that an open window was reused and not built
// anew.
int g_quotes = 0;
int g_materials = 0;

class MainWindowTest : public ::testing::Test {
protected:
    testsupport::ScopedMessageRecorder recorder;

    void SetUp() override {
        g_answer = false;
        g_quotes = 0;
        g_materials = 0;
        // A login step that returns true counts as a successful login without any dialog; an empty
        // step, as in TearDown and the dialog-exit test, makes the frame run the real login
        // dialog.
        TfrmMain::setLoginStep([] { return true; });
        core::registerWindow(QStringLiteral("quote"), [] {
            ++g_quotes;
            return new MainTestQuote;
        });
        core::registerWindow(QStringLiteral("bill"), [] { return new MainTestBill; });
        core::registerWindow(QStringLiteral("material"), [] {
            ++g_materials;
            return new MainTestMaterial;
        });
    }
    void TearDown() override {
        // Registering an empty factory removes the key again, so later tests find no window for
        // these keys unless they register one themselves.
        for (const char* key : {"quote", "bill", "material"})
            core::registerWindow(QString::fromLatin1(key), {});
        TfrmMain::setLoginStep({});
    }

    // Shows the frame and lets the event loop run the login.
    static bool showFrame(TfrmMain& w) {
        // show() starts the login through the event loop, and the frame becomes visible only after
        // it; the wait gives up after 5000 ms and returns false.
        w.show();
        return QTest::qWaitFor([&] { return w.isVisible(); }, 5000);
    }

    // A main window that leaves the test program running when the login fails.
    static void keepRunning(TfrmMain& w) {
        // Cuts every connection from loginRefused to the application object, so a refused login
        // leaves the test program running.
        QObject::disconnect(&w, &TfrmMain::loginRefused, qApp, nullptr);
    }

    testsupport::ScopedDeliveredDatabase db;
};

TEST_F(MainWindowTest, CaptionAndUserPanelAfterLogin) {
    TfrmMain w;
    // Before the login the title has its short form; after it the title adds the user and the
    // company line.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("电缆Veltrano - 销售版"));
    EXPECT_EQ(TfrmMain::instance(), &w);
    ASSERT_TRUE(showFrame(w));
    EXPECT_EQ(w.windowTitle(),
              QStringLiteral("Torvik软件 - 电缆Veltrano(销售版) - 管理员 - TORVIK SALE BUSINESS"));
    EXPECT_EQ(w.userPanel()->text(), QStringLiteral("管理员"));
    // The user name has three characters of two code page bytes each: 6 × 8 = 48.
    EXPECT_EQ(w.userPanel()->width(), 48);  // 8 per code page byte
    EXPECT_EQ(w.navigationBar()->currentIndex(), 1);
    EXPECT_EQ(w.navigationBar()->itemText(1), QStringLiteral("商务管理"));
    // The bbom button and the nbom action are found by object name and are still disabled after
    // the login.
    EXPECT_FALSE(w.findChild<QToolButton*>(QStringLiteral("bbom"))->isEnabled());
    EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("nbom"))->isEnabled());
    EXPECT_EQ(w.hintTimer()->interval(), 60000);
    EXPECT_TRUE(w.hintTimer()->isActive());
    EXPECT_TRUE(w.hintText().startsWith(QStringLiteral("欢迎使用Torvik(CABLE)系列软件   登录")));
    g_answer = true;
}

TEST_F(MainWindowTest, NothingShowsTheWindowWhileThePasswordIsAsked) {
    TfrmMain* frame = nullptr;
    bool shownDuringLogin = true;
    TfrmMain::setLoginStep([&] {
        // Calls show() from inside the login step; the frame must ignore it until the step
        // returns, so the captured visibility is false.
        frame->show();  // e.g. another start asking this one to come forward
        shownDuringLogin = frame->isVisible();
        return true;
    });
    TfrmMain w;
    // The step's lambda reads frame by reference, so it has to be set before showFrame runs the
    // step.
    frame = &w;
    ASSERT_TRUE(showFrame(w));
    EXPECT_FALSE(shownDuringLogin);
    EXPECT_TRUE(w.isVisible());
    g_answer = true;
}

TEST_F(MainWindowTest, RefusedLoginNeverShowsTheWindow) {
    TfrmMain::setLoginStep([] { return false; });
    TfrmMain w;
    keepRunning(w);
    QSignalSpy refused(&w, &TfrmMain::loginRefused);
    // showMaximized goes through the same login as show(); the refusal arrives later through the
    // event loop.
    w.showMaximized();
    EXPECT_FALSE(w.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused.count() == 1; }, 5000));
    EXPECT_FALSE(w.isVisible());
    // Once the login has been refused, any later show() is ignored, and the title keeps its form
    // from before the login.
    w.show();  // nothing gets past a refused login
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("电缆Veltrano - 销售版"));
}

TEST_F(MainWindowTest, LoginDialogExitEndsTheProgramBeforeShowing) {
    TfrmMain::setLoginStep({});
    for (int way = 0; way < 2; ++way) {
        TfrmMain w;
        keepRunning(w);
        QSignalSpy refused(&w, &TfrmMain::loginRefused);
        w.show();
        // The zero-time timer fires inside the modal dialog's own event loop, where
        // activeModalWidget finds the dialog; the ASSERT_NE there returns only from the lambda.
        QTimer::singleShot(0, [way] {
            auto* dialog = qobject_cast<TFRMLOGIN*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->edPassword->setText(QStringLiteral("whatever"));
            if (way == 0)
                dialog->btnclose->click();
            else
                QTest::keyClick(dialog->edPassword, Qt::Key_Escape);
        });
        // Both ways out, the close button and Escape, refuse the login even with a password typed,
        // and the signal comes exactly once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return refused.count() == 1; }, 5000)) << way;
        EXPECT_FALSE(w.isVisible()) << way;
        EXPECT_EQ(refused.count(), 1) << way;
    }
}

TEST_F(MainWindowTest, ShowMDIChildBringsTheOpenWindowForward) {
    TfrmMain w;
    ASSERT_TRUE(showFrame(w));
    QWidget* first = w.ShowMDIChild(QStringLiteral("quote"));
    ASSERT_NE(first, nullptr);
    QWidget* bill = w.ShowMDIChild(QStringLiteral("bill"));
    EXPECT_EQ(w.mdiArea()->activeSubWindow()->widget(), bill);

    // Asking for an open key returns the same widget and activates it without calling the factory
    // again.
    EXPECT_EQ(w.ShowMDIChild(QStringLiteral("quote")), first);
    EXPECT_EQ(g_quotes, 1);
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(w.mdiArea()->activeSubWindow()->widget(), first);

    // A minimised window comes back restored.
    QMdiSubWindow* sub = w.mdiArea()->activeSubWindow();
    sub->showMinimized();
    // Clearing the active subwindow makes the toolbar click activate and restore the window
    // itself, instead of finding it already active.
    w.mdiArea()->setActiveSubWindow(nullptr);
    EXPECT_EQ(w.findChild<QToolButton*>(QStringLiteral("bquote"))->isEnabled(), true);
    w.findChild<QToolButton*>(QStringLiteral("bquote"))->click();
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(w.mdiArea()->activeSubWindow(), sub);
    EXPECT_EQ(g_quotes, 1);

    // Closed windows are freed; the next command makes a fresh one.
    sub->close();
    // A closed subwindow is deleted later; flushing the deferred deletes lets the list drop it
    // before it is counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 1);
    QWidget* second = w.ShowMDIChild(QStringLiteral("quote"));
    EXPECT_EQ(g_quotes, 2);
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 2);
    ASSERT_NE(second, nullptr);
    // A child window that closes itself (its own close button) takes its frame along.
    QPointer<QWidget> gone = second;
    second->close();
    // Lets the close of the child reach its subwindow before the deferred deletions are flushed.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(gone.isNull());
    g_answer = true;
}

TEST_F(MainWindowTest, StoredDocumentWindowCountsAsTheOpenOne) {
    TfrmMain w;
    ASSERT_TRUE(showFrame(w));
    // A quote opened from the search window, before any quote command ran.
    QWidget* stored = core::AddMDIChild(new MainTestQuote, QStringLiteral("quote"));
    w.ShowMDIChild(QStringLiteral("bill"));
    EXPECT_EQ(core::ShowMDIChild(QStringLiteral("quote")), stored);
    EXPECT_EQ(g_quotes, 0);
    EXPECT_EQ(w.mdiArea()->activeSubWindow()->widget(), stored);
    // A command without a window yet does nothing visible.
    EXPECT_EQ(w.ShowMDIChild(QStringLiteral("statistics")), nullptr);
    w.findChild<QAction*>(QStringLiteral("nsyssetting"))->trigger();
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 2);
    EXPECT_TRUE(g_messages.isEmpty());
    g_answer = true;
}

// A child window that gives itself a size opens with that client area, or
// as large as the area allows, inside the area.
TEST_F(MainWindowTest, ChildWindowsOpenAtTheirOwnSizeFittedToTheArea) {
    auto sized = [] {
        auto* child = new QWidget;
        // The factory gives the child its own size of 688×453, which the frame should keep as the
        // client area when there is room.
        child->resize(688, 453);
        return child;
    };
    core::registerWindow(QStringLiteral("product"), sized);
    core::registerWindow(QStringLiteral("customer"), sized);
    TfrmMain w;
    w.resize(1200, 900);
    ASSERT_TRUE(showFrame(w));
    QWidget* product = w.ShowMDIChild(QStringLiteral("product"));
    ASSERT_TRUE(product);
    EXPECT_EQ(product->size(), QSize(688, 453));

    w.resize(640, 420);
    // Processing events lets the smaller frame lay out its area again before the viewport is
    // measured; the assertion makes sure the area really is too short.
    QCoreApplication::processEvents();
    const QSize room = w.mdiArea()->viewport()->size();
    ASSERT_LT(room.height(), 453);
    QWidget* customer = w.ShowMDIChild(QStringLiteral("customer"));
    const QRect frame = w.mdiArea()->activeSubWindow()->geometry();
    EXPECT_EQ(w.mdiArea()->activeSubWindow()->widget(), customer);
    // The whole subwindow frame, title bar included, must lie inside the viewport, which shrinks
    // the child below its own 453.
    EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(frame)) << frame.width() << "x" << frame.height();
    EXPECT_LT(customer->height(), 453);

    for (const char* key : {"product", "customer"})
        core::registerWindow(QString::fromLatin1(key), {});
    g_answer = true;
}

TEST_F(MainWindowTest, MaterialWindowStaysOnTopAndComesBackNewAfterClosing) {
    TfrmMain w;
    ASSERT_TRUE(showFrame(w));
    // The material window is a top-level window that stays on top and is parented to the frame,
    // not an MDI subwindow, so the area has no subwindows.
    w.findChild<QAction*>(QStringLiteral("nmaterial"))->trigger();
    QWidget* first = w.materialWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(first->isWindow());
    EXPECT_EQ(first->parentWidget(), &w);  // closes with the frame
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 0);

    first->showMinimized();
    // While the window still exists, ShowMaterial returns it and takes it out of the minimised
    // state; after a close it builds a new one, as the count of 2 shows.
    EXPECT_EQ(w.ShowMaterial(), first);  // still showing: brought back to normal
    EXPECT_FALSE(first->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(g_materials, 1);

    first->close();
    EXPECT_FALSE(first->isVisible());
    QWidget* second = w.ShowMaterial();
    EXPECT_EQ(g_materials, 2);
    EXPECT_TRUE(second->isVisible());
    g_answer = true;
}

TEST_F(MainWindowTest, ExitQuestionKeepsEverythingOpenOnNo) {
    TfrmMain w;
    ASSERT_TRUE(showFrame(w));
    QWidget* quote = w.ShowMDIChild(QStringLiteral("quote"));
    g_answer = false;
    // With the answer no, close() returns false and the frame and its children stay visible; the
    // question text is recorded.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(quote->isVisible());
    EXPECT_EQ(g_messages,
              QStringList{QStringLiteral("question:确实要退出【Torvik电缆Veltrano(销售版)】吗？")});
    g_answer = true;
    // The exit action asks again, and with the answer yes the frame closes, so two messages have
    // been recorded.
    w.findChild<QAction*>(QStringLiteral("nexit"))->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(g_messages.size(), 2);
}

TEST_F(MainWindowTest, EnterMovesOnlyThroughTheFramesOwnControls) {
    // A child window with two edits that leaves Enter alone.
    core::registerWindow(QStringLiteral("bill"), [] {
        auto* window = new MainTestBill;
        auto* column = new QVBoxLayout(window);
        column->addWidget(new QLineEdit(window));
        column->addWidget(new QLineEdit(window));
        return window;
    });
    TfrmMain w;
    ASSERT_TRUE(showFrame(w));
    w.activateWindow();
    QWidget* bill = w.ShowMDIChild(QStringLiteral("bill"));
    ASSERT_NE(bill, nullptr);
    const QList<QLineEdit*> edits = bill->findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 2);
    edits[0]->setFocus();
    // Focus is applied only once the frame is active, so the test waits for it before pressing
    // Return.
    ASSERT_TRUE(QTest::qWaitFor([&] { return edits[0]->hasFocus(); }, 2000));
    QTest::keyClick(edits[0], Qt::Key_Return);
    // Return in a child window's edit must leave the focus there; the frame moves focus with Enter
    // only among its own controls.
    EXPECT_TRUE(edits[0]->hasFocus()) << "the frame took a key of its child window";
    g_answer = true;
}

// Opening a window from the navigation bar or a menu puts the cursor into it,
// so the user can type at once; coming back to it returns to the control
// the user left.
TEST_F(MainWindowTest, ChildWindowTakesTheFocusWhenOpenedOrBroughtForward) {
    auto withEdits = [](QWidget* window) {
        auto* column = new QVBoxLayout(window);
        auto* number = new QLineEdit(window);
        // The first edit is disabled, so opening a window must put the focus into the second edit,
        // the first one that is enabled.
        number->setEnabled(false);  // like a generated document number
        column->addWidget(number);
        column->addWidget(new QLineEdit(window));
        column->addWidget(new QLineEdit(window));
        return window;
    };
    core::registerWindow(QStringLiteral("bill"), [&] { return withEdits(new MainTestBill); });
    core::registerWindow(QStringLiteral("quote"), [&] { return withEdits(new MainTestQuote); });
    TfrmMain w;
    ASSERT_TRUE(showFrame(w));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Focus starts on the frame's own button, so the focus that follows comes from opening the
    // window.
    w.findChild<QToolButton*>(QStringLiteral("boutstock"))->setFocus();

    w.findChild<QToolButton*>(QStringLiteral("boutstock"))->click();
    QWidget* bill = w.mdiArea()->activeSubWindow()->widget();
    const QList<QLineEdit*> billEdits = bill->findChildren<QLineEdit*>();
    ASSERT_EQ(billEdits.size(), 3);
    EXPECT_EQ(QApplication::focusWidget(), billEdits[1]);
    billEdits[2]->setFocus();

    w.findChild<QToolButton*>(QStringLiteral("bquote"))->click();
    QWidget* quote = w.mdiArea()->activeSubWindow()->widget();
    EXPECT_EQ(QApplication::focusWidget(), quote->findChildren<QLineEdit*>().value(1));

    // Coming back to the bill activates the existing window and puts the focus back into the third
    // edit, where the user left it.
    w.findChild<QToolButton*>(QStringLiteral("boutstock"))->click();
    EXPECT_EQ(w.mdiArea()->activeSubWindow()->widget(), bill);
    EXPECT_EQ(QApplication::focusWidget(), billEdits[2]);
    g_answer = true;
}

TEST_F(MainWindowTest, TipTimerShowsOneOfTheTipsOrNothing) {
    TfrmMain w;
    QStringList tips;
    // The tips are read from cqfriendhint and trimmed the same way they are compared; an empty
    // text is added because a tick may show no tip at all.
    QSqlQuery q = platform::Database::instance().query(QStringLiteral("select fhint from cqfriendhint"));
    while (q.next())
        tips << q.value(0).toString().trimmed();
    ASSERT_FALSE(tips.isEmpty());
    tips << QString();
    for (int i = 0; i < 30; ++i) {
        // The handler is called directly instead of waiting for the 60000 ms timer, and thirty
        // calls give a random choice many chances to go wrong.
        w.TimerHintTimer();
        EXPECT_TRUE(tips.contains(w.hintText())) << w.hintText().toStdString();
    }
}

TEST_F(MainWindowTest, MenusToolBarAndNavigationCaptions) {
    TfrmMain w;
    QStringList menus;
    for (QAction* menu : w.menuBar()->actions()) {
        QStringList items;
        for (QAction* item : menu->menu()->actions())
            items << (item->isSeparator() ? QStringLiteral("-") : item->text());
        menus << menu->text() + QStringLiteral(":") + items.join(u'|');
    }
    EXPECT_EQ(menus, (QStringList{
                         QStringLiteral("系统:系统设置|-|数据备份|数据还原|-|退出系统"),
                         QStringLiteral("工具:电缆产品|原材价格|-|客户资料|联系人资料|-|消耗定额|-|"
                                        "线缆资料|-|计算器"),
                         QStringLiteral("关于:帮助|在线讨论|-|关于"),
                     }));
    QStringList nav;
    for (int i = 0; i < w.navigationBar()->count(); ++i) {
        QStringList buttons;
        for (QToolButton* b : w.navigationBar()->widget(i)->findChildren<QToolButton*>())
            buttons << b->text();
        nav << w.navigationBar()->itemText(i) + QStringLiteral(":") + buttons.join(u'|');
    }
    // The runs of spaces inside the business button captions are part of the expected text.
    EXPECT_EQ(nav, (QStringList{
                       QStringLiteral("基础资料:产品资料|原材价格|客户资料|联  系  人|消耗定额|线缆资料"),
                       QStringLiteral("商务管理:报        价|送        货|收        款|查        单|"
                                      "统        计"),
                   }));
    auto* navButton = w.findChild<QAction*>(QStringLiteral("btndaohang"));
    // The frame is shown only after the captions are checked, since the panel's visibility means
    // something only on a visible window.
    ASSERT_TRUE(showFrame(w));
    ASSERT_TRUE(w.navigationPanel()->isVisible());
    // The navigation action toggles the panel: the first trigger hides it and the second shows it
    // again.
    navButton->trigger();
    EXPECT_FALSE(w.navigationPanel()->isVisible());
    navButton->trigger();
    EXPECT_TRUE(w.navigationPanel()->isVisible());
    g_answer = true;
}

}  // namespace

#include "mainwindow_test.moc"
