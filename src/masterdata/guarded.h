#pragma once
// Runs one user command of a master-data window through the program's error
// guard, so that a refused statement or a broken row is shown in the system's
// error box and the window stays as it was. Returns whether it finished.
#include "platform/eventguard.h"

#include <utility>

class QWidget;

namespace masterdata {

template <typename F>
bool guarded(QWidget* /*parent*/, F&& command) {
    return platform::runGuarded([&] {
        command();
        return true;
    });
}

}  // namespace masterdata
