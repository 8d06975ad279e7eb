/*
 * Keeps the ordered cells of one report-table line and lays them out. The line owns its cells
 * through unique_ptr and sets each cell's owner line as the cell enters; TakeCell clears it as the
 * cell leaves. CalcLineHeight places the cells side by side from the owner's left margin and finds
 * the minimum height. CalcLineRect and SetLineTop then make each cell recalculate its rects and
 * build the line's rectangle from that layout.
 */
#include "report/reportline.h"

#include <algorithm>
#include <cmath>

namespace report {

TReportLine::~TReportLine() {
    // Popping from the back destroys the cells in reverse order, last cell first.
    while (!m_cells.empty())
        m_cells.pop_back();
}

TReportCell* TReportLine::CellAt(int i) const {
    return i >= 0 && i < CellCount() ? m_cells[size_t(i)].get() : nullptr;
}

int TReportLine::IndexOf(const TReportCell* cell) const {
    for (int i = 0; i < CellCount(); ++i)
        if (m_cells[size_t(i)].get() == cell)
            return i;
    return -1;
}

TReportCell* TReportLine::AddCell() { return InsertCell(CellCount()); }

TReportCell* TReportLine::InsertCell(int i) {
    auto cell = std::make_unique<TReportCell>();
    cell->SetOwnerLine(this);
    TReportCell* raw = cell.get();
    // The position is clamped, so on a line with 3 cells InsertCell(-5) inserts at the front and
    // InsertCell(99) appends.
    m_cells.insert(m_cells.begin() + std::clamp(i, 0, CellCount()), std::move(cell));
    return raw;
}

TReportCell* TReportLine::AppendCell(std::unique_ptr<TReportCell> cell) {
    if (!cell)
        return nullptr;
    cell->m_ownerLine = this;
    m_cells.push_back(std::move(cell));
    return m_cells.back().get();
}

std::unique_ptr<TReportCell> TReportLine::TakeCell(int i) {
    if (i < 0 || i >= CellCount())
        return nullptr;
    // The pointer is moved out before the erase, so erasing the empty slot does not destroy the
    // cell.
    std::unique_ptr<TReportCell> cell = std::move(m_cells[size_t(i)]);
    m_cells.erase(m_cells.begin() + i);
    cell->m_ownerLine = nullptr;
    return cell;
}

void TReportLine::CreateCells(std::int32_t left, int n, std::int32_t totalWidth) {
    if (n < 1)
        return;
    // The width is rounded to the nearest pixel. For example, totalWidth 100 and n 3 give
    // trunc(33.83) = 33, so with left 10 the cells start at 10, 43 and 76.
    const long long w = static_cast<long long>(std::trunc(double(totalWidth) / n + 0.5));
    for (int i = 0; i < n; ++i) {
        TReportCell* cell = AddCell();
        cell->SetCellIndex(i);
        // i * w is a long long product, so the sum is formed in 64 bits before Saturate32.
        cell->SetCellLeft(Saturate32(left + i * w));
        cell->SetCellWidth(Saturate32(w));
    }
}

void TReportLine::CopyLine(const TReportLine& source, bool insertMode) {
    // Cells are appended after any the line already has. The drag height is reset, so the copy's
    // height is its MinHeight until dragged.
    m_owner = source.m_owner;
    m_dragHeight = 0;
    for (const auto& src : source.m_cells)
        AddCell()->CopyCell(*src, insertMode);
}

void TReportLine::CalcLineHeight() {
    m_minHeight = 0;
    for (int i = 0; i < CellCount(); ++i) {
        TReportCell* cell = m_cells[size_t(i)].get();
        m_minHeight = std::max(m_minHeight, cell->HeightNeeded());
        cell->SetCellIndex(i);
        if (i == 0) {
            if (m_owner)
                cell->SetCellLeft(m_owner->LeftMarginPx());
        } else {
            const TReportCell* prev = m_cells[size_t(i - 1)].get();
            // Each cell starts where the previous one ends, using the left just set in this same
            // loop. For example, margin 20 and widths 30 and 40 give lefts 20 and 50.
            cell->SetCellLeft(Saturate32(0LL + prev->CellLeft() + prev->CellWidth()));
        }
    }
}

void TReportLine::SetLineTop(std::int32_t y) {
    if (y == m_lineTop)
        return;
    m_lineTop = y;
    for (const auto& cell : m_cells)
        cell->CalcCellRects();
}

TRect TReportLine::CalcLineRect() {
    long long widths = 0;
    for (int i = 0; i < CellCount(); ++i) {
        TReportCell* cell = m_cells[size_t(i)].get();
        cell->SetCellIndex(i);
        cell->CalcCellRects();
        widths += cell->CellWidth();
    }
    const std::int32_t left = m_cells.empty() ? 0 : m_cells.front()->CellLeft();
    // The right edge is the first cell's left plus the sum of all widths, not the last cell's own
    // right edge. An empty line gives a rectangle from 0 to 0 wide.
    m_lineRect = TRect{left, m_lineTop, Saturate32(left + widths), Saturate32(0LL + m_lineTop + LineHeight())};
    return m_lineRect;
}

}  // namespace report
