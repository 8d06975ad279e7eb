/*
 * Connects quote lines to the grid: each conversion forwards to the generic line templates with
 * QuoteLine as the line type. The totals reuse lineTotals with the quote kind's columns and copy
 * qty, amount, profit and capitals into QuoteTotals.
 */
#include "sales/quotegrid.h"

#include "sales/documentlinegrid.h"
#include "sales/linegrid.h"

namespace sales {

QuoteLine quoteLineFromGrid(const platform::GridModel& grid, int row) {
    return lineFromGrid<QuoteLine>(grid, row);
}

void quoteLineToGrid(platform::GridModel& grid, int row, const QuoteLine& line) {
    lineToGrid(grid, row, line);
}

QuoteLines quoteLinesFromGrid(const platform::GridModel& grid) {
    return linesFromGrid<QuoteLine>(grid);
}

void quoteLinesToGrid(platform::GridModel& grid, const QuoteLines& lines) {
    linesToGrid(grid, lines);
}

QuoteTotals quoteTotals(const platform::GridModel& grid) {
    const LineTotals l = lineTotals(grid, quoteKind().columns);
    return QuoteTotals{l.qty, l.amount, l.profit, l.capitals};
}

}  // namespace sales
