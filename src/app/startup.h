#pragma once
// Program start: single instance, data folder, database (created when
// missing, then opened, upgraded and SysParas loaded), then the main window.
#include <QString>

class QWidget;

namespace app {

// The program's entry: makes the application object and runs startProgram.
int runProgram(int argc, char* argv[]);

// Organisation and program name (settings and data locations); no display
// name, so window captions stay exactly as each window sets them.
void nameApplication();

// Everything after the application object exists; returns the exit code.
// A later instance asks the running one to come forward and returns 0; a
// database that cannot be used is reported in one message and gives 1.
int startProgram();

// Creates the delivered database at `path` when there is no file, then
// InitDatabase; DatabaseStartError on any failure. An existing file is never replaced.
void OpenProgramDatabase(const QString& path);

// Restores a minimised window, else brings it to the front.
void bringToFront(QWidget* window);

}  // namespace app
