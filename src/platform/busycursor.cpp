#include "platform/busycursor.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

namespace platform {

void showBusyCursorUntilIdle() {
    static bool shown = false;
    if (shown || !qApp || QThread::currentThread() != qApp->thread())
        return;
    shown = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs when control is back in the event loop: the wait is over.
    QTimer::singleShot(0, qApp, [] {
        QApplication::restoreOverrideCursor();
        shown = false;
    });
}

}  // namespace platform
