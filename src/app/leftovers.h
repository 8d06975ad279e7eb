#pragma once
// What a run that ended without cleaning up (a crash, a kill) leaves behind:
// half-made database files and restore copies beside the database and page
// folders in the temporary folder. Each carries the number of the process
// that made it.
#include <QString>

namespace app {

// Removes the user's own leftovers whose process no longer runs: files
// "<name>.building-<pid>-XXXXXX" (and their journals) and restore copies
// (core::RemoveAbandonedRestoreCopies) in dataFolder, and folders
// "veltrano-pages-<pid>-XXXXXX" in tempFolder. Those named without a process
// (earlier versions) go once they are a day old. Nothing else is touched,
// and a failure is left for the next start.
void RemoveLeftovers(const QString& dataFolder, const QString& tempFolder);

}  // namespace app
