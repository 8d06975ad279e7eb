#include "platform/bringtofront.h"

#include <QWidget>

namespace platform {

void bringToFront(QWidget* window) {
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace platform
