#pragma once

namespace app {
// Registers the windows of every subsystem with the main window's registry,
// and the report engine's windows (preview, printing, designer, progress)
// with the engine, so that every way into a report shows them.
void registerWindows();
}
