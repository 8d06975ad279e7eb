#pragma once

class QWidget;

namespace platform {
// Shows a window in front: restored when minimised, raised and activated.
void bringToFront(QWidget* window);
}
