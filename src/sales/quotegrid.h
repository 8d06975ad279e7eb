#pragma once
// The quote lines as they stand in the window's grid, and the totals below it.
#include "sales/quoteline.h"

#include <QString>

namespace platform {
class GridModel;
}

namespace sales {

QuoteLine quoteLineFromGrid(const platform::GridModel& grid, int row);
void quoteLineToGrid(platform::GridModel& grid, int row, const QuoteLine& line);
// The data rows 1 .. last as lines.
QuoteLines quoteLinesFromGrid(const platform::GridModel& grid);
// Replaces the data rows by the lines (one empty row when there is none).
void quoteLinesToGrid(platform::GridModel& grid, const QuoteLines& lines);

struct QuoteTotals {
    QString qty = QStringLiteral("0.00");
    QString amount = QStringLiteral("0.00");
    QString profit = QStringLiteral("0.00");
    QString capitals;  // the amount in Chinese capitals
};

// Sums of the quantity, amount and profit columns ("0.00") and the amount in
// capitals.
QuoteTotals quoteTotals(const platform::GridModel& grid);

}  // namespace sales
