#pragma once
// A whole report table as a template or page file holds it: the page values
// of the header and the lines.
#include "report/reportline.h"

#include <QList>
#include <memory>
#include <vector>

namespace report {

// The header values of a template or page file, in the control's terms.
struct TableHeader {
    std::int32_t Zoom = 100;
    std::int32_t PageWidthPx = 768;      // page size without a printer
    std::int32_t PageHeightPx = 1058;
    std::int32_t LeftMarginPx = 77;      // left 20, top 20, right 10, bottom 15 mm at 96 per inch
    std::int32_t TopMarginPx = 77;
    std::int32_t RightMarginPx = 38;
    std::int32_t BottomMarginPx = 58;
    std::int32_t LeftMarginMm = 20;
    std::int32_t TopMarginMm = 20;
    std::int32_t RightMarginMm = 10;
    std::int32_t BottomMarginMm = 15;
    std::uint8_t Flag = 1;               // kept and written back only
    std::int32_t RowsPerPage = 0;        // kept and written back only
    std::int32_t Reserved = 1;           // kept and written back only
    friend bool operator==(const TableHeader&, const TableHeader&) = default;
};

class TReportTable {
public:
    TReportTable() = default;
    ~TReportTable();
    TReportTable(const TReportTable&) = delete;
    TReportTable& operator=(const TReportTable&) = delete;
    TReportTable(TReportTable&&) noexcept;
    TReportTable& operator=(TReportTable&&) noexcept;

    TableHeader Header;
    std::int32_t LinesBeforeFooter = 0;

    int LineCount() const { return int(m_lines.size()); }
    TReportLine* Line(int i) const { return m_lines[size_t(i)].get(); }   // 0 <= i < LineCount
    TReportLine* LineAt(int i) const;                                   // nullptr out of range
    // Cell at (line, cell) position; nullptr when either is out of range.
    TReportCell* CellAt(int line, int cell) const;
    QList<TReportLine*> Lines() const;
    TReportLine* AddLine();
    TReportLine* InsertLine(int i);
    std::unique_ptr<TReportLine> TakeLine(int i);
    void Clear();                        // frees every line, last first
    void Swap(TReportTable& other) noexcept;

    // The layout after loading or building: merge owners measured again,
    // every line's height, line i gets index i and its top (the top margin
    // for line 0, then stacked), then the rectangles.
    void Layout();

private:
    std::vector<std::unique_ptr<TReportLine>> m_lines;
};

// Lays out lines that another owner keeps (page lines of the runtime) the
// same way, starting at `topMargin`.
void LayoutLines(const QList<TReportLine*>& lines, std::int32_t topMargin);

}  // namespace report
