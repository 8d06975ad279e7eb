/*
 * Builds the main frame from menus, a tool bar, a navigation tool box and a status bar whose
 * commands all run through platform::runGuarded, around an MDI area that holds windows made by the
 * factories registered per key. The window is not shown until a login has passed: setVisible
 * defers the first show to runLogin on the event loop, and a refused login quits the application.
 * ShowMDIChild finds an open child by its key tag or by the one class that key was opened with,
 * else creates and adds one; the core functions do the same with top-level windows when no frame
 * exists. The material window and registered commands open outside the MDI area, as owned
 * top-level windows or modal dialogs.
 */
#include "core/mainwindow.h"

#include "core/aboutdialog.h"
#include "core/datafunctions.h"
#include "core/logindialog.h"
#include "core/showmessage.h"
#include "core/sysparas.h"
#include "core/windowregistry.h"
#include "platform/bringtofront.h"
#include "platform/database.h"
#include "platform/eventguard.h"
#include "platform/gbk.h"
#include "platform/launcher.h"
#include "platform/messages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <optional>

namespace {

// The first frame created; instance() returns it, the core functions route through it, and its
// destructor clears it.
TfrmMain* g_frmMain = nullptr;
// When set, runLogin calls this instead of showing the login dialog.
TfrmMain::LoginStep g_loginStep;

// The key a child window was opened for, and the class each key's factory
// made, so that a window of that class opened elsewhere also counts.
const char* const kKeyProperty = "veltranoWindowKey";
// Maps each key to the class of the last window tagged with it; QHash::insert replaces an earlier
// class for the same key.
QHash<QString, QByteArray>& keyClasses() {
    static QHash<QString, QByteArray> map;
    return map;
}

// A window matches first by its own key property. Failing that, it matches when its class is the
// one recorded for the key and no other key recorded that class: if customer and contact were both
// made as plain QWidget, neither matches by class.
bool isWindowOfKey(const QWidget* window, const QString& key) {
    if (!window)
        return false;
    if (window->property(kKeyProperty).toString() == key)
        return true;
    const QByteArray cls = keyClasses().value(key);
    if (cls.isEmpty() || cls != window->metaObject()->className())
        return false;
    // A class that serves several keys (a plain placeholder widget) says nothing.
    return keyClasses().keys(cls).size() == 1;
}

void tagWindow(QWidget* window, const QString& key) {
    window->setProperty(kKeyProperty, key);
    keyClasses().insert(key, QByteArray(window->metaObject()->className()));
}

// Frees the frame of a child window once the window has closed itself
// (a refused close keeps it visible, and then nothing happens).
class ChildCloseWatcher : public QObject {
public:
    // Parented to the frame, so it is deleted along with it.
    explicit ChildCloseWatcher(QMdiSubWindow* frame) : QObject(frame), m_frame(frame) {}

protected:
    // The check waits for the next event-loop turn, after the close has been accepted or refused;
    // the QPointers cover a window or frame deleted in the meantime. The event itself is never
    // consumed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            QPointer<QWidget> window = qobject_cast<QWidget*>(watched);
            QPointer<QMdiSubWindow> frame = m_frame;
            QTimer::singleShot(0, m_frame, [window, frame] {
                if (frame && (!window || window->isHidden()))
                    frame->deleteLater();
            });
        }
        return false;
    }

private:
    QMdiSubWindow* m_frame;
};

// exec blocks in the dialog's own loop, and the dialog is destroyed on return.
bool runLoginDialog() {
    TFRMLOGIN dialog;
    return dialog.exec() == QDialog::Accepted;
}

// Reads the hint with id 1 when the database is open; a closed database or any std::exception
// gives an empty text.
QString welcomeHint() {
    try {
        auto& db = platform::Database::instance();
        if (db.isOpen())
            return db.scalar(QStringLiteral("select fhint from cqfriendhint where finterid=?"), {1})
                .toString()
                .trimmed();
    } catch (const std::exception&) {
        // The panel simply starts empty; the timer reports database trouble.
    }
    return {};
}

}  // namespace

// Only the first frame registers as the instance. The navigation panel sits left of the MDI area,
// which takes all spare width (stretch 1), and the hint timer changes the status-bar hint every 60
// s.
TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("电缆Veltrano - 销售版"));
    if (!g_frmMain)
        g_frmMain = this;

    m_mdi = new QMdiArea;
    m_mdi->setObjectName(QStringLiteral("RzBackground"));
    QLinearGradient texture(0, 0, 0, 800);
    texture.setColorAt(0, QColor(214, 223, 236));
    texture.setColorAt(1, QColor(176, 192, 214));
    m_mdi->setBackground(QBrush(texture));

    buildMenus();
    buildToolBar();
    buildNavigation();
    buildStatusBar();

    auto* client = new QWidget;
    auto* row = new QHBoxLayout(client);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_navi);
    row->addWidget(m_mdi, 1);
    setCentralWidget(client);

    m_timerHint = new QTimer(this);
    m_timerHint->setObjectName(QStringLiteral("TimerHint"));
    m_timerHint->setInterval(60000);
    connect(m_timerHint, &QTimer::timeout, this, &TfrmMain::TimerHintTimer);
    m_timerHint->start();

    m_popup = std::make_unique<TfrmSHOWMESSAGE>();

    // Queued, so quit runs from the event loop after runLogin has returned rather than inside it.
    connect(this, &TfrmMain::loginRefused, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    resize(1024, 700);
}

TfrmMain::~TfrmMain() {
    if (g_frmMain == this)
        g_frmMain = nullptr;
}

TfrmMain* TfrmMain::instance() {
    return g_frmMain;
}

// The step is a file-scope global, so it applies to every frame.
void TfrmMain::setLoginStep(LoginStep step) {
    g_loginStep = std::move(step);
}

// Runs the command through platform::runGuarded; the wrapper always returns true, so nothing the
// command returns plays a part.
template <typename F>
void TfrmMain::guarded(F&& command) {
    platform::runGuarded([&] {
        command();
        return true;
    });
}

// Each action takes its object name from name, so afterLogin can find it with findChild; every
// slot runs guarded.
void TfrmMain::buildMenus() {
    auto add = [this](QMenu* menu, const char* name, const QString& text, auto slot) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, slot] { guarded(slot); });
        return action;
    };
    QMenuBar* mm = menuBar();
    mm->setObjectName(QStringLiteral("mm"));

    QMenu* system = mm->addMenu(QStringLiteral("系统"));
    add(system, "nsyssetting", QStringLiteral("系统设置"), [this] { RunRegistered(QStringLiteral("settings")); });
    system->addSeparator();
    add(system, "nbackup", QStringLiteral("数据备份"), [this] { RunRegistered(QStringLiteral("backup")); });
    add(system, "nrestore", QStringLiteral("数据还原"), [this] { RunRegistered(QStringLiteral("restore")); });
    system->addSeparator();
    add(system, "nexit", QStringLiteral("退出系统"), [this] { close(); });

    QMenu* tools = mm->addMenu(QStringLiteral("工具"));
    add(tools, "nproduct", QStringLiteral("电缆产品"), [this] { ShowMDIChild(QStringLiteral("product")); });
    add(tools, "nmaterial", QStringLiteral("原材价格"), [this] { ShowMaterial(); });
    tools->addSeparator();
    add(tools, "ncustomer", QStringLiteral("客户资料"), [this] { ShowMDIChild(QStringLiteral("customer")); });
    add(tools, "nlinker", QStringLiteral("联系人资料"), [this] { ShowMDIChild(QStringLiteral("contact")); });
    tools->addSeparator();
    add(tools, "nbom", QStringLiteral("消耗定额"), [] {});
    tools->addSeparator();
    add(tools, "ncable", QStringLiteral("线缆资料"), [this] { ShowMDIChild(QStringLiteral("knowledge")); });
    tools->addSeparator();
    add(tools, "ncalc", QStringLiteral("计算器"), [] { platform::startCalculator(SysParas.AppPath); });

    QMenu* about = mm->addMenu(QStringLiteral("关于"));
    add(about, "nhelp", QStringLiteral("帮助"), [] {});
    add(about, "nonline", QStringLiteral("在线讨论"), [] { platform::openWebSite(); });
    about->addSeparator();
    add(about, "nABOUT", QStringLiteral("关于"), [this] { ShowAbout(); });
}

// The tool bar has a fixed 27-pixel height and cannot move, float or be hidden from a context
// menu, since the frame turns its context menu off entirely.
void TfrmMain::buildToolBar() {
    m_tb = addToolBar(QStringLiteral("TB"));
    m_tb->setObjectName(QStringLiteral("TB"));
    m_tb->setMovable(false);
    m_tb->setFloatable(false);
    m_tb->setFixedHeight(27);
    m_tb->setIconSize(QSize(16, 16));
    m_tb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_tb->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    // The action and its tool button get the same object name, so findChild finds either one; a
    // separator follows every button.
    auto add = [this](const char* name, QStyle::StandardPixmap icon, const QString& text, auto slot) {
        QAction* action = m_tb->addAction(style()->standardIcon(icon), text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, slot] { guarded(slot); });
        if (QWidget* button = m_tb->widgetForAction(action)) {
            button->setObjectName(QString::fromLatin1(name));
            button->setMinimumWidth(60);  // wider where the caption needs it
            button->setCursor(Qt::PointingHandCursor);
        }
        m_tb->addSeparator();
        return action;
    };
    add("btndaohang", QStyle::SP_FileDialogListView, QStringLiteral("导航"),
        [this] { m_navi->setVisible(!m_navi->isVisible()); });
    add("btnmaterialprice", QStyle::SP_FileDialogContentsView, QStringLiteral("材料价格"),
        [this] { ShowMaterial(); });
    QAction* change = add("btnchangeprice", QStyle::SP_BrowserReload, QStringLiteral("价格变更"),
                          [this] { RunRegistered(QStringLiteral("changeprice")); });
    change->setToolTip(QStringLiteral("原材料价格变更记录"));
    add("BtnInternet", QStyle::SP_DriveNetIcon, QStringLiteral("讨论"), [] { platform::openWebSite(); });
    add("BtnExit", QStyle::SP_DialogCloseButton, QStringLiteral("退出"), [this] { close(); });
}

// Builds the navigation as a QToolBox of two button pages; their order matters, because showEvent
// opens page index 1.
void TfrmMain::buildNavigation() {
    m_navi = new QWidget;
    m_navi->setObjectName(QStringLiteral("PLNAVI"));
    m_navi->setFixedWidth(152);
    auto* column = new QVBoxLayout(m_navi);
    column->setContentsMargins(0, 0, 0, 0);
    m_nb = new QToolBox(m_navi);
    m_nb->setObjectName(QStringLiteral("NB"));
    column->addWidget(m_nb);

    struct Button {
        const char* name;
        const char* caption;
        QStyle::StandardPixmap icon;
        std::function<void()> action;
    };
    // Each button runs its own copy of the action, guarded, on click; the closing stretch keeps
    // the buttons at the top.
    auto page = [this](const char* name, const QString& caption, const std::vector<Button>& buttons) {
        auto* panel = new QWidget;
        panel->setObjectName(QString::fromLatin1(name));
        auto* list = new QVBoxLayout(panel);
        list->setContentsMargins(6, 6, 6, 6);
        list->setSpacing(4);
        for (const Button& b : buttons) {
            auto* button = new QToolButton(panel);
            button->setObjectName(QString::fromLatin1(b.name));
            button->setText(QString::fromUtf8(b.caption));
            button->setIcon(style()->standardIcon(b.icon));
            button->setIconSize(QSize(24, 24));
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setAutoRaise(true);
            button->setCursor(Qt::PointingHandCursor);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            auto action = b.action;
            connect(button, &QToolButton::clicked, this, [this, action] { guarded(action); });
            list->addWidget(button);
        }
        list->addStretch();
        m_nb->addItem(panel, caption);
    };
    // key points to a string literal, so it stays valid for as long as the button lives.
    auto child = [this](const char* key) {
        return [this, key] { ShowMDIChild(QString::fromLatin1(key)); };
    };
    page("BP1", QStringLiteral("基础资料"),
         {{"bproduct", "产品资料", QStyle::SP_FileDialogDetailedView, child("product")},
          {"bmaterial", "原材价格", QStyle::SP_FileDialogContentsView, [this] { ShowMaterial(); }},
          {"bcustomer", "客户资料", QStyle::SP_DirHomeIcon, child("customer")},
          {"blinker", "联  系  人", QStyle::SP_FileDialogInfoView, child("contact")},
          {"bbom", "消耗定额", QStyle::SP_FileDialogListView, [] {}},
          {"bziliao", "线缆资料", QStyle::SP_DialogHelpButton, child("knowledge")}});
    page("BP3", QStringLiteral("商务管理"),
         {{"bquote", "报        价", QStyle::SP_FileIcon, child("quote")},
          {"boutstock", "送        货", QStyle::SP_ArrowRight, child("bill")},
          {"bhuikuan", "收        款", QStyle::SP_DialogApplyButton, child("payment")},
          {"bchadan", "查        单", QStyle::SP_FileDialogContentsView, child("search")},
          {"btongji", "统        计", QStyle::SP_ComputerIcon, child("statistics")}});
}

// The user panel starts at width 0 and afterLogin sizes it to the user name; the hint panel starts
// with the welcome hint.
void TfrmMain::buildStatusBar() {
    QStatusBar* sb = statusBar();
    sb->setObjectName(QStringLiteral("SB"));
    sb->setSizeGripEnabled(false);
    sb->setFixedHeight(20);
    sb->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
    auto panel = [sb](const char* name, int width, bool bevel) {
        auto* label = new QLabel;
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        if (bevel)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setFixedWidth(width);
        sb->addWidget(label);
        return label;
    };
    m_userPanel = panel("userPanel", 0, false);
    m_hintPanel = panel("hintPanel", 450, true);
    m_ownerPanel = panel("ownerPanel", 50, true);
    m_hintPanel->setText(welcomeHint());
}

// Holds back the first show until the login has passed. NotAsked moves to Asking and schedules
// runLogin; show requests while Asking raise the modal login dialog instead; after Refused nothing
// is ever shown. Hiding always goes straight to QMainWindow.
void TfrmMain::setVisible(bool visible) {
    if (visible) {
        switch (m_login) {
        case LoginState::NotAsked:
            // The password is asked from the running event loop, so that a
            // request to end the program reaches the dialog and ends the run.
            m_login = LoginState::Asking;
            QTimer::singleShot(0, this, &TfrmMain::runLogin);
            return;
        case LoginState::Asking:
            // A request to come forward (another start) while the password is
            // asked brings the login dialog up, never the window behind it.
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                dialog->raise();
                dialog->activateWindow();
            }
            return;
        case LoginState::Refused:
            return;
        case LoginState::Passed:
            break;
        }
    }
    QMainWindow::setVisible(visible);
}

// The outcome is stored before the show, so later setVisible(true) calls pass straight through; a
// refusal emits loginRefused, which quits the application.
void TfrmMain::runLogin() {
    const bool ok = g_loginStep ? g_loginStep() : runLoginDialog();
    m_login = ok ? LoginState::Passed : LoginState::Refused;
    if (!ok) {
        emit loginRefused();
        return;
    }
    afterLogin();
    QMainWindow::setVisible(true);
}

// The title joins WindowTitle, the user name and EnglishName with " - ". The user panel is 8
// pixels per GBK byte of the name, so a two-character Chinese name of 4 bytes gives 32 pixels.
void TfrmMain::afterLogin() {
    setWindowTitle(SysParas.WindowTitle + QStringLiteral(" - ") + SysParas.UserName +
                   QStringLiteral(" - ") + SysParas.EnglishName);
    m_userPanel->setFixedWidth(8 * static_cast<int>(platform::ToGbk(SysParas.UserName).size()));
    m_userPanel->setText(SysParas.UserName);
    // Looked up by object name, since the button and action are not kept in members.
    if (auto* bbom = findChild<QToolButton*>(QStringLiteral("bbom")))
        bbom->setEnabled(false);
    if (auto* nbom = findChild<QAction*>(QStringLiteral("nbom")))
        nbom->setEnabled(false);
}

// Only non-spontaneous shows, the ones the program itself makes, open the second navigation page.
void TfrmMain::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        m_nb->setCurrentIndex(1);
    QMainWindow::showEvent(event);
}

// Closing is refused unless the user confirms; the menu and tool bar exits call close() and get
// the same question.
void TfrmMain::closeEvent(QCloseEvent* event) {
    if (platform::askYesNo(this, QStringLiteral("确实要退出【") + SysParas.ProductName +
                                     QStringLiteral("】吗？")))
        event->accept();
    else
        event->ignore();
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
    // Enter walks through the frame's own controls; child windows keep their own keys
    // (a key a child window leaves alone reaches the frame, and is left alone here too).
    const QWidget* focus = focusWidget();
    const bool inChild = focus && m_mdi->isAncestorOf(focus);
    if (!inChild && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        focusNextChild();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

QString TfrmMain::hintText() const {
    return m_hintPanel->text();
}

// Runs guarded each time the 60-second timer fires, like every other command.
void TfrmMain::TimerHintTimer() {
    guarded([this] { m_hintPanel->setText(core::GetRandomHint()); });
}

// Searches in creation order, so the oldest matching child is found first.
QMdiSubWindow* TfrmMain::findChildWindow(const QString& key) const {
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (isWindowOfKey(sub->widget(), key))
            return sub;
    }
    return nullptr;
}

namespace {

// The keys typed next belong to the child window brought forward: to the
// control that last had the focus there, else to its first control in tab
// order. Activating a child leaves the focus on the frame's navigation bar.
void focusChild(QMdiSubWindow* sub) {
    QWidget* window = sub->widget();
    if (window->isAncestorOf(QApplication::focusWidget()))
        return;
    auto takes = [window](QWidget* w) {
        return w && w != window && window->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
               (w->focusPolicy() & Qt::TabFocus);
    };
    // Uses the window's last focus widget if it can still take tab focus, else walks the focus
    // chain until a visible, enabled, tab-focusable descendant turns up; if the walk comes back to
    // the window, the window itself gets the focus.
    QWidget* target = window->focusWidget();
    if (!takes(target)) {
        target = window->nextInFocusChain();
        while (target != window && !takes(target))
            target = target->nextInFocusChain();
    }
    if (takes(target))
        target->setFocus(Qt::OtherFocusReason);
    else
        window->setFocus(Qt::OtherFocusReason);
}

}  // namespace

// An open child of the key is restored if minimized, then raised, activated and given the focus;
// otherwise the key's factory makes one, and an unknown key or a null window gives nullptr.
QWidget* TfrmMain::ShowMDIChild(const QString& key) {
    if (QMdiSubWindow* sub = findChildWindow(key)) {
        if (sub->isMinimized())
            sub->showNormal();
        else
            sub->show();
        sub->raise();
        m_mdi->setActiveSubWindow(sub);
        focusChild(sub);
        return sub->widget();
    }
    const core::WindowFactory factory = core::windowFactory(key);
    if (!factory)
        return nullptr;
    QWidget* window = factory();
    return window ? AddMDIChild(window, key) : nullptr;
}

namespace {

// A child window that was given its size before it was added (resize() in
// its constructor) opens with that client area; the area sizes the others by
// their size hint. Never larger than the area, and moved to lie inside it.
void applyChildSize(QMdiArea* area, QMdiSubWindow* sub, QSize client) {
    // frame is the border the sub-window adds around the widget. For example, a 400x300 client
    // with an 8x30 frame in a 600x250 viewport becomes 408x250, then x is kept within 0..192 and y
    // becomes 0.
    const QSize frame = sub->size() - sub->widget()->size();
    const QSize room = area->viewport()->size();
    const QSize wanted = (client + frame).boundedTo(room).expandedTo(sub->minimumSizeHint());
    sub->resize(wanted);
    const QPoint at(std::clamp(sub->x(), 0, std::max(0, room.width() - wanted.width())),
                    std::clamp(sub->y(), 0, std::max(0, room.height() - wanted.height())));
    sub->move(at);
}

}  // namespace

// The tag is set first, so findChildWindow sees the window at once. WA_Resized is read before the
// window is put into its frame; only a window sized beforehand goes through applyChildSize.
QWidget* TfrmMain::AddMDIChild(QWidget* window, const QString& key) {
    tagWindow(window, key);
    const std::optional<QSize> given =
        window->testAttribute(Qt::WA_Resized) ? std::optional(window->size()) : std::nullopt;
    QMdiSubWindow* sub = m_mdi->addSubWindow(window);
    // Closing the frame deletes it together with the widget.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A child window that closes itself would leave an empty frame behind.
    window->installEventFilter(new ChildCloseWatcher(sub));
    sub->setWindowTitle(window->windowTitle());
    sub->show();
    if (given)
        applyChildSize(m_mdi, sub, *given);
    m_mdi->setActiveSubWindow(sub);
    focusChild(sub);
    return window;
}

// The material window is a top-level window that stays on top, not an MDI child. A visible one
// only loses its minimized and maximized states. Otherwise a new one replaces any hidden earlier
// one, while a missing factory or a null window leaves the earlier one as it was.
QWidget* TfrmMain::ShowMaterial() {
    if (m_material && m_material->isVisible()) {
        m_material->setWindowState(m_material->windowState() &
                                   ~(Qt::WindowMinimized | Qt::WindowMaximized));
    } else {
        const core::WindowFactory factory = core::windowFactory(QStringLiteral("material"));
        if (!factory)
            return nullptr;
        QWidget* window = factory();
        if (!window)
            return nullptr;
        // The hidden window of the last opening is not needed any more.
        delete m_material.data();
        // Owned by the frame: it goes with it and does not keep the program
        // running once the main window has closed.
        window->setParent(this, window->windowFlags() | Qt::Window | Qt::WindowStaysOnTopHint);
        m_material = window;
        window->show();
    }
    m_material->raise();
    m_material->activateWindow();
    return m_material;
}

// Dialogs run modally through exec and are deleted on return; other windows become
// application-modal top-level windows that delete themselves on close. An unknown key or a null
// window does nothing.
void TfrmMain::RunRegistered(const QString& key) {
    const core::WindowFactory factory = core::windowFactory(key);
    if (!factory)
        return;
    QWidget* window = factory();
    if (!window)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->setParent(this, dialog->windowFlags() | Qt::Dialog);
        dialog->exec();
        delete dialog;
        return;
    }
    window->setParent(this, window->windowFlags() | Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
}

void TfrmMain::ShowAbout() {
    TFRMABOUT about(this);
    about.exec();
}

namespace core {

// Without a frame, an open top-level window of the key is brought to the front; otherwise the
// factory's new window is shown on its own through AddMDIChild.
QWidget* ShowMDIChild(const QString& key) {
    if (TfrmMain* frame = TfrmMain::instance())
        return frame->ShowMDIChild(key);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (isWindowOfKey(window, key)) {
            platform::bringToFront(window);
            return window;
        }
    }
    const WindowFactory factory = windowFactory(key);
    QWidget* window = factory ? factory() : nullptr;
    return window ? AddMDIChild(window, key) : nullptr;
}

// Without a frame, the window is tagged and shown as its own top-level window, deleting itself on
// close.
QWidget* AddMDIChild(QWidget* window, const QString& key) {
    if (TfrmMain* frame = TfrmMain::instance())
        return frame->AddMDIChild(window, key);
    tagWindow(window, key);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

}  // namespace core
