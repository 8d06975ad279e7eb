#include "core/gridexport.h"

namespace core {

namespace {
SaveFileAsker g_asker;
WorkbookOpener g_opener;
}  // namespace

void setExportSaveFileAsker(SaveFileAsker asker) {
    g_asker = std::move(asker);
}

void setExportWorkbookOpener(WorkbookOpener opener) {
    g_opener = std::move(opener);
}

bool ExportGridToExcel(const platform::GridModel& grid, const TSAVEGRID& target, QWidget* owner) {
    return false;
}

}  // namespace core
