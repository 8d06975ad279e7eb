#pragma once
// The frame of the system: a multiple-document main window with menus, tool
// bar, navigation bar, status bar and tip timer. It asks for the password
// before it first shows (a refused login ends the program) and asks before
// it closes. Other windows are opened through the window registry by key.
//
// Child windows: ShowMDIChild(key) brings the open child window of that key
// (or of the class the key's factory made) to the front, restored when
// minimised, or creates one through the registry. A window opened elsewhere
// for a stored document (search, statistics, statements) goes in through
// AddMDIChild with the same key, so that it counts as the open window of its
// kind. Child windows are freed when they close. A child window that sets
// its size in its constructor (resize(w, h): the client area it is designed
// for) opens at that size, fitted into the area when the area is smaller;
// one that does not is sized by its size hint.
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTimer;
class QToolBar;
class QToolBox;
class TfrmSHOWMESSAGE;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The main window of the run (frmMain), nullptr when there is none.
    static TfrmMain* instance();

    // The login run before the first showing (from the event loop, right after
    // the first show request); returns whether the user got in.
    // Tests replace it; an empty function restores the login dialog.
    using LoginStep = std::function<bool()>;
    static void setLoginStep(LoginStep step);

    QWidget* ShowMDIChild(const QString& key);
    QWidget* AddMDIChild(QWidget* window, const QString& key);
    // The raw-material price window: a stay-on-top window, new whenever none shows.
    QWidget* ShowMaterial();
    // Opens the registered window of the key modally (a dialog) or runs the
    // registered command (a factory that returns nullptr).
    void RunRegistered(const QString& key);
    void ShowAbout();

    QMdiArea* mdiArea() const { return m_mdi; }
    QWidget* materialWindow() const { return m_material; }
    TfrmSHOWMESSAGE* messageWindow() const { return m_popup.get(); }
    QString hintText() const;
    QLabel* userPanel() const { return m_userPanel; }
    QWidget* navigationPanel() const { return m_navi; }
    QToolBox* navigationBar() const { return m_nb; }
    QTimer* hintTimer() const { return m_timerHint; }

    void TimerHintTimer();
    void setVisible(bool visible) override;

signals:
    // The login was left without a correct password; the program ends.
    void loginRefused();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildNavigation();
    void buildStatusBar();
    void runLogin();
    void afterLogin();
    QMdiSubWindow* findChildWindow(const QString& key) const;
    template <typename F>
    void guarded(F&& command);

    QMdiArea* m_mdi = nullptr;
    QWidget* m_navi = nullptr;
    QToolBox* m_nb = nullptr;
    QToolBar* m_tb = nullptr;
    QLabel* m_userPanel = nullptr;
    QLabel* m_hintPanel = nullptr;
    QLabel* m_ownerPanel = nullptr;
    QTimer* m_timerHint = nullptr;
    QPointer<QWidget> m_material;
    std::unique_ptr<TfrmSHOWMESSAGE> m_popup;
    enum class LoginState { NotAsked, Asking, Passed, Refused };
    LoginState m_login = LoginState::NotAsked;
};

namespace core {
// The same through the running main window; without one (tests of single
// windows) the window is shown on its own.
QWidget* ShowMDIChild(const QString& key);
QWidget* AddMDIChild(QWidget* window, const QString& key);
}  // namespace core
