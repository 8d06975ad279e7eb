/*
 * Carries widths dragged on a preview page back into its template: each captured page line becomes
 * one row of cell widths, capped at 39 rows of 40 widths. Those rows are then written into the
 * template file's lines in order, and the file is laid out again and saved.
 */
#include "report/columnwidths.h"

#include "report/tableeditor.h"
#include "report/templatefile.h"

namespace report {

namespace {
void captureLine(ColumnWidthTable& t, const TReportLine& line) {
    if (t.rows.size() >= kMaxWidthRows)
        return;
    QList<std::int32_t> row;
    for (int c = 0; c < line.CellCount() && c < kMaxWidthCells; ++c)
        row << line.Cell(c)->CellWidth();
    t.rows << row;
}
}  // namespace

ColumnWidthTable CaptureColumnWidths(const TReportTable& page, int detailIndex, int linesBeforeFooter) {
    ColumnWidthTable t;
    for (int i = 0; i <= detailIndex && i < page.LineCount(); ++i)
        captureLine(t, *page.Line(i));
    for (int i = std::max(linesBeforeFooter, detailIndex + 1); i < page.LineCount(); ++i)
        captureLine(t, *page.Line(i));
    return t;
}

bool ApplyColumnWidths(const QString& fileName, const ColumnWidthTable& widths, int firstSumAllLine,
                       QString* error) {
    TReportTable table;
    if (!LoadTemplateFile(fileName, table, error))
        return false;
    const int n = table.LineCount();
    // A template with exactly as many lines as captured rows takes every row; otherwise only lines
    // before firstSumAllLine get widths.
    const int lines = n == widths.LastRow() + 1 ? n : std::min(firstSumAllLine, n);
    for (int i = 0; i < lines && i < widths.rows.size(); ++i) {
        TReportLine* line = table.Line(i);
        const QList<std::int32_t>& row = widths.rows[i];
        for (int c = 0; c < line->CellCount() && c < row.size(); ++c)
            line->Cell(c)->SetCellWidth(row[c]);
    }
    // Laid out from the margin as the report control lays out what it loads.
    TableEditor layout(table);
    layout.UpdateLines();
    return SaveTemplateFile(fileName, table, error);
}

}  // namespace report
