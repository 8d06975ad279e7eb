#include "sales/quotegrid.h"

#include "sales/linegrid.h"
#include "platform/gridmodel.h"

namespace sales {

QuoteLine quoteLineFromGrid(const platform::GridModel& grid, int row) {
    QuoteLine line;
    for (int col = 0; col < QuoteColumnCount; ++col)
        line[col] = grid.cell(col, row);
    return line;
}

void quoteLineToGrid(platform::GridModel& grid, int row, const QuoteLine& line) {
    for (int col = 1; col < QuoteColumnCount; ++col)
        if (grid.cell(col, row) != line[col])
            grid.setCell(col, row, line[col]);
}

QuoteLines quoteLinesFromGrid(const platform::GridModel& grid) {
    QuoteLines lines;
    for (int row = 1; row <= grid.lastDataRow(); ++row)
        lines.push_back(quoteLineFromGrid(grid, row));
    return lines;
}

void quoteLinesToGrid(platform::GridModel& grid, const QuoteLines& lines) {
    grid.beginUpdate();
    grid.clearRows(1, grid.gridRowCount() - 1);
    grid.setRowCount(1 + std::max<int>(1, int(lines.size())));
    for (size_t i = 0; i < lines.size(); ++i)
        quoteLineToGrid(grid, int(i) + 1, lines[i]);
    grid.numberRows();
    grid.endUpdate();
}

QuoteTotals quoteTotals(const platform::GridModel& grid) {
    const LineTotals l = lineTotals(grid, quoteKind().columns);
    return QuoteTotals{l.qty, l.amount, l.profit, l.capitals};
}

}  // namespace sales
