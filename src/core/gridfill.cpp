/*
 * Fills a list grid from a statement's rows with the column layout of picxGridsetting, and sums a
 * grid column. Both fill paths read the layout first, so a bad width throws before the grid is
 * touched, then clear the grid inside an update scope, size it with applyLayout and put the rows
 * from row 1; row 0 holds the captions, column 0 the row numbers, and a shown footer stays last.
 */
#include "core/gridfill.h"

#include "core/datafunctions.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/numfmt.h"
#include "platform/packedrows.h"

#include <QSqlRecord>

namespace core {

namespace {

struct GridLayout {
    QStringList captions;
    QList<int> widths;
    QList<platform::GridAlign> aligns;
};

GridLayout readLayout(const QString& gridKey) {
    // The layout rows are read as rows, not joined and split again, so a
    // stray comma in a caption cannot shift the columns.
    GridLayout l;
    QSqlQuery s = platform::Database::instance().query(
        QStringLiteral("SELECT fshowname, fwidth, falign FROM picxGridsetting "
                       "WHERE ftablename = ? AND fhide = 0 ORDER BY findex"),
        {gridKey});
    while (s.next()) {
        l.captions << VariantText(s.value(0));
        const QString w = VariantText(s.value(1)).trimmed();
        bool ok = false;
        const int width = w.toInt(&ok);
        // The width is trimmed and must parse as a whole number: '80' passes, while '80.5' or an
        // empty text raises an error naming the grid key.
        if (!ok)
            throw platform::SqlError(
                QStringLiteral("表格设置“%1”中的宽度“%2”不是有效的整数").arg(gridKey, w));
        l.widths << width;
        l.aligns << GridAlignFromSetting(VariantText(s.value(2)));
    }
    return l;
}

// Pairs beginUpdate with endUpdate even when a fill throws midway.
struct UpdateScope {
    platform::GridModel& g;
    explicit UpdateScope(platform::GridModel& grid) : g(grid) { g.beginUpdate(); }
    ~UpdateScope() { g.endUpdate(); }
};

// Captions, widths and alignments, and room for `dataRows` rows (at least
// one, empty) between the captions and the footer when it is shown.
void applyLayout(platform::GridModel& grid, const GridLayout& l, int fieldCount, int dataRows) {
    const int colCount = int(l.captions.size()) + 1;
    grid.setColCount(colCount);
    // Three records with the footer shown give 3 + 1 caption row + 1 footer row = 5 rows; no
    // record still gives one empty data row.
    grid.setRowCount(std::max(1, dataRows) + 1 + (grid.footerVisible() ? 1 : 0));
    grid.setCaptions(l.captions, 1);
    for (int i = 0; i < l.captions.size(); ++i) {
        grid.setColWidth(i + 1, l.widths.at(i));
        grid.setCellAlignment(i + 1, 0, platform::GridAlign::Center);
        // Every data cell of the column takes the setting's alignment.
        grid.setColAlignment(i + 1, i < fieldCount ? l.aligns.at(i) : platform::GridAlign::Unset);
    }
}

}  // namespace

void FillGridFromQuery(platform::GridModel& grid, QSqlQuery& query, const QString& gridKey) {
    const GridLayout layout = readLayout(gridKey);
    UpdateScope scope(grid);
    // The old rows go first, so the new ones reuse their memory.
    grid.clearCells();
    grid.setRowCount(1);

    const int fieldCount = query.record().count();
    const int colCount = int(layout.captions.size()) + 1;
    QList<QStringList> rows;
    int number = 0;
    while (query.next()) {
        QStringList cells;
        cells.reserve(colCount);
        cells << QString::number(++number);
        // Fields past the last caption column are dropped; with fewer fields than captions, the
        // rows hold fewer cells than the grid has columns.
        for (int i = 0; i < fieldCount && i + 1 < colCount; ++i)
            cells << VariantText(query.value(i));
        rows << std::move(cells);
    }
    applyLayout(grid, layout, fieldCount, int(rows.size()));
    if (!rows.isEmpty())
        grid.setRows(1, rows);
}

void FillGrid(platform::GridModel& grid, const BoundSql& statement, const QString& gridKey) {
    const GridLayout layout = readLayout(gridKey);
    platform::ReadOptions options;
    options.numbered = true;
    // Only as many fields are read as the layout has captions.
    options.maxFields = int(layout.captions.size());
    const auto rows = platform::Database::instance().readRows(statement.sql, statement.params, options);
    UpdateScope scope(grid);
    grid.clearCells();
    grid.setRowCount(1);
    applyLayout(grid, layout, int(rows->columnNames.size()), rows->rowCount());
    grid.setPackedRows(1, rows);
}

QString SumGridColumn(const platform::GridModel& grid, int column) {
    // Rows 1..last are the data rows: 5 rows with a footer give last = 3; last below 1 means there
    // is no data row.
    const int last = grid.gridRowCount() - (grid.footerVisible() ? 2 : 1);
    if (last < 1)
        return platform::FormatFloat(QStringLiteral("0.00"), 0.0);
    const std::optional<double> sum = grid.columnSum(column, 1, last);
    return platform::FormatFloat(QStringLiteral("0.00"), sum.value_or(0.0));
}

platform::GridAlign GridAlignFromSetting(const QString& falign) {
    const QString t = falign.trimmed();
    // Texts are matched exactly after trimming, so '+1' or '01' leave the alignment unset.
    if (t == QLatin1String("-1"))
        return platform::GridAlign::Left;
    if (t == QLatin1String("0"))
        return platform::GridAlign::Center;
    if (t == QLatin1String("1"))
        return platform::GridAlign::Right;
    return platform::GridAlign::Unset;
}

}  // namespace core
