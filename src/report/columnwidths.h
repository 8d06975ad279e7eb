#pragma once
// Column widths dragged on a preview page carried back into the template:
// the widths of the page's header lines, first detail line and footer lines
// are captured and put into the matching template lines.
#include "report/reporttable.h"

#include <QList>
#include <QString>

namespace report {

// At most 39 captured lines of at most 40 widths.
inline constexpr int kMaxWidthRows = 39;
inline constexpr int kMaxWidthCells = 40;

struct ColumnWidthTable {
    QList<QList<std::int32_t>> rows;   // row r: the widths of the r-th captured line
    int LastRow() const { return int(rows.size()) - 1; }
};

// Page lines 0 to detailIndex, then the lines from linesBeforeFooter to the
// last, as consecutive rows (beyond the bounds nothing is captured).
ColumnWidthTable CaptureColumnWidths(const TReportTable& page, int detailIndex, int linesBeforeFooter);

// Puts the widths into the template file: every line when the template has
// as many lines as were captured, otherwise the first `firstSumAllLine`
// lines; a cell without a captured width keeps its own. False with `error`
// when the file cannot be read or written.
bool ApplyColumnWidths(const QString& fileName, const ColumnWidthTable& widths, int firstSumAllLine,
                       QString* error = nullptr);

}  // namespace report
