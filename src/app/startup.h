#pragma once

namespace app {
// Single instance, database, upgrade, parameters, then the main window.
int runProgram(int argc, char* argv[]);
}
