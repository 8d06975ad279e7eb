/*
 * Keeps the selection and applies table and cell commands to the referenced table, recording areas
 * to repaint instead of painting. Structural commands end in UpdateLines, which lays the table out
 * again and compares each cell's rectangles with the snapshot taken after the previous layout,
 * damaging old and new places. Touch and Damage add areas directly, and TakeDamage hands them out
 * and resets the record. A cell about to be freed goes through freeCell, so the CellFreed
 * callback, the last-selected pointer and the selection drop it first. A merged area is an owner
 * cell with slave cells in other lines; hit testing and rectangle selection map a slave to its
 * owner.
 */
#include "report/tableeditor.h"

#include <QHash>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// How close to an edge a press starts an edge drag.
constexpr int kEdgeSlop = 3;
// Beyond this many areas one rectangle around them all repaints faster than
// the areas one by one.
constexpr int kMaxDamageRects = 48;

// Open-interval overlap: rectangles that only share an edge do not meet, so {0,0,10,10} and
// {10,0,20,10} give false.
bool meets(const TRect& a, const TRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// One extra pixel on every side, so pixels on or just outside the cell's edge are repainted as
// well.
QRect grown(const TRect& r) { return ToPageRect(r).adjusted(-1, -1, 1, 1); }

}  // namespace

QRect ToPageRect(const TRect& r) {
    // TRect keeps right and bottom exclusive while QRect's two-corner constructor is inclusive,
    // hence the minus one: {10,20,30,40} becomes x 10..29 and y 20..39, width 20.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// Only a reference is held, so the table must outlive the editor.
TableEditor::TableEditor(TReportTable& table) : m_table(table) {}

TableEditor::~TableEditor() = default;

// --- selection ---------------------------------------------------------------

bool TableEditor::IsSelected(const TReportCell* cell) const {
    // The cast is needed only because QList::contains takes the element type; nothing is written
    // through the pointer.
    return cell && m_selection.contains(const_cast<TReportCell*>(cell));
}

bool TableEditor::AddToSelection(TReportCell* cell) {
    if (!cell || IsSelected(cell))
        return false;
    m_selection.append(cell);
    m_lastSelected = cell;
    m_everSelected = true;
    // The current font follows whichever cell was added last.
    m_currentFont = cell->GetLogFont();
    Touch(cell);
    return true;
}

bool TableEditor::RemoveFromSelection(TReportCell* cell) {
    if (!IsSelected(cell))
        return false;
    // Damaged while the cell is still in the list and its rectangle still describes it.
    Touch(cell);
    m_selection.removeAll(cell);
    return true;
}

void TableEditor::ClearSelection() {
    for (const TReportCell* cell : std::as_const(m_selection))
        Touch(cell);
    m_selection.clear();
}

void TableEditor::TableReplaced() {
    m_selection.clear();
    m_lastSelected = nullptr;
    m_placed.clear();
    // Lines of the new table are pointed at this editor before the layout, and the snapshot taken
    // afterwards becomes the baseline for the next UpdateLines.
    adoptLines();
    m_table.Layout();
    snapshot();
    DamageAll();
}

void TableEditor::freeCell(TReportCell* cell) {
    // The callback runs first, while the cell is still intact and before the editor's own pointers
    // to it are dropped.
    if (CellFreed)
        CellFreed(cell);
    if (cell == m_lastSelected)
        m_lastSelected = nullptr;
    m_selection.removeAll(cell);
    Touch(cell);
}

// --- hit testing ---------------------------------------------------------------

TReportCell* TableEditor::CellAtPoint(QPoint p) const {
    TReportCell* found = nullptr;
    // The scan does not stop at the first line that matches, so when cells of several lines
    // contain p, the cell found in the last of them is returned.
    for (int i = 0; i < m_table.LineCount(); ++i) {
        const TReportLine* line = m_table.Line(i);
        const long long top = line->LineTop();
        if (p.y() < top || p.y() > top + line->LineHeight())
            continue;
        for (int c = 0; c < line->CellCount(); ++c) {
            TReportCell* cell = line->Cell(c);
            const TRect& r = cell->CellRect();
            if (p.x() >= r.left && p.x() < r.right && p.y() >= r.top && p.y() < r.bottom) {
                // A press inside the slave part of a merged area yields the owner, which keeps
                // slaves out of the selection.
                found = cell->IsSlave() ? cell->OwnerCell() : cell;
                break;
            }
        }
    }
    return found;
}

bool TableEditor::IsOnEdge(QPoint p) const {
    const TReportCell* cell = CellAtPoint(p);
    if (!cell)
        return false;
    const TRect& r = cell->CellRect();
    // Within kEdgeSlop pixels on either side of the bottom or right edge; the 64-bit difference
    // keeps std::abs from overflowing.
    return std::abs(0LL + r.bottom - p.y()) <= kEdgeSlop || std::abs(0LL + r.right - p.x()) <= kEdgeSlop;
}

void TableEditor::SelectInRect(QPoint from, QPoint to, bool keep) {
    TRect area{std::min(from.x(), to.x()), std::min(from.y(), to.y()), std::max(from.x(), to.x()),
               std::max(from.y(), to.y())};
    // A click without movement gives a zero-width area, which the open-interval test in meets
    // could never hit; widening it to one pixel selects the cell under the point.
    if (area.right == area.left)
        area.right = area.left + 1;
    if (area.bottom == area.top)
        area.bottom = area.top + 1;
    if (!keep) {
        // Walked from the end because RemoveFromSelection shrinks the list being indexed.
        for (qsizetype i = m_selection.size() - 1; i >= 0; --i)
            if (!meets(m_selection[i]->CellRect(), area))
                RemoveFromSelection(m_selection[i]);
    }
    for (int i = 0; i < m_table.LineCount(); ++i) {
        TReportLine* line = m_table.Line(i);
        if (!meets(line->LineRect(), area))
            continue;
        for (int c = 0; c < line->CellCount(); ++c) {
            TReportCell* cell = line->Cell(c);
            if (!meets(cell->CellRect(), area) || IsSelected(cell))
                continue;
            // An owner is selected when any of its slaves meets the area, even if the owner itself
            // lies outside; AddToSelection ignores an owner already selected.
            AddToSelection(cell->IsSlave() ? cell->OwnerCell() : cell);
        }
    }
}

// --- edge drags ------------------------------------------------------------------

EdgeDrag TableEditor::BeginEdgeDrag(QPoint p, QSize client) const {
    EdgeDrag d;
    TReportCell* c = CellAtPoint(p);
    // With nothing under the press the drag stays in mode None with a null cell, which
    // FinishEdgeDrag rejects.
    if (!c)
        return d;
    d.cell = c;
    const TRect& r = c->CellRect();
    // The bottom edge is tested first, so a press near a cell's bottom-right corner drags the
    // line, not the column.
    if (std::abs(0LL + r.bottom - p.y()) <= kEdgeSlop) {
        d.mode = EdgeDrag::LineEdge;
        // A line edge may go no higher than 5 pixels below the cell's line top; the upper bound is
        // raised to the lower one when the client is too short.
        d.lower = Saturate32(c->CellLineTop() + 5LL);
        d.upper = std::max(d.lower, client.height() - 10);
        return d;
    }
    d.mode = EdgeDrag::ColumnEdge;
    d.edge = r.right;
    const TReportLine* line = c->OwnerLine();
    const TReportCell* right = line ? line->CellAt(line->IndexOf(c) + 1) : nullptr;
    d.lower = Saturate32(c->CellLeft() + 10LL);
    // The right edge stays 10 pixels from the cell's left and 10 pixels short of the right
    // neighbour's right edge, so neither becomes narrower than 10; without a neighbour the limit
    // is 10 pixels inside the client width.
    d.upper = right ? Saturate32(right->CellRect().right - 10LL) : client.width() - 10;

    const bool anySelected = !m_selection.isEmpty();
    const bool nearSelected = IsSelected(c) || (right && (IsSelected(right) || IsSelected(right->OwnerCell())));
    // Gathers, across all lines, the cells whose right edge lies on the dragged x, so a column
    // edge moves through the whole table; when the dragged edge touches the selection, each line
    // contributes at most its first cell ending there, and only if that cell or its right
    // neighbour is selected.
    for (int i = 0; i < m_table.LineCount(); ++i) {
        const TReportLine* l = m_table.Line(i);
        for (int k = 0; k < l->CellCount(); ++k) {
            TReportCell* cell = l->Cell(k);
            if (cell->CellRect().right != d.edge)
                continue;
            const TReportCell* next = l->CellAt(k + 1);
            if (anySelected && nearSelected) {
                // Only the selected lines' edges move: the first cell ending here.
                if (IsSelected(cell) || IsSelected(next))
                    d.affected.append(cell);
                break;
            }
            d.affected.append(cell);
        }
    }
    // The bounds are narrowed over every affected cell, so the 10-pixel minimum holds for each of
    // them and for each right neighbour, not just for the pressed cell.
    for (const TReportCell* cell : std::as_const(d.affected)) {
        d.lower = std::max(d.lower, Saturate32(cell->CellLeft() + 10LL));
        const TReportLine* l = cell->OwnerLine();
        if (const TReportCell* next = l ? l->CellAt(l->IndexOf(cell) + 1) : nullptr)
            d.upper = std::min(d.upper, Saturate32(next->CellRect().right - 10LL));
    }
    return d;
}

bool TableEditor::FinishEdgeDrag(const EdgeDrag& d, std::int32_t v) {
    if (d.mode == EdgeDrag::None || !d.cell)
        return false;
    // Clamped again, so a value beyond the bounds computed at the press cannot reach the layout.
    v = d.Clamp(v);
    if (d.mode == EdgeDrag::LineEdge) {
        TReportCell* target = d.cell;
        // For a merged area, the slave with the largest line top is the one whose line takes the
        // new height, so dragging the area's bottom resizes its last line; without slaves the
        // cell's own line is used.
        std::int32_t lowest = 0;
        for (TReportCell* s : d.cell->Slaves()) {
            if (s->CellLineTop() > lowest) {
                lowest = s->CellLineTop();
                target = s;
            }
        }
        target->CalcCellHeight();
        TReportLine* line = target->OwnerLine();
        if (!line)
            return false;
        // The drag height is measured from the line's top: line top 200 and v 260 give 60.
        line->SetDragHeight(Saturate32(0LL + v - line->LineTop()));
        UpdateLines();
        return true;
    }

    // Slaves of the affected cells move too, so the columns of a merged area stay aligned with its
    // owner.
    QList<TReportCell*> cells = d.affected;
    for (const TReportCell* cell : d.affected)
        for (TReportCell* s : cell->Slaves())
            if (!cells.contains(s))
                cells.append(s);
    if (cells.isEmpty())
        return false;
    auto rightOf = [](const TReportCell* cell) -> TReportCell* {
        const TReportLine* l = cell->OwnerLine();
        return l ? l->CellAt(l->IndexOf(cell) + 1) : nullptr;
    };
    // When the first collected cell's right neighbour is a slave, the edge would cut into a merged
    // area, so nothing changes.
    if (const TReportCell* next = rightOf(cells.first()); next && next->IsSlave())
        return false;
    std::int32_t lowestBottom = std::numeric_limits<std::int32_t>::min();
    for (const TReportCell* cell : std::as_const(cells))
        lowestBottom = std::max(lowestBottom, cell->CellRect().bottom);
    // Moving the edge would also change a right neighbour that reaches further down than every
    // cell being moved, so that case is refused.
    for (const TReportCell* cell : std::as_const(cells))
        if (const TReportCell* next = rightOf(cell); next && next->CellRect().bottom > lowestBottom)
            return false;   // a merged area on the right reaches further down
    for (TReportCell* cell : std::as_const(cells)) {
        // Example: a cell at left 100, width 50, dragged to v 170 gets width 70 and delta 20; its
        // neighbour's left grows by 20 and its width shrinks by 20, so the neighbour's right edge
        // stays put.
        const long long width = 0LL + v - cell->CellLeft();
        const long long delta = width - cell->CellWidth();
        // Touched before and after the change so both the old and the new extent are repainted.
        Touch(cell);
        cell->SetCellWidth(Saturate32(width));
        Touch(cell);
        if (TReportCell* next = rightOf(cell)) {
            Touch(next);
            next->SetCellLeft(Saturate32(next->CellLeft() + delta));
            next->SetCellWidth(Saturate32(next->CellWidth() - delta));
            Touch(next);
        }
    }
    UpdateLines();
    return true;
}

// --- table commands ----------------------------------------------------------------

TReportLine* TableEditor::lineOf(const TReportCell* cell) const { return cell ? cell->OwnerLine() : nullptr; }

int TableEditor::lineIndexOf(const TReportLine* line) const {
    for (int i = 0; i < m_table.LineCount(); ++i)
        if (m_table.Line(i) == line)
            return i;
    return -1;
}

bool TableEditor::NewTable(int columns, int rows) {
    if (m_table.LineCount() > 0)
        return false;
    const TableHeader& h = m_table.Header;
    // The cells share the page between the margins whatever the zoom, so a
    // table made while zoomed out still spans the page.
    TReportLine* line = m_table.AddLine();
    line->SetOwnerControl(this);
    line->SetLineTopRaw(h.TopMarginPx);
    line->CreateCells(h.LeftMarginPx, std::max(columns, 1),
                      Saturate32(0LL + h.PageWidthPx - h.LeftMarginPx - h.RightMarginPx));
    line->SetLineIndex(0);
    UpdateLines();
    // Each further row copies the line above it and is stacked beneath it.
    for (int i = 1; i < rows; ++i)
        AddLine();
    DamageAll();
    return true;
}

bool TableEditor::AddLine() {
    if (m_selection.size() > 1 || m_table.LineCount() == 0)
        return false;
    // The new line starts directly below the current last line and takes its cells' attributes
    // from it.
    const TReportLine* last = m_table.Line(m_table.LineCount() - 1);
    TReportLine* line = m_table.AddLine();
    line->SetLineTopRaw(Saturate32(0LL + last->LineTop() + last->LineHeight()));
    line->CopyLine(*last, false);
    line->SetOwnerControl(this);
    line->SetLineIndex(m_table.LineCount() - 1);
    UpdateLines();
    return true;
}

bool TableEditor::InsertLine() {
    if (m_selection.isEmpty())
        return false;
    // The new line goes in at the index of the first selected cell's line, taking that line's top;
    // the layout then stacks the lines again.
    TReportLine* at = lineOf(m_selection.first());
    const int index = lineIndexOf(at);
    if (index < 0)
        return false;
    TReportLine* line = m_table.InsertLine(index);
    line->SetLineTopRaw(at->LineTop());
    line->CopyLine(*at, true);
    line->SetOwnerControl(this);
    UpdateLines();
    return true;
}

bool TableEditor::DeleteLine() {
    if (m_selection.isEmpty())
        return false;
    // The distinct lines are collected first, because ClearSelection and freeCell both change
    // m_selection.
    QList<TReportLine*> marked;
    for (const TReportCell* cell : std::as_const(m_selection))
        if (TReportLine* l = lineOf(cell); l && !marked.contains(l))
            marked.append(l);
    ClearSelection();
    // From the bottom up, so removing a line leaves the indices of the lines still to visit valid.
    for (int i = m_table.LineCount() - 1; i >= 0; --i) {
        TReportLine* line = m_table.Line(i);
        if (!marked.contains(line))
            continue;
        Damage(grown(line->LineRect()));
        for (int c = 0; c < line->CellCount(); ++c) {
            TReportCell* cell = line->Cell(c);
            // A slave leaves its owner's merge; an owner gives up its slaves, which are damaged so
            // they repaint on their own.
            if (TReportCell* owner = cell->OwnerCell()) {
                Touch(owner);
                owner->RemoveSlave(cell);
            } else if (cell->IsOwner()) {
                for (const TReportCell* s : cell->Slaves())
                    Touch(s);
                cell->ReleaseSlaves();
            }
            freeCell(cell);
        }
        // Dropping the returned pointer frees the line together with its cells.
        m_table.TakeLine(i).reset();
    }
    UpdateLines();
    return true;
}

bool TableEditor::AddCell() {
    if (m_selection.size() != 1)
        return false;
    TReportLine* line = lineOf(m_selection.first());
    if (!line || line->CellCount() == 0)
        return false;
    const TReportCell* last = line->Cell(line->CellCount() - 1);
    TReportCell* cell = line->AddCell();
    // The new cell takes the attributes of the line's last cell and starts at that cell's right
    // edge.
    cell->CopyCell(*last, false);
    // A copy joining the last cell's merge would put two slaves of one area
    // in the same line, and the area would reach a line too far down.
    if (TReportCell* owner = cell->OwnerCell())
        owner->RemoveSlave(cell);
    cell->SetCellLeft(last->CellRect().right);
    UpdateLines();
    Touch(cell);
    return true;
}

bool TableEditor::InsertCell() {
    if (m_selection.size() != 1)
        return false;
    TReportCell* selected = m_selection.first();
    TReportLine* line = lineOf(selected);
    if (!line)
        return false;
    TReportCell* cell = line->InsertCell(line->IndexOf(selected));
    cell->CopyCell(*selected, false);
    UpdateLines();
    Touch(cell);
    return true;
}

bool TableEditor::removeCell(TReportCell* cell) {
    TReportLine* line = lineOf(cell);
    const int i = line ? line->IndexOf(cell) : -1;
    if (i < 0)
        return false;
    freeCell(cell);
    line->TakeCell(i).reset();
    return true;
}

void TableEditor::removeEmptyLines() {
    for (int i = m_table.LineCount() - 1; i >= 0; --i) {
        if (m_table.Line(i)->CellCount() == 0) {
            Damage(grown(m_table.Line(i)->LineRect()));
            m_table.TakeLine(i).reset();
        }
    }
}

bool TableEditor::DeleteCell() {
    if (m_selection.isEmpty())
        return false;
    // A copy, since removeCell goes through freeCell, which edits m_selection while it is being
    // walked.
    const QList<TReportCell*> selected = m_selection;
    for (qsizetype k = selected.size() - 1; k >= 0; --k) {
        TReportCell* cell = selected[k];
        const QList<TReportCell*> slaves = cell->Slaves();
        // Slaves are removed from the end, and then the owner's slave list is released before the
        // owner itself is removed.
        for (qsizetype s = slaves.size() - 1; s >= 0; --s)
            removeCell(slaves[s]);
        cell->ReleaseSlaves();
        removeCell(cell);
    }
    m_selection.clear();
    // Lines left with no cells are removed, each damaged first while its rectangle is still known.
    removeEmptyLines();
    UpdateLines();
    return true;
}

bool TableEditor::CombineCells() {
    if (m_selection.size() < 2)
        return false;
    // The set being merged includes the slaves of every selected owner.
    QList<TReportCell*> set = m_selection;
    for (const TReportCell* cell : m_selection)
        for (TReportCell* s : cell->Slaves())
            if (!set.contains(s))
                set.append(s);

    // Per line, left to right: the cells of the set and their horizontal bounds.
    struct Row {
        TReportLine* line;
        QList<TReportCell*> cells;
        std::int32_t left, right;
    };
    QList<Row> rows;
    for (int i = 0; i < m_table.LineCount(); ++i) {
        TReportLine* line = m_table.Line(i);
        // 65535 is a starting left larger than the x coordinates expected on a page, so the first
        // cell always lowers it.
        Row row{line, {}, 65535, 0};
        for (int c = 0; c < line->CellCount(); ++c) {
            TReportCell* cell = line->Cell(c);
            if (!set.contains(cell))
                continue;
            row.cells.append(cell);
            row.left = std::min(row.left, cell->CellLeft());
            row.right = std::max(row.right, cell->CellRect().right);
        }
        if (!row.cells.isEmpty())
            rows.append(row);
    }
    // Every line's span must share the first line's left and right, so the set forms a
    // straight-edged block: spans 100..300 and 100..250 refuse the merge.
    for (const Row& row : std::as_const(rows))
        if (row.left != rows.first().left || row.right != rows.first().right)
            return false;

    QList<TReportCell*> staying;
    for (const Row& row : std::as_const(rows)) {
        // In each line the leftmost cell of the set stays and absorbs the widths of the others,
        // summed in 64 bits before narrowing.
        TReportCell* keep = row.cells.first();
        long long width = keep->CellWidth();
        Touch(keep);
        for (qsizetype k = 1; k < row.cells.size(); ++k) {
            TReportCell* gone = row.cells[k];
            width += gone->CellWidth();
            // An owner merged away leaves its slaves to the area being made.
            gone->ReleaseSlaves();
            removeCell(gone);
        }
        keep->SetCellWidth(Saturate32(width));
        staying.append(keep);
    }
    // The first line's kept cell becomes the owner and the kept cells of the lines below become
    // its slaves; it is then the only selected cell.
    TReportCell* owner = staying.first();
    for (qsizetype k = 1; k < staying.size(); ++k)
        owner->AddSlave(staying[k]);
    ClearSelection();
    AddToSelection(owner);
    UpdateLines();
    Touch(owner);
    return true;
}

bool TableEditor::SplitCell() {
    // Only a single selected owner can be split.
    if (m_selection.size() != 1 || !m_selection.first()->IsOwner())
        return false;
    TReportCell* owner = m_selection.first();
    ClearSelection();
    AddToSelection(owner);
    Touch(owner);
    // The slaves are damaged before release, since afterwards they are drawn as separate cells
    // again.
    for (const TReportCell* s : owner->Slaves())
        Touch(s);
    owner->ReleaseSlaves();
    UpdateLines();
    return true;
}

bool TableEditor::VSplitCell(int n) {
    if (m_selection.size() != 1)
        return false;
    TReportCell* cell = m_selection.first();
    TReportLine* line = lineOf(cell);
    if (!line)
        return false;
    Touch(cell);
    const long long w = 0LL + cell->CellRect().right - cell->CellRect().left;
    // The part count is n, but no more than the width over 12 rounded, and at least 1, so parts
    // stay roughly 12 pixels wide or more: w 100 and n 4 give k 4 and c 25; w 50 and n 10 give k
    // 4, c 12 and r 2.
    const long long k = std::max<long long>(1, std::min<long long>(n, (long long)std::trunc(w / 12.0 + 0.5)));
    const std::int32_t c = Saturate32(w / k);
    const std::int32_t r = Saturate32(w % k);
    cell->SetCellWidth(c);
    const QList<TReportCell*> slaves = cell->Slaves();
    for (TReportCell* s : slaves)
        s->SetCellWidth(c);
    for (long long i = 1; i < k; ++i) {
        TReportCell* made = line->InsertCell(line->IndexOf(cell) + 1);
        made->CopyCell(*cell, false);
        // The part made last takes the remainder, so the parts' widths add up to the original
        // width.
        if (i == k - 1)
            made->SetCellWidth(Saturate32(0LL + c + r));
        // Each slave gets a matching part beside it, made a slave of the new part, so every new
        // column repeats the merge of the original.
        for (TReportCell* s : slaves) {
            TReportLine* sl = s->OwnerLine();
            if (!sl)
                continue;
            TReportCell* part = sl->InsertCell(sl->IndexOf(s) + 1);
            part->CopyCell(*made, false);
            made->AddSlave(part);
        }
    }
    UpdateLines();
    Touch(cell);
    return true;
}

// --- cell commands -------------------------------------------------------------------

bool TableEditor::SetSelectedColors(TColor textColor, TColor backColor) {
    // Colors change no geometry, so the cells are only damaged and no relayout is run.
    for (TReportCell* cell : std::as_const(m_selection)) {
        cell->SetTextColor(textColor);
        cell->SetBackColor(backColor);
        Touch(cell);
    }
    return !m_selection.isEmpty();
}

bool TableEditor::SetSelectedAlign(std::int32_t horz, std::int32_t vert) {
    // Alignment, like font, borders and text below, is followed by UpdateLines, since the cells'
    // rectangles are re-measured and compared.
    for (TReportCell* cell : std::as_const(m_selection)) {
        cell->SetHorzAlign(horz);
        cell->SetVertAlign(vert);
        Touch(cell);
    }
    UpdateLines();
    return !m_selection.isEmpty();
}

bool TableEditor::SetSelectedDiagonals(std::int32_t bits) {
    for (TReportCell* cell : std::as_const(m_selection)) {
        cell->SetDiagonals(bits);
        Touch(cell);
    }
    return !m_selection.isEmpty();
}

bool TableEditor::SetSelectedFont(const LogFont& font) {
    for (TReportCell* cell : std::as_const(m_selection)) {
        cell->SetLogFont(font);
        Touch(cell);
    }
    UpdateLines();
    return !m_selection.isEmpty();
}

bool TableEditor::SetSelectedBorders(const CellBorders& b) {
    for (TReportCell* cell : std::as_const(m_selection)) {
        cell->SetLeftBorder(b.left);
        cell->SetLeftBorderWidth(b.leftWidth);
        cell->SetTopBorder(b.top);
        cell->SetTopBorderWidth(b.topWidth);
        cell->SetRightBorder(b.right);
        cell->SetRightBorderWidth(b.rightWidth);
        cell->SetBottomBorder(b.bottom);
        cell->SetBottomBorderWidth(b.bottomWidth);
        Touch(cell);
    }
    UpdateLines();
    return !m_selection.isEmpty();
}

bool TableEditor::SetSelectedReadOnly(bool readOnly) {
    for (TReportCell* cell : std::as_const(m_selection)) {
        cell->SetReadOnly(readOnly);
        Touch(cell);
    }
    return !m_selection.isEmpty();
}

bool TableEditor::SetSelectedFormat(const QString& format) {
    for (TReportCell* cell : std::as_const(m_selection))
        cell->SetDisplayFormat(format);
    return !m_selection.isEmpty();
}

bool TableEditor::SetSelectedText(const QString& text) {
    for (TReportCell* cell : std::as_const(m_selection)) {
        cell->SetCellText(text);
        Touch(cell);
    }
    UpdateLines();
    return !m_selection.isEmpty();
}

void TableEditor::SetCellText(TReportCell* cell, const QString& text) {
    // Unchanged text returns early, so no damage and no layout happen.
    if (!cell || cell->CellText() == text)
        return;
    cell->SetCellText(text);
    Touch(cell);
    UpdateLines();
}

bool TableEditor::LoadCellPicture(TReportCell* cell, const QString& fileName, QString* error) {
    if (!cell)
        return false;
    QImageReader reader(fileName);
    // Orientation metadata is ignored, so the picture keeps the stored pixel layout.
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        // The message carries the file name and the reader's own error string; the cell is left as
        // it was.
        if (error)
            *error = QStringLiteral("不能读取图片文件“%1”：%2").arg(fileName, reader.errorString());
        return false;
    }
    // A bitmap: transparent parts of an icon come out white, as on the page.
    QImage bitmap(image.size(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    {
        QPainter p(&bitmap);
        p.drawImage(0, 0, image);
    }
    cell->SetPicture(bitmap);
    cell->SetHasPicture(true);
    Touch(cell);
    return true;
}

bool TableEditor::ClearCellPicture(TReportCell* cell) {
    if (!cell)
        return false;
    cell->SetPicture(QImage());
    cell->SetHasPicture(false);
    Touch(cell);
    return true;
}

// --- layout and damage -------------------------------------------------------------

void TableEditor::adoptLines() {
    // Every line, including ones just made, is pointed at this editor as its owner control.
    for (TReportLine* line : m_table.Lines())
        line->SetOwnerControl(this);
}

void TableEditor::snapshot() {
    // One record per cell in table order, holding the rectangles that the next UpdateLines
    // compares against.
    m_placed.clear();
    for (int i = 0; i < m_table.LineCount(); ++i) {
        const TReportLine* line = m_table.Line(i);
        for (int c = 0; c < line->CellCount(); ++c) {
            const TReportCell* cell = line->Cell(c);
            m_placed.push_back({cell, cell->CellRect(), cell->TextRect()});
        }
    }
}

void TableEditor::UpdateLines() {
    adoptLines();
    m_table.Layout();
    // Compare with the last layout: a cell that moved, grew or is gone is
    // painted again at its old and its new place. Old pointers are only
    // compared, never followed.
    QHash<const TReportCell*, qsizetype> before;
    // Indexed by pointer so each current cell finds its old record in constant time.
    before.reserve(qsizetype(m_placed.size()));
    for (size_t i = 0; i < m_placed.size(); ++i)
        before.insert(m_placed[i].cell, qsizetype(i));
    std::vector<bool> seen(m_placed.size(), false);
    for (int i = 0; i < m_table.LineCount(); ++i) {
        const TReportLine* line = m_table.Line(i);
        for (int c = 0; c < line->CellCount(); ++c) {
            const TReportCell* cell = line->Cell(c);
            const auto it = before.constFind(cell);
            // A cell not in the snapshot is new, so only its new place is damaged.
            if (it == before.constEnd()) {
                Touch(cell);
                continue;
            }
            const Placed& old = m_placed[size_t(*it)];
            seen[size_t(*it)] = true;
            // A changed cell rectangle or text rectangle damages both the old place and the new
            // one.
            if (old.cellRect != cell->CellRect() || old.textRect != cell->TextRect()) {
                Damage(grown(old.cellRect));
                Touch(cell);
            }
        }
    }
    // A record no current cell matched belongs to a cell that is gone; only its stored rectangle
    // is used.
    for (size_t i = 0; i < m_placed.size(); ++i)
        if (!seen[i])
            Damage(grown(m_placed[i].cellRect));
    // The snapshot becomes the baseline for the next comparison.
    snapshot();
}

void TableEditor::Touch(const TReportCell* cell) {
    if (cell)
        Damage(grown(cell->CellRect()));
}

void TableEditor::Damage(const QRect& r) {
    // While a full repaint is pending, separate areas add nothing, and empty rectangles are
    // skipped.
    if (m_damageAll || r.isEmpty())
        return;
    // Once 48 areas are held, the new one and all held ones collapse into their bounding
    // rectangle, and later areas start a new list beside it.
    if (m_damage.size() >= kMaxDamageRects) {
        QRect all = r;
        for (const QRect& d : std::as_const(m_damage))
            all |= d;
        m_damage = {all};
        return;
    }
    m_damage.append(r);
}

QList<QRect> TableEditor::TakeDamage() {
    QList<QRect> out;
    // A pending full repaint yields one rectangle over the whole page size from the header,
    // replacing any collected areas.
    if (m_damageAll)
        out = {QRect(0, 0, m_table.Header.PageWidthPx, m_table.Header.PageHeightPx)};
    else
        out.swap(m_damage);
    // Both the list and the full-repaint flag are reset, so each area is reported once.
    m_damage.clear();
    m_damageAll = false;
    return out;
}

}  // namespace report
