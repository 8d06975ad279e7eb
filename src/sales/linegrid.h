#pragma once
// Commands of the line grids of the quote and bill editors that do not need
// a widget: the Enter walk, adding, deleting and moving rows.
#include "sales/documentkind.h"

#include <QString>

#include <optional>

namespace platform {
class GridModel;
}

namespace sales {

struct GridPos {
    int col = 1;
    int row = 1;
};

// Where Enter moves from (col,row): the next shown column; from the last
// column to the next row (appended and numbered after the last), landing in
// column 4, or 5 when column 4 is hidden.
GridPos enterWalk(platform::GridModel& grid, int col, int row);

// 增加行: one more row, column 0 numbered.
void addLineRow(platform::GridModel& grid);
// 删除行: empties the row and removes it while another data row remains.
void deleteLineRow(platform::GridModel& grid, int row);

// Rows selected after a move, or nothing when the block cannot move.
struct RowBlock {
    int top = 1;
    int bottom = 1;
};
// 上移 / 下移 of the block top..bottom by one row; column 0 keeps its texts.
std::optional<RowBlock> moveRowsUp(platform::GridModel& grid, int top, int bottom);
std::optional<RowBlock> moveRowsDown(platform::GridModel& grid, int top, int bottom);

// 新增: every line emptied, two empty lines left, numbered.
void resetLineRows(platform::GridModel& grid);

// The grid row a picked product goes to: the row after the last one with a
// model or specification (row 1 when none has); when that last one is the
// grid's last row, a row is appended and numbered first.
int pickTargetRow(platform::GridModel& grid, const LineColumns& columns);

// The sums below a line grid ("0.00"; a cell that is not a number makes its
// sum "0.00") and the amount in Chinese capitals.
struct LineTotals {
    QString qty = QStringLiteral("0.00");
    QString amount = QStringLiteral("0.00");
    QString profit = QStringLiteral("0.00");  // the quote's only
    QString capitals;
};
LineTotals lineTotals(const platform::GridModel& grid, const LineColumns& columns);

}  // namespace sales
