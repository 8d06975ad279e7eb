#pragma once

class QWidget;

namespace platform {
// Shows a window in front: restored to its state before it was minimised
// (maximised stays maximised), raised and activated.
void bringToFront(QWidget* window);
}
