/*
 * Works on the import grid in place: a sheet range is loaded, blank rows and columns are cut on
 * both sides of inserting the number row and column, and the rows are then checked and written.
 * Checks and writes read cells through cellKey, so both compare and store the same trimmed text.
 * Every multi-cell change runs between beginUpdate and endUpdate. Rows and columns are removed
 * from the highest index down, so the indexes still waiting for removal stay valid.
 */
#include "masterdata/productimport.h"

#include "core/datafunctions.h"
#include "platform/database.h"
#include "platform/gridmodel.h"

#include <algorithm>

namespace masterdata {

namespace {

// A cell as a key: what the checks compare and the import stores.
QString cellKey(const platform::GridModel& grid, int col, int row) {
    // The cell text is passed through core::TrimKey.
    return core::TrimKey(grid.cell(col, row));
}

bool blankRow(const platform::GridModel& grid, int row) {
    // The scan starts at column 1, so the row number in column 0 never makes a row count as
    // filled.
    for (int c = 1; c < grid.gridColCount(); ++c)
        if (!cellKey(grid, c, row).isEmpty())
            return false;
    return true;
}

bool blankColumn(const platform::GridModel& grid, int col) {
    // The scan starts at row 1, so the caption or number in row 0 never makes a column count as
    // filled.
    for (int r = 1; r < grid.gridRowCount(); ++r)
        if (!cellKey(grid, col, r).isEmpty())
            return false;
    return true;
}

void clearColumn(platform::GridModel& grid, int col) {
    // The loop starts at row 0, so the column's caption is emptied along with its cells.
    for (int r = 0; r < grid.gridRowCount(); ++r)
        grid.setCell(col, r, QString());
}

// Removes the given rows (ascending), a run of neighbours at a time, from the bottom.
void removeRows(platform::GridModel& grid, const std::vector<int>& rows) {
    // For rows {2,3,4,7} it first calls removeGridRows(7,1), then merges 4, 3 and 2 into one run
    // and calls removeGridRows(2,3).
    for (auto it = rows.rbegin(); it != rows.rend();) {
        int first = *it;
        int count = 1;
        for (++it; it != rows.rend() && *it == first - 1; ++it) {
            first = *it;
            ++count;
        }
        grid.removeGridRows(first, count);
    }
}

void removeColumns(platform::GridModel& grid, const std::vector<int>& cols) {
    // Columns are removed one at a time from the right, so lower indexes keep pointing at the same
    // columns.
    for (auto it = cols.rbegin(); it != cols.rend(); ++it)
        grid.removeGridColumns(*it, 1);
}

// The database's case-blind comparison of texts folds ASCII letters only.
QString foldedKey(const QString& model, const QString& spec) {
    // For example, "Ab" with "Cd" gives "abcd", while a non-ASCII letter keeps its case.
    QString key = model + spec;
    for (QChar& ch : key)
        if (ch.unicode() < 128)
            ch = QChar(ch.toLower());
    return key;
}

QSet<QString> storedModelSpecs() {
    QSet<QString> keys;
    QSqlQuery q = platform::Database::instance().query(
        QStringLiteral("SELECT FXinghao, FGuige FROM cqproduct WHERE FXinghao IS NOT NULL AND FGuige IS NOT NULL"));
    while (q.next())
        keys.insert(foldedKey(q.value(0).toString(), q.value(1).toString()));
    return keys;
}

}  // namespace

QString importSuccessMessage(const QString& classTitle, int count) {
    return QStringLiteral("在型号【%1】下成功导入了【%2】个规格。").arg(classTitle).arg(count);
}

bool isXlsFileName(const QString& fileName) {
    return fileName.trimmed().endsWith(QLatin1String(".xls"), Qt::CaseInsensitive);
}

void loadRangeIntoGrid(platform::GridModel& grid, const QList<QStringList>& range) {
    grid.beginUpdate();
    grid.clearCells();
    // The width comes from the first row of the range; an empty range gives a grid of one column
    // and one row.
    const int width = range.isEmpty() ? 1 : int(range.first().size());
    grid.setColCount(width);
    grid.setRowCount(std::max<int>(1, int(range.size())));
    for (int c = 0; c < width; ++c) {
        grid.setColWidth(c, platform::GridModel::kDefaultColWidth);
        grid.setColAlignment(c, platform::GridAlign::Unset);
    }
    grid.setRows(0, range);
    grid.endUpdate();
}

void RemoveEmptyRowsAndCols(platform::GridModel& grid) {
    grid.beginUpdate();
    std::vector<int> rows;
    for (int r = 1; r < grid.gridRowCount(); ++r)
        if (blankRow(grid, r))
            rows.push_back(r);
    // For a grid of 4 rows whose data rows 1 to 3 are all blank, rows holds {1,2,3}. Row 1 is
    // dropped from it and cleared, and rows 2 and 3 are removed.
    if (!rows.empty() && int(rows.size()) == grid.gridRowCount() - 1) {
        // Every data row is blank: the first stays, emptied.
        rows.erase(rows.begin());
        grid.clearRow(1);
    }
    removeRows(grid, rows);

    std::vector<int> cols;
    for (int c = 1; c < grid.gridColCount(); ++c)
        if (blankColumn(grid, c))
            cols.push_back(c);
    // clearColumn starts at row 0, so the kept column loses its caption as well.
    if (!cols.empty() && int(cols.size()) == grid.gridColCount() - 1) {
        cols.erase(cols.begin());
        clearColumn(grid, 1);
    }
    removeColumns(grid, cols);
    grid.endUpdate();
}

void AddHeaderRowAndNumberCol(platform::GridModel& grid) {
    grid.beginUpdate();
    // Row 0 is the caption row, which rows cannot be inserted before: insert
    // after it and move its texts down.
    const QStringList first = grid.rowTexts(0);
    grid.insertGridRows(1, 2);
    grid.setRowTexts(2, first);
    grid.clearRow(0);
    // Two columns are inserted at the left; column 0 receives the numbers and is set 35 pixels
    // wide.
    grid.insertGridColumns(0, 2);
    grid.setColWidth(0, 35);
    // Each row shows its own index at this moment, and columns do the same in row 0.
    for (int r = 1; r < grid.gridRowCount(); ++r)
        grid.setCell(0, r, QString::number(r));
    for (int c = 1; c < grid.gridColCount(); ++c)
        grid.setCell(c, 0, QString::number(c));
    grid.endUpdate();
}

void TidyImportGrid(platform::GridModel& grid) {
    RemoveEmptyRowsAndCols(grid);
    AddHeaderRowAndNumberCol(grid);
    // The second pass drops the empty row 1 and column 1 left by the insertion. Their only texts
    // are the numbers in row 0 and column 0, which the blank checks skip, so the sheet's first row
    // keeps the number 2.
    RemoveEmptyRowsAndCols(grid);
}

void setImportCaptions(platform::GridModel& grid) {
    grid.setCaptions(kImportCaptions, ImportName);  // cells beyond the grid are ignored
}

void deleteImportRows(platform::GridModel& grid, const QSet<int>& rows) {
    // last is the index of the bottom row; the data rows are 1 to last.
    const int last = grid.gridRowCount() - 1;
    std::vector<int> spanned;
    for (int r : rows)
        if (r >= 1 && r <= last)
            spanned.push_back(r);
    if (spanned.empty())
        return;
    std::sort(spanned.begin(), spanned.end());
    grid.beginUpdate();
    // The caption row and one emptied data row remain.
    if (last == 1 || int(spanned.size()) == last) {
        grid.clearRows(1, last);
        grid.setRowCount(2);
    } else {
        removeRows(grid, spanned);
    }
    grid.endUpdate();
}

void deleteImportColumns(platform::GridModel& grid, const QSet<int>& cols) {
    const int last = grid.gridColCount() - 1;
    std::vector<int> spanned;
    for (int c : cols)
        if (c >= 1 && c <= last)
            spanned.push_back(c);
    if (spanned.empty())
        return;
    std::sort(spanned.begin(), spanned.end());
    grid.beginUpdate();
    if (last == 1 || int(spanned.size()) == last) {
        // Column 0 and one data column remain, and clearColumn then empties that column, caption
        // included.
        grid.setColCount(2);
        clearColumn(grid, 1);
    } else {
        removeColumns(grid, spanned);
    }
    grid.endUpdate();
}

std::vector<int> checkImportRows(const platform::GridModel& grid, const ImportProgress& progress) {
    // Stored keys are read once, before the loop.
    const QSet<QString> stored = storedModelSpecs();
    QSet<QString> seen;
    std::vector<int> failed;
    const int last = grid.lastDataRow();
    for (int r = 1; r <= last; ++r) {
        const QString key = foldedKey(cellKey(grid, ImportModel, r), cellKey(grid, ImportSpec, r));
        // Every row adds its key to seen, failing rows too, so a later row with the same model and
        // spec fails even when the earlier one failed only for an empty name.
        const bool repeated = stored.contains(key) || seen.contains(key);
        seen.insert(key);
        if (cellKey(grid, ImportName, r).isEmpty() || repeated)
            failed.push_back(r);
        // progress receives r, which equals the number of rows done because the loop starts at 1.
        if (progress)
            progress(r);
    }
    return failed;
}

void markImportRows(platform::GridModel& grid, const std::vector<int>& failed) {
    grid.beginUpdate();
    const QColor blue = platform::colorFromTColor(kFailedRowTColor);
    // All marks are reset first, so rows marked by an earlier check lose their colour.
    for (int r = 1; r <= grid.lastDataRow(); ++r)
        grid.setCellColor(0, r, Qt::white);
    for (int r = 1; r <= grid.lastDataRow(); ++r)
        grid.setCellFontColor(0, r, QColor());
    for (int r : failed) {
        grid.setCellColor(0, r, blue);
        grid.setCellFontColor(0, r, Qt::white);  // the number stays readable
    }
    grid.endUpdate();
}

int importProducts(const platform::GridModel& grid, int classId, const ImportProgress& progress) {
    auto& db = platform::Database::instance();
    // The commit comes only after every row has been inserted.
    platform::Transaction t(db);
    // Keys are read inside the write transaction, so no other writer takes them.
    qlonglong key = core::GetNextId(QStringLiteral("cqproduct"), QStringLiteral("FModelID")).toLongLong();
    // FIndex continues within classId only, while FModelID continues over the whole table.
    qlonglong index = core::GetNextId(QStringLiteral("cqproduct"), QStringLiteral("FIndex"),
                                      QStringLiteral("FClassID=?"), {classId})
                          .toLongLong();
    platform::PreparedStatement insert(
        QStringLiteral("INSERT INTO cqproduct(FModelID,FClassID,FName,FXinghao,FGuige,FUnit,FIndex) "
                       "VALUES(?,?,?,?,?,?,?)"),
        db);
    int count = 0;
    const int last = grid.lastDataRow();
    for (int r = 1; r <= last; ++r) {
        // With next key 101, next index 6 and three rows, the rows get keys 101 to 103 and FIndex
        // 6 to 8, in grid order.
        insert.execute({key++, classId, platform::textValue(cellKey(grid, ImportName, r)),
                        platform::textValue(cellKey(grid, ImportModel, r)),
                        platform::textValue(cellKey(grid, ImportSpec, r)),
                        platform::textValue(cellKey(grid, ImportUnit, r)), index++});
        ++count;
        if (progress)
            progress(count);
    }
    t.commit();
    return count;
}

}  // namespace masterdata
