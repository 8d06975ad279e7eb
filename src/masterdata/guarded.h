#pragma once
// Runs one user command of a master-data window and shows any failure (a
// refused statement, a broken row) in the system's error box instead of
// letting it leave the event handler. Returns whether the command finished.
#include "platform/messages.h"

#include <QString>
#include <exception>

namespace masterdata {

template <typename F>
bool guarded(QWidget* parent, F&& command) {
    try {
        command();
        return true;
    } catch (const std::exception& e) {
        platform::showError(parent, QString::fromUtf8(e.what()));
    }
    return false;
}

}  // namespace masterdata
