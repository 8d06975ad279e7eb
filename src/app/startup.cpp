#include "app/startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <memory>

#include "app/database_setup.h"
#include "app/indexprogress.h"
#include "app/leftovers.h"
#include "app/windows.h"
#include "core/mainwindow.h"
#include "core/sysparas.h"
#include "platform/bringtofront.h"
#include "platform/busycursor.h"
#include "platform/database.h"
#include "platform/eventguard.h"
#include "platform/localisation.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/singleinstance.h"

namespace app {

namespace {

// ---- Main window: the one place that creates and shows it. ----------------
// TfrmMain asks for the password before it first shows and ends the program
// when the login is left without one.
std::unique_ptr<QWidget> createMainWindow() {
    return std::make_unique<TfrmMain>();
}

void showMainWindow(QWidget* w) {
    w->showMaximized();
}
// ---------------------------------------------------------------------------

}  // namespace

void bringToFront(QWidget* window) {
    platform::bringToFront(window);
}

void OpenProgramDatabase(const QString& path) {
    CheckDatabaseWritable(path);
    if (!QFileInfo::exists(path))
        CreateDeliveredDatabase(path);
    IndexBuildProgress progress(path);
    InitDatabase(path, std::ref(progress));
}

int startProgram() {
    platform::SingleInstance instance;
    if (!instance.claim()) {
        // The running program raises its own window; this one shows nothing
        // and ends, with or without an answer.
        instance.askRunningInstance();
        return 0;
    }

    platform::installChineseTranslations();
    platform::installFontSubstitutions();

    // A save that waits for another seat's listing shows the wait cursor.
    platform::Database::setLockWaitHook(platform::showBusyCursorUntilIdle);
    RemoveLeftovers(platform::dataFolder(), QDir::tempPath());
    const QString path = DefaultDatabasePath();
    try {
        OpenProgramDatabase(path);
    } catch (const DatabaseStartError& e) {
        platform::showError(nullptr, e.text());
        return 1;
    }

    registerWindows();
    std::unique_ptr<QWidget> mainWindow = createMainWindow();
    QWidget* w = mainWindow.get();
    QObject::connect(&instance, &platform::SingleInstance::activationRequested, w, [w] { bringToFront(w); });
    showMainWindow(w);

    const int rc = QApplication::exec();
    mainWindow.reset();
    platform::Database::instance().close();
    return rc;
}

void nameApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("Torvik"));
    QCoreApplication::setApplicationName(QStringLiteral("Veltrano"));
    // No display name: the window systems append it to the caption of every
    // window and message box. The task bar shows the main window's caption.
}

int runProgram(int argc, char* argv[]) {
    platform::GuardedApplication a(argc, argv);
    nameApplication();
    return startProgram();
}

}  // namespace app
