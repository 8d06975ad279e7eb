/*
 * Owns the table's lines through unique pointers and hands out raw pointers to them; the header
 * values and LinesBeforeFooter travel with the lines on every move and swap. Layout runs in three
 * passes over the lines: merge owners measure their cells, each line computes its height, and then
 * each line gets its index, a top stacked under the previous line (or the top margin for the
 * first) and its rectangle.
 */
#include "report/reporttable.h"

#include <algorithm>

namespace report {

TReportTable::~TReportTable() { Clear(); }

TReportTable::TReportTable(TReportTable&& other) noexcept { Swap(other); }

TReportTable& TReportTable::operator=(TReportTable&& other) noexcept {
    if (this != &other) {
        Clear();
        // Resetting before the swap means the moved-from table ends with default header values, a
        // zero footer count and no lines.
        Header = TableHeader{};
        LinesBeforeFooter = 0;
        Swap(other);
    }
    return *this;
}

TReportLine* TReportTable::LineAt(int i) const {
    return i >= 0 && i < LineCount() ? m_lines[size_t(i)].get() : nullptr;
}

TReportCell* TReportTable::CellAt(int line, int cell) const {
    const TReportLine* l = LineAt(line);
    return l ? l->CellAt(cell) : nullptr;
}

QList<TReportLine*> TReportTable::Lines() const {
    QList<TReportLine*> out;
    out.reserve(qsizetype(m_lines.size()));
    for (const auto& l : m_lines)
        out.append(l.get());
    return out;
}

TReportLine* TReportTable::AddLine() { return InsertLine(LineCount()); }

TReportLine* TReportTable::InsertLine(int i) {
    auto line = std::make_unique<TReportLine>();
    TReportLine* raw = line.get();
    // The index is clamped, so -1 inserts at the front and any index past LineCount appends; the
    // raw pointer stays valid while the table owns the line.
    m_lines.insert(m_lines.begin() + std::clamp(i, 0, LineCount()), std::move(line));
    return raw;
}

std::unique_ptr<TReportLine> TReportTable::TakeLine(int i) {
    if (i < 0 || i >= LineCount())
        return nullptr;
    // Ownership passes to the caller; an out-of-range index returns nullptr and leaves the table
    // unchanged.
    std::unique_ptr<TReportLine> line = std::move(m_lines[size_t(i)]);
    m_lines.erase(m_lines.begin() + i);
    return line;
}

void TReportTable::Clear() {
    while (!m_lines.empty())
        m_lines.pop_back();
}

void TReportTable::Swap(TReportTable& other) noexcept {
    std::swap(Header, other.Header);
    std::swap(LinesBeforeFooter, other.LinesBeforeFooter);
    m_lines.swap(other.m_lines);
}

void TReportTable::Layout() { LayoutLines(Lines(), Header.TopMarginPx); }

void LayoutLines(const QList<TReportLine*>& lines, std::int32_t topMargin) {
    // Every owner is measured before any line computes its height in the next loop.
    for (TReportLine* line : lines)
        for (int c = 0; c < line->CellCount(); ++c)
            if (line->Cell(c)->IsOwner())
                line->Cell(c)->CalcCellHeight();
    for (TReportLine* line : lines)
        line->CalcLineHeight();
    const TReportLine* prev = nullptr;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        TReportLine* line = lines[i];
        line->SetLineIndex(std::int32_t(i));
        // The sum is formed in 64 bits so the addition cannot overflow before Saturate32 narrows
        // it back to the stored width.
        long long top = prev ? 0LL + prev->LineTop() + prev->LineHeight() : topMargin;
        line->SetLineTop(Saturate32(top));
        line->CalcLineRect();
        prev = line;
    }
}

}  // namespace report
