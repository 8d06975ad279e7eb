/*
 * Called by startProgram before the main window exists, it registers the windows of each subsystem
 * and of the report engine, and hands PrepareRestoredDatabase to the system windows.
 */
#include "app/windows.h"

#include "app/database_setup.h"
#include "core/backupcommands.h"
#include "masterdata/windows.h"
#include "report/preview.h"
#include "sales/windows.h"

namespace app {

void registerWindows() {
    core::registerSystemWindows(&PrepareRestoredDatabase);
    masterdata::registerWindows();
    sales::registerWindows();
    report::InstallReportWindows();
}

}  // namespace app
