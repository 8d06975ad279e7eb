#pragma once
// One line of a report table: an ordered list of owned cells.
#include "report/reportcell.h"

#include <memory>
#include <vector>

namespace report {

// What a line needs of the control whose page it belongs to: the left
// margin its first cell starts at. Lines of the runtime have no owner and
// keep their first cell's left edge.
class ReportLineOwner {
public:
    virtual ~ReportLineOwner() = default;
    virtual std::int32_t LeftMarginPx() const = 0;
};

class TReportLine {
public:
    TReportLine() = default;
    ~TReportLine();                        // frees the cells, last first
    TReportLine(const TReportLine&) = delete;
    TReportLine& operator=(const TReportLine&) = delete;

    ReportLineOwner* OwnerControl() const { return m_owner; }
    void SetOwnerControl(ReportLineOwner* owner) { m_owner = owner; }

    // --- cells ---
    int CellCount() const { return int(m_cells.size()); }
    TReportCell* Cell(int i) const { return m_cells[size_t(i)].get(); }   // 0 <= i < CellCount
    TReportCell* CellAt(int i) const;                                   // nullptr out of range
    int IndexOf(const TReportCell* cell) const;                          // -1 when absent
    // Appends a new default cell whose OwnerLine is this line.
    TReportCell* AddCell();
    // Inserts a new default cell at position i (clamped to 0..CellCount).
    TReportCell* InsertCell(int i);
    // Appends a cell made elsewhere; it gets this line as OwnerLine.
    TReportCell* AppendCell(std::unique_ptr<TReportCell> cell);
    // Takes a cell out of the line; the caller owns it (it keeps no line).
    std::unique_ptr<TReportCell> TakeCell(int i);

    // --- fields ---
    std::int32_t LineIndex() const { return m_lineIndex; }
    std::int32_t MinHeight() const { return m_minHeight; }
    std::int32_t DragHeight() const { return m_dragHeight; }
    std::int32_t LineTop() const { return m_lineTop; }
    const TRect& LineRect() const { return m_lineRect; }
    void SetLineIndex(std::int32_t v) { m_lineIndex = v; }
    void SetMinHeight(std::int32_t v) { m_minHeight = v; }
    void SetLineRect(const TRect& r) { m_lineRect = r; }
    // Stores the top without touching the cells (file readers).
    void SetLineTopRaw(std::int32_t v) { m_lineTop = v; }

    // --- operations ---
    // n cells of width Trunc(totalWidth / n + 0.5) from `left`; n below 1 makes none.
    void CreateCells(std::int32_t left, int n, std::int32_t totalWidth);
    void CopyLine(const TReportLine& source, bool insertMode);
    void CalcLineHeight();
    std::int32_t LineHeight() const { return m_dragHeight > m_minHeight ? m_dragHeight : m_minHeight; }
    void SetDragHeight(std::int32_t h) { m_dragHeight = h; }
    void SetLineTop(std::int32_t y);
    TRect CalcLineRect();

private:
    ReportLineOwner* m_owner = nullptr;
    std::vector<std::unique_ptr<TReportCell>> m_cells;
    std::int32_t m_lineIndex = 0;
    std::int32_t m_minHeight = 0;
    std::int32_t m_dragHeight = 0;
    std::int32_t m_lineTop = 0;
    TRect m_lineRect;
};

}  // namespace report
