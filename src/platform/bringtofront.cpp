#include "platform/bringtofront.h"

#include <QWidget>

namespace platform {

void bringToFront(QWidget* window) {
    if (!window)
        return;
    // Un-minimising keeps the rest of the state, so a window that was
    // maximised before it was minimised comes back maximised.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace platform
