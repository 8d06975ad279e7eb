#pragma once
// A list grid written into one named sheet of a new workbook.
#include "core/bases.h"

#include <functional>

class QWidget;

namespace platform {
class GridModel;
}

namespace core {

// Writes the whole grid into target.SheetName of a new ".xlsx" workbook.
// An empty FileName asks with a save dialog (cancel returns false); a name
// ending in ".xls" gets ".xlsx" in its place, any other name not ending in
// ".xlsx" gets ".xlsx" added; an existing file is overwritten only after
// the user agrees; the written workbook is then opened. Returns true only when
// the file was chosen in the dialog and written (callers ignore it). Write
// errors are shown to the user and leave an existing file as it was.
bool ExportGridToExcel(const platform::GridModel& grid, const TSAVEGRID& target, QWidget* owner);

// The folder the save dialog starts in: the one last exported to (kept in
// the user's settings), else the user's documents folder.
QString ExportStartFolder();
void RememberExportFolder(const QString& fileName);

// Test seams: how the file name is asked for and how the workbook is opened
// after the export (default: the save dialog, the desktop's handler).
using SaveFileAsker = std::function<QString(QWidget* owner)>;
using WorkbookOpener = std::function<void(const QString& path)>;
void setExportSaveFileAsker(SaveFileAsker asker);  // empty restores the dialog
void setExportWorkbookOpener(WorkbookOpener opener);  // empty restores the default

}  // namespace core
