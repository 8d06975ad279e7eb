#include "core/gridfill.h"

#include "core/datafunctions.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/numfmt.h"

#include <QSqlRecord>

namespace core {

namespace {

platform::GridAlign alignFromSetting(const QString& text) {
    const QString t = text.trimmed();
    if (t == QLatin1String("-1"))
        return platform::GridAlign::Left;
    if (t == QLatin1String("0"))
        return platform::GridAlign::Center;
    if (t == QLatin1String("1"))
        return platform::GridAlign::Right;
    return platform::GridAlign::Unset;
}

}  // namespace

void FillGridFromQuery(platform::GridModel& grid, QSqlQuery& query, const QString& gridKey) {
    // The layout rows are read as rows, not joined and split again, so a
    // stray comma in a caption cannot shift the columns.
    QStringList captions;
    QList<int> widths;
    QList<platform::GridAlign> aligns;
    QSqlQuery s = platform::Database::instance().query(
        QStringLiteral("SELECT fshowname, fwidth, falign FROM picxGridsetting "
                       "WHERE ftablename = ? AND fhide = 0 ORDER BY findex"),
        {gridKey});
    while (s.next()) {
        captions << VariantText(s.value(0));
        const QString w = VariantText(s.value(1)).trimmed();
        bool ok = false;
        const int width = w.toInt(&ok);
        if (!ok)
            throw platform::SqlError(
                QStringLiteral("表格设置“%1”中的宽度“%2”不是有效的整数").arg(gridKey, w));
        widths << width;
        aligns << alignFromSetting(VariantText(s.value(2)));
    }

    // The old rows go first, so the new ones reuse their memory.
    struct UpdateScope {
        platform::GridModel& g;
        explicit UpdateScope(platform::GridModel& grid) : g(grid) { g.beginUpdate(); }
        ~UpdateScope() { g.endUpdate(); }
    } scope(grid);
    grid.clearCells();
    grid.setRowCount(1);

    const int fieldCount = query.record().count();
    const int colCount = int(captions.size()) + 1;
    QList<QStringList> rows;
    int number = 0;
    while (query.next()) {
        QStringList cells;
        cells.reserve(colCount);
        cells << QString::number(++number);
        for (int i = 0; i < fieldCount && i + 1 < colCount; ++i)
            cells << VariantText(query.value(i));
        rows << std::move(cells);
    }

    grid.setColCount(colCount);
    grid.setRowCount(rows.isEmpty() ? 2 : int(rows.size()) + 1);
    grid.setCaptions(captions, 1);
    for (int i = 0; i < captions.size(); ++i) {
        grid.setColWidth(i + 1, widths.at(i));
        grid.setCellAlignment(i + 1, 0, platform::GridAlign::Center);
        // Every data cell of the column takes the setting's alignment.
        grid.setColAlignment(i + 1, i < fieldCount ? aligns.at(i) : platform::GridAlign::Unset);
    }
    if (!rows.isEmpty())
        grid.setRows(1, rows);
}

void FillGrid(platform::GridModel& grid, const BoundSql& statement, const QString& gridKey) {
    QSqlQuery query = platform::Database::instance().query(statement.sql, statement.params);
    FillGridFromQuery(grid, query, gridKey);
}

QString SumGridColumn(const platform::GridModel& grid, int column) {
    const int last = grid.gridRowCount() - (grid.footerVisible() ? 2 : 1);
    if (last < 1)
        return platform::FormatFloat(QStringLiteral("0.00"), 0.0);
    const std::optional<double> sum = grid.columnSum(column, 1, last);
    return platform::FormatFloat(QStringLiteral("0.00"), sum.value_or(0.0));
}

}  // namespace core
