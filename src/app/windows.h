#pragma once

namespace app {
// Registers the windows of every subsystem with the main window's registry.
void registerWindows();
}
