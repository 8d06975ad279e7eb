// The line-grid commands shared by the quote and bill editors.
#include "sales/linegrid.h"
#include "sales/quotegrid.h"

#include "platform/gridmodel.h"

#include <gtest/gtest.h>

using namespace sales;

namespace {

// The grid has 21 columns and 4 rows, row 0 being captions. numberRows writes line numbers into
// column 0, and the markers r1 to r3 in column 4 show where each line ends up.
class LineGrid : public ::testing::Test {
protected:
    platform::GridModel grid;
    void SetUp() override {
        grid.setColCount(21);
        grid.setRowCount(4);  // captions + 3 lines
        grid.numberRows();
        for (int row = 1; row <= 3; ++row)
            grid.setCell(4, row, QStringLiteral("r%1").arg(row));
    }
};

// Width 0 hides columns 1 and 2, so Enter from column 0 lands on 3. Column 7 at width 4 is skipped
// as well (6 goes to 8). From column 20 of row 1 the walk wraps to column 4 of row 2 without
// adding a row.
TEST_F(LineGrid, EnterWalksColumnsSkipsHiddenOnesAndWrapsToColumnFour) {
    grid.setColWidth(1, 0);
    grid.setColWidth(2, 0);
    grid.setColWidth(7, 4);
    EXPECT_EQ(enterWalk(grid, 0, 2).col, 3);
    EXPECT_EQ(enterWalk(grid, 6, 2).col, 8);
    const GridPos wrap = enterWalk(grid, 20, 1);
    EXPECT_EQ(wrap.col, 4);
    EXPECT_EQ(wrap.row, 2);
    EXPECT_EQ(grid.gridRowCount(), 4);
    // The last column of the last row appends a numbered row.
    const GridPos appended = enterWalk(grid, 20, 3);
    EXPECT_EQ(appended.row, 4);
    EXPECT_EQ(appended.col, 4);
    EXPECT_EQ(grid.gridRowCount(), 5);
    EXPECT_EQ(grid.cell(0, 4), "4");
    // With column 4 hidden, the wrap lands on column 5 instead.
    grid.setColWidth(4, 0);
    EXPECT_EQ(enterWalk(grid, 20, 1).col, 5);
    // A hidden last column is still reached.
    grid.setColWidth(20, 0);
    EXPECT_EQ(enterWalk(grid, 19, 1).col, 20);
}

// Deleting row 2 pulls r3 up and renumbers it "2". Deleting down to one line empties that line
// rather than removing it, and it keeps the number "1".
TEST_F(LineGrid, DeleteRemovesRowsButEmptiesTheLastOne) {
    deleteLineRow(grid, 2);
    EXPECT_EQ(grid.lastDataRow(), 2);
    EXPECT_EQ(grid.cell(4, 2), "r3");
    EXPECT_EQ(grid.cell(0, 2), "2");
    deleteLineRow(grid, 1);
    deleteLineRow(grid, 1);
    EXPECT_EQ(grid.lastDataRow(), 1);
    EXPECT_EQ(grid.cell(4, 1), "");
    EXPECT_EQ(grid.cell(0, 1), "1");
    // A row appended after the reset line gets the next number, "2".
    addLineRow(grid);
    EXPECT_EQ(grid.cell(0, 2), "2");
}

TEST_F(LineGrid, MoveBlocksUpAndDownKeepRowNumbers) {
    EXPECT_FALSE(moveRowsUp(grid, 1, 2));
    auto up = moveRowsUp(grid, 2, 3);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->top, 1);
    EXPECT_EQ(up->bottom, 2);
    EXPECT_EQ(grid.cell(4, 1), "r2");
    EXPECT_EQ(grid.cell(4, 2), "r3");
    EXPECT_EQ(grid.cell(4, 3), "r1");
    EXPECT_EQ(grid.cell(0, 3), "1");  // line numbers travel with the rows
    EXPECT_FALSE(moveRowsDown(grid, 2, 3));
    auto down = moveRowsDown(grid, 1, 1);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->top, 2);
    EXPECT_EQ(grid.cell(4, 1), "r3");
    EXPECT_EQ(grid.cell(4, 2), "r2");
}

// Resetting leaves exactly two empty lines numbered 1 and 2, whatever the grid held before.
TEST_F(LineGrid, ResetLeavesTwoEmptyNumberedLines) {
    resetLineRows(grid);
    EXPECT_EQ(grid.lastDataRow(), 2);
    EXPECT_EQ(grid.cell(4, 1), "");
    EXPECT_EQ(grid.cell(0, 2), "2");
}

// Totals are summed from the quote columns and printed with two decimals. The capitals spell the
// amount 55 in Chinese. A row whose amount cell reads "x" brings the amount total to "0.00".
TEST_F(LineGrid, QuoteTotalsAndCapitalsFromTheGrid) {
    grid.setCell(QcQty, 1, QStringLiteral("10"));
    grid.setCell(QcAmount, 1, QStringLiteral("55.00"));
    grid.setCell(QcProfit, 1, QStringLiteral("15.00"));
    const QuoteTotals t = quoteTotals(grid);
    EXPECT_EQ(t.qty, "10.00");
    EXPECT_EQ(t.amount, "55.00");
    EXPECT_EQ(t.profit, "15.00");
    EXPECT_EQ(t.capitals, QStringLiteral("伍拾伍元整"));
    grid.setCell(QcAmount, 2, QStringLiteral("x"));
    EXPECT_EQ(quoteTotals(grid).amount, "0.00");
}

TEST_F(LineGrid, LinesRoundTripThroughTheGrid) {
    QuoteLines lines(2);
    lines[1][QcModel] = QStringLiteral("YJV");
    quoteLinesToGrid(grid, lines);
    EXPECT_EQ(grid.lastDataRow(), 2);
    EXPECT_EQ(grid.cell(4, 1), "");
    EXPECT_EQ(quoteLinesFromGrid(grid)[1][QcModel], "YJV");
    quoteLinesToGrid(grid, {});
    EXPECT_EQ(grid.lastDataRow(), 1);
}

}  // namespace
