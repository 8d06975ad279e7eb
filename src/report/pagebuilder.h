#pragma once
// Turning a loaded template and its detail dataset into pages: the header on
// every page, as many detail lines as fit above the footer lines, the trailing
// lines on the last page, blank detail lines to fill it when asked.
#include <QString>

#include <cstdint>

namespace report {

class TReportRunTime;

inline const QString kTableIncompleteMessage =
    QStringLiteral("表格未能完全处理,请调整单元格宽度或页边距等设置");

// Index of the first template line after the DetailLine that holds a
// "`SUMALL" cell (0 when none), set by every build; the control's
// column-width feedback reads it.
std::int32_t& FirstSumAllLine();

// Pass 0 counts the pages and returns their number; pass 1 writes every page
// file (page-number expressions get `pageCount`) and returns the DetailLine's
// index (0 without one). After either pass rt.PageNumber holds the number of
// pages. Bad references and pages that cannot hold the header and footer
// lines raise ReportError.
int BuildReportPages(TReportRunTime& rt, int pass, int pageCount);

// Lays out rt.PageLines like template lines: merge owners' heights, line
// heights, tops from the top margin down, rectangles.
void LayoutPageLines(TReportRunTime& rt);

}  // namespace report
