/*
 * Edits the line grid of a quote or bill through platform::GridModel alone: moving the cursor on
 * Enter, adding, deleting, moving and resetting rows, choosing where a picked product lands, and
 * summing columns. Row 1 is the first data row and column 0 holds row numbers, so each command
 * that changes the row count calls numberRows afterwards.
 */
#include "sales/linegrid.h"

#include "core/capitals.h"
#include "core/datafunctions.h"
#include "core/gridfill.h"
#include "platform/gridmodel.h"
#include "platform/numfmt.h"

namespace sales {

namespace {
// Columns narrower than this count as hidden for the walk.
constexpr int kHiddenWidth = 5;
}

GridPos enterWalk(platform::GridModel& grid, int col, int row) {
    const int last = grid.gridColCount() - 1;
    if (col < last) {
        ++col;
        // Columns narrower than kHiddenWidth are skipped, but the walk stops at the last column
        // even when it is narrow: with last 8, col 3 and columns 4 and 5 narrow, it lands on 6.
        while (grid.colWidth(col) < kHiddenWidth && col != last)
            ++col;
        return {col, row};
    }
    // From the last column on or past the last data row, a row is appended first, so Enter never
    // leaves the grid, and row becomes the new last data row.
    if (row >= grid.lastDataRow()) {
        grid.setRowCount(grid.gridRowCount() + 1);
        grid.numberRows();
        row = grid.lastDataRow();
    } else {
        ++row;
    }
    return {grid.colWidth(4) < kHiddenWidth ? 5 : 4, row};
}

void addLineRow(platform::GridModel& grid) {
    grid.setRowCount(grid.gridRowCount() + 1);
    grid.numberRows();
}

void deleteLineRow(platform::GridModel& grid, int row) {
    if (row < 1 || row > grid.lastDataRow())
        return;
    grid.clearRow(row);
    // With fewer than three grid rows the row is only emptied and stays in the grid.
    if (grid.gridRowCount() >= 3) {
        grid.removeGridRows(row);
        grid.numberRows();
    } else {
        grid.numberRows();
    }
}

std::optional<RowBlock> moveRowsUp(platform::GridModel& grid, int top, int bottom) {
    if (top <= 1 || bottom > grid.lastDataRow() || top > bottom)
        return std::nullopt;
    // The row just above the block is passed with the block's bottom, and the block moves up by
    // one: top 3 and bottom 5 become 2..4. Row 1 is the first data row, so a block starting there
    // is refused.
    grid.moveGridRow(top - 1, bottom);
    return RowBlock{top - 1, bottom - 1};
}

std::optional<RowBlock> moveRowsDown(platform::GridModel& grid, int top, int bottom) {
    if (bottom >= grid.lastDataRow() || top < 1 || top > bottom)
        return std::nullopt;
    // This mirrors moveRowsUp: the row below the block is passed with the block's top, so 2..4
    // becomes 3..5. A block that already ends on the last data row is refused.
    grid.moveGridRow(bottom + 1, top);
    return RowBlock{top + 1, bottom + 1};
}

void resetLineRows(platform::GridModel& grid) {
    grid.beginUpdate();
    grid.clearRows(1, grid.gridRowCount() - 1);
    grid.setRowCount(3);
    grid.numberRows();
    grid.endUpdate();
}

int pickTargetRow(platform::GridModel& grid, const LineColumns& c) {
    int last = 0;
    // Keeps the highest row whose trimmed model plus specification is not empty; a blank row
    // between filled ones does not stop the scan.
    for (int row = 1; row <= grid.lastDataRow(); ++row)
        if (!(core::TrimKey(grid.cell(c.model, row)) + core::TrimKey(grid.cell(c.specification, row)))
                 .isEmpty())
            last = row;
    // With data rows 1..4 and row 4 filled, a fifth row is appended and 5 is returned, so the
    // target row always exists. When no row is filled, last stays 0 and row 1 is returned.
    if (last == grid.lastDataRow())
        addLineRow(grid);
    return last + 1;
}

LineTotals lineTotals(const platform::GridModel& grid, const LineColumns& c) {
    LineTotals t;
    t.qty = core::SumGridColumn(grid, c.qty);
    t.amount = core::SumGridColumn(grid, c.amount);
    if (c.profit >= 0)
        t.profit = core::SumGridColumn(grid, c.profit);
    // An amount sum that does not parse gives the capitals of 0.
    t.capitals = core::AmountToChineseCapitals(platform::ParseNumber(t.amount).value_or(0.0));
    return t;
}

}  // namespace sales
