#pragma once
// The rules of the product import: a sheet's used range loaded into the
// import grid, the grid tidied and trimmed by hand, its rows checked and then
// written as products of one class. GUI-free; the import dialog calls it.
//
// The grid: row 0 holds the column numbers (then the captions), column 0 the
// row numbers; after loading, columns 1 to 4 are name, model, specification
// and unit, further columns are ignored.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace platform {
class GridModel;
}

namespace masterdata {

enum ImportColumn { ImportName = 1, ImportModel = 2, ImportSpec = 3, ImportUnit = 4 };

inline const QStringList kImportCaptions = {QStringLiteral("产品名称"), QStringLiteral("型号"),
                                            QStringLiteral("规格"), QStringLiteral("计量单位")};
inline const QString kChooseWorkbookMessage =
    QStringLiteral("请先选择一个含有符合要求的产品信息的EXCEL文件。");
inline const QString kLoadFailedMessage = QStringLiteral("导入过程发生错误，请检查EXCEL文件是否已被删除。");
inline const QString kImportFailedMessage = QStringLiteral(
    "导入过程中处理表格时出现问题，请检查表格是否按要求进行了调整。\r注意：红字颜色标示的行和列可能存在问题。");
QString importSuccessMessage(const QString& classTitle, int count);

// Whether a chosen file is read as a workbook: its extension, trimmed and in
// any letter case, is ".xls".
bool isXlsFileName(const QString& fileName);

// The range becomes the grid cell for cell: as many rows and columns as the
// range, its top-left cell in (column 0, row 0); nothing else of the old grid stays.
void loadRangeIntoGrid(platform::GridModel& grid, const QList<QStringList>& range);

// Removes every row (from row 1) whose cells from column 1 on are blank after
// trimming, and then every such column (from column 1, judged over rows 1 on);
// when every data row (column) is blank, one is kept, emptied in all its cells.
void RemoveEmptyRowsAndCols(platform::GridModel& grid);
// Moves the content two rows down and two columns right, leaving rows 0 and 1
// and columns 0 and 1 free; numbers the rows in column 0 and the columns in
// row 0 (column 0 is 35 pixels wide).
void AddHeaderRowAndNumberCol(platform::GridModel& grid);
// The three steps after a load: empty rows and columns out, the numbers in,
// empty rows and columns out again. The numbers move with their rows and are
// not renewed, so the sheet's first row shows 2.
void TidyImportGrid(platform::GridModel& grid);
// Captions of columns 1 to 4 (those the grid has).
void setImportCaptions(platform::GridModel& grid);

// Deleting by hand the data rows (columns) a selection spans: when the grid
// has one data row (column) or all are spanned, all are emptied and one
// empty one stays (for columns the captions go too); otherwise the spanned
// ones are removed. Numbers are not renewed. Indexes outside the data are ignored.
void deleteImportRows(platform::GridModel& grid, const QSet<int>& rows);
void deleteImportColumns(platform::GridModel& grid, const QSet<int>& cols);

// Progress of a check or an import: rows done so far.
using ImportProgress = std::function<void(int done)>;

// The data rows that fail (grid row numbers): an empty trimmed name; a model
// followed by the specification (each trimmed) that a stored product already
// carries (compared as the database compares texts, without regard to ASCII
// letter case, hidden products included) or that an earlier row of the grid
// carries.
std::vector<int> checkImportRows(const platform::GridModel& grid, const ImportProgress& progress = {});
// Number cells of failing rows blue, of the others white.
void markImportRows(platform::GridModel& grid, const std::vector<int>& failed);
inline constexpr int kFailedRowTColor = 0xFF0000;  // blue (0x00BBGGRR)

// Writes every data row as a product of classId (name, model, specification,
// unit, trimmed and otherwise verbatim), keys and FIndex continuing the
// largest ones in grid order; all or nothing in one transaction with one
// prepared insert. Returns the number of products written.
int importProducts(const platform::GridModel& grid, int classId, const ImportProgress& progress = {});

}  // namespace masterdata
