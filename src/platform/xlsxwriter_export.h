#pragma once
// Writes a grid into a new .xlsx workbook.
#include <QString>

namespace platform {

class GridModel;

struct XlsxExportOptions {
    bool includeHiddenColumns = false;  // width-0 columns are left out by default
    int firstRow = 0;                   // grid row written to A1 (0 = with captions)
};

// Every grid row from `options.firstRow` and every shown column, from A1, into
// the sheet `sheetName` of a new workbook at `fileName`: column widths from
// the grid's pixel widths, each cell's alignment, merged cells, a text that reads back as
// the same number as a number (shown with its own decimals), every other text
// as a string; nothing is ever written as a formula. An existing file is
// replaced only once the new one is complete. Returns an empty text on
// success, else why it failed.
QString WriteGridToXlsx(const GridModel& grid, const QString& fileName, const QString& sheetName,
                        const XlsxExportOptions& options = {});

// The name Excel accepts for a sheet: at most 31 characters, none of
// []:*?/\ (replaced by "_"), not empty, not starting or ending with "'".
QString ValidSheetName(const QString& name);

}  // namespace platform
