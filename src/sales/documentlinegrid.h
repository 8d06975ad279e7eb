#pragma once
// Copying line document lines to and from the window's grid (data rows 1 ..
// last; column 0 holds the row number and is numbered by the grid).
#include "platform/gridmodel.h"

#include <algorithm>
#include <vector>

namespace sales {

template <class Line>
Line lineFromGrid(const platform::GridModel& grid, int row) {
    Line line;
    for (int col = 0; col < Line::columnCount; ++col)
        line[col] = grid.cell(col, row);
    return line;
}

// Only the cells that differ are set, so an unchanged cell sends no change.
template <class Line>
void lineToGrid(platform::GridModel& grid, int row, const Line& line) {
    for (int col = 1; col < Line::columnCount; ++col)
        if (grid.cell(col, row) != line[col])
            grid.setCell(col, row, line[col]);
}

template <class Line>
std::vector<Line> linesFromGrid(const platform::GridModel& grid) {
    std::vector<Line> lines;
    for (int row = 1; row <= grid.lastDataRow(); ++row)
        lines.push_back(lineFromGrid<Line>(grid, row));
    return lines;
}

// Replaces the data rows by the lines (one empty row when there is none).
template <class Line>
void linesToGrid(platform::GridModel& grid, const std::vector<Line>& lines) {
    grid.beginUpdate();
    grid.clearRows(1, grid.gridRowCount() - 1);
    grid.setRowCount(1 + std::max<int>(1, int(lines.size())));
    for (size_t i = 0; i < lines.size(); ++i)
        lineToGrid(grid, int(i) + 1, lines[i]);
    grid.numberRows();
    grid.endUpdate();
}

}  // namespace sales
