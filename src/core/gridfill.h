#pragma once
// Filling a list grid from a query with the column layout of picxGridsetting,
// and the sum of a grid column.
#include "core/boundsql.h"

#include <QSqlQuery>
#include <QString>

namespace platform {
class GridModel;
enum class GridAlign;
}

namespace core {

// Clears the grid and fills it: captions (row 0, centred), widths and
// alignments from the grid key's shown settings rows; one row per record with
// its number in column 0 and the fields in columns 1..n in query order; an
// empty result leaves one empty data row. A width that is not a whole number
// raises an error. The query is read to its end.

// When the grid's footer is shown it stays the last row, below every record.
void FillGridFromQuery(platform::GridModel& grid, QSqlQuery& query, const QString& gridKey);

// Runs the statement and fills the grid from it as FillGridFromQuery does,
// with the same texts, but read in bulk (Database::readRows) and kept packed
// until shown: what the list windows and listings ask instead of running
// statements themselves, and the fast way for long lists.
void FillGrid(platform::GridModel& grid, const BoundSql& statement, const QString& gridKey);

// Sum of a column over the data rows (not the footer row when it is shown),
// formatted "0.00"; blank cells count 0; a cell that is not a number makes the
// result "0.00".
QString SumGridColumn(const platform::GridModel& grid, int column);

// The alignment a picxGridsetting falign text asks for: -1 left, 0 centre,
// 1 right (spaces around allowed); anything else leaves it unset.
platform::GridAlign GridAlignFromSetting(const QString& falign);

}  // namespace core
