#pragma once
// Cable knowledge: the statement that lists one topic's content table, and
// finding text in a grid (the window's find bar). GUI-free.
#include "core/boundsql.h"

#include <QPoint>
#include <QString>

#include <optional>
#include <vector>

namespace platform {
class GridModel;
}

namespace masterdata {

// The shown rows of a topic's content table in key order, with the columns of
// the table's grid settings. The table name comes from data: it must be a
// table of the database with the columns fitemid and fhide and every column
// its grid settings name, else SqlError says which is missing.
core::BoundSql knowledgeQuery(const QString& table);

// The next data cell (column 1 on, rows 1 on) after `from` (x column, y row;
// (0,0) starts before the first cell) whose text holds `text` without regard
// to letter case, searching forward or backward row by row and wrapping round;
// nullopt when no cell holds it or the text is empty.
std::optional<QPoint> findInGrid(const platform::GridModel& grid, const QString& text, QPoint from,
                                 bool forward = true);
// Every data cell that holds the text.
std::vector<QPoint> findAllInGrid(const platform::GridModel& grid, const QString& text);

}  // namespace masterdata
