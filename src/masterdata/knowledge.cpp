/*
 * Builds the listing statement for a knowledge topic's own table, and searches a grid model's
 * visible data cells for text without regard to letter case. findInGrid steps to the next or
 * previous match, and findAllInGrid collects every match.
 */
#include "masterdata/knowledge.h"

#include "core/datafunctions.h"
#include "core/sqlnames.h"
#include "platform/gridmodel.h"

namespace masterdata {

namespace {

// Cells of hidden columns never count as matches.
bool holds(const platform::GridModel& grid, int col, int row, const QString& text) {
    return !grid.isColHidden(col) && grid.cell(col, row).contains(text, Qt::CaseInsensitive);
}

}  // namespace

core::BoundSql knowledgeQuery(const QString& table) {
    // Names checked against the schema and quoted; nothing of the text is pasted.
    const QString fhide = core::CheckedColumn(table, QStringLiteral("fhide"));
    const QString fitemid = core::CheckedColumn(table, QStringLiteral("fitemid"));
    // Only rows with fhide 0 are listed; the statement binds no parameters.
    return {core::GridSelectSql(table, table) + QStringLiteral(" WHERE %1=0 ORDER BY %2 ASC").arg(fhide, fitemid), {}};
}

std::optional<QPoint> findInGrid(const platform::GridModel& grid, const QString& text, QPoint from, bool forward) {
    const int cols = grid.gridColCount() - 1;  // data columns 1..cols
    const int rows = grid.lastDataRow();
    if (text.isEmpty() || cols < 1 || rows < 1)
        return std::nullopt;
    // Cells numbered row by row from 0; `from` before the first cell is -1.
    const int total = cols * rows;
    // Example: with 4 columns, from (3,2) gives start (2-1)*4+(3-1)=6, and a forward search checks
    // 7 first, which is column 4 of row 2. A column beyond the last is clamped to the last one.
    int start = (from.y() >= 1 && from.x() >= 1) ? (from.y() - 1) * cols + (std::min(from.x(), cols) - 1) : -1;
    // A backward search from before the first cell starts at total, so it checks the last cell
    // first.
    if (!forward && start < 0)
        start = total;
    // Stepping up to total visits the start cell last, so a lone match in the current cell is
    // still found.
    for (int step = 1; step <= total; ++step) {
        int i = forward ? start + step : start - step;
        // The double modulo wraps negative indexes too: with total 12, -1 becomes 11.
        i = ((i % total) + total) % total;
        const int col = i % cols + 1;
        const int row = i / cols + 1;
        if (holds(grid, col, row, text))
            return QPoint(col, row);
    }
    return std::nullopt;
}

std::vector<QPoint> findAllInGrid(const platform::GridModel& grid, const QString& text) {
    std::vector<QPoint> found;
    if (text.isEmpty())
        return found;
    for (int r = 1; r <= grid.lastDataRow(); ++r)
        for (int c = 1; c < grid.gridColCount(); ++c)
            if (holds(grid, c, r, text))
                found.emplace_back(c, r);
    return found;
}

}  // namespace masterdata
