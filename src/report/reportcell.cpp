/*
 * Implements a report cell's setters, its merge links and the layout of its height and rectangles.
 * Size and border setters recompute the needed height and then the cell and text rectangles; text
 * and font changes recompute the height only. A merged area is an owner cell with a list of
 * slaves, each slave pointing back through its owner link. AddSlave, RemoveSlave, ReleaseSlaves,
 * InsertSlave and the destructor keep both sides of that link in step. Within a merge, the lowest
 * slave's line takes up whatever the owner's text needs beyond the lines the merge spans.
 */
#include "report/reportcell.h"

#include "report/reportline.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Trunc(x + 0.5), as the layout rounds.
long long roundHalfUp(double x) { return static_cast<long long>(std::trunc(x + 0.5)); }

}  // namespace

QByteArray CutGbkBytes(const QByteArray& bytes, int maxBytes) {
    if (bytes.size() <= maxBytes)
        return bytes;
    int keep = 0;
    while (keep < bytes.size()) {
        // A byte of 0x81 or more starts a two-byte character; any other byte stands alone. A pair
        // that would cross maxBytes is dropped whole. For example, one single byte and then a
        // pair, with maxBytes 2, keeps only the single byte.
        const int step = static_cast<unsigned char>(bytes[keep]) >= 0x81 ? 2 : 1;
        if (keep + step > maxBytes)
            break;
        keep += step;
    }
    return bytes.left(keep);
}

TReportCell::TReportCell() : m_font(DefaultCellFont()) {}

TReportCell::~TReportCell() {
    if (m_ownerCell)
        m_ownerCell->m_slaves.removeAll(this);
    for (TReportCell* slave : std::as_const(m_slaves))
        if (slave->m_ownerCell == this)
            slave->m_ownerCell = nullptr;
}

void TReportCell::SetOwnerLine(TReportLine* line) {
    if (line)
        m_ownerLine = line;
}

void TReportCell::SetOwnerCell(TReportCell* cell) { m_ownerCell = cell; }

void TReportCell::SetCellLeft(std::int32_t x) {
    if (x == m_rec.CellLeft)
        return;
    m_rec.CellLeft = x;
    CalcCellRects();
}

void TReportCell::SetCellWidth(std::int32_t w) {
    if (w == m_rec.CellWidth)
        return;
    // Widths of 10 or less become 10. The early return compares the requested width, so setting 5
    // on a cell of width 10 still stores 10 and recomputes.
    m_rec.CellWidth = w <= 10 ? 10 : w;
    // Height comes before rects because CalcCellRects reads RequiredHeight and GroupHeight.
    CalcCellHeight();
    CalcCellRects();
}

#define REPORT_BORDER_SETTER(Name, field, Type)       \
    void TReportCell::Name(Type v) {                  \
        if (m_rec.field == v)                         \
            return;                                   \
        m_rec.field = v;                              \
        CalcCellHeight();                             \
        CalcCellRects();                              \
    }
// Border widths enter both the minimum height and the text rectangle, so each border setter
// recomputes both when its value changes.
REPORT_BORDER_SETTER(SetLeftBorder, LeftBorder, bool)
REPORT_BORDER_SETTER(SetLeftBorderWidth, LeftBorderWidth, std::int32_t)
REPORT_BORDER_SETTER(SetTopBorder, TopBorder, bool)
REPORT_BORDER_SETTER(SetTopBorderWidth, TopBorderWidth, std::int32_t)
REPORT_BORDER_SETTER(SetRightBorder, RightBorder, bool)
REPORT_BORDER_SETTER(SetRightBorderWidth, RightBorderWidth, std::int32_t)
REPORT_BORDER_SETTER(SetBottomBorder, BottomBorder, bool)
REPORT_BORDER_SETTER(SetBottomBorderWidth, BottomBorderWidth, std::int32_t)
#undef REPORT_BORDER_SETTER

void TReportCell::SetCellText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    // Only the height is recomputed; the rectangles keep their old values until CalcCellRects
    // runs.
    CalcCellHeight();
}

void TReportCell::SetLogFont(const LogFont& font) {
    m_font = font;
    CalcCellHeight();
}

// Colours and read-only take no part in layout, so nothing is recomputed.
void TReportCell::SetTextColor(TColor c) { m_rec.TextColor = c; }
void TReportCell::SetBackColor(TColor c) { m_rec.BackColor = c; }
void TReportCell::SetReadOnly(bool readOnly) { m_rec.ReadOnly = readOnly; }
void TReportCell::SetDisplayFormat(const QString& format) {
    if (format != m_displayFormat)
        m_displayFormat = format;
}

std::int32_t TReportCell::HeightNeeded() const {
    if (!m_ownerLine)
        return 0;
    // FixedHeight is a floor: with a fixed height of 40, text needing 25 gives 40, and text
    // needing 60 gives 60.
    return std::max(m_rec.RequiredHeight, m_rec.FixedHeight);
}

std::int32_t TReportCell::CellLineTop() const { return m_ownerLine ? m_ownerLine->LineTop() : 0; }

std::int32_t TReportCell::CellLineHeight() const { return m_ownerLine ? m_ownerLine->LineHeight() : 0; }

void TReportCell::AddSlave(TReportCell* cell) {
    if (!cell || cell == this || m_slaves.contains(cell))
        return;
    // Keep one owner per slave: a cell leaves any merge it was in.
    if (cell->m_ownerCell)
        cell->m_ownerCell->RemoveSlave(cell);
    // If this cell is itself a slave of the incoming cell, that link is undone first, so two cells
    // never own each other.
    if (m_ownerCell == cell)
        cell->RemoveSlave(this);
    cell->m_ownerCell = this;
    // The slave's text moves to the end of the owner's: an owner holding "A" and a slave holding
    // "B" leave "AB" on the owner and an empty slave.
    m_text += cell->m_text;
    cell->SetCellText(QString());
    m_slaves.append(cell);
    // The added cell's own slaves are taken over, which keeps the merge one level deep; this cell
    // and cells already listed are skipped.
    const QList<TReportCell*> theirs = cell->m_slaves;
    cell->ReleaseSlaves();
    for (TReportCell* s : theirs) {
        if (s == this || m_slaves.contains(s))
            continue;
        m_slaves.append(s);
        s->m_ownerCell = this;
    }
}

void TReportCell::RemoveSlave(TReportCell* cell) {
    if (!cell)
        return;
    // Removing a cell that is not listed is harmless; its back link is cleared only when it points
    // here.
    m_slaves.removeAll(cell);
    if (cell->m_ownerCell == this)
        cell->m_ownerCell = nullptr;
}

void TReportCell::ReleaseSlaves() {
    // Works on a copy of the list. Each released cell recomputes its height now that it no longer
    // belongs to the merge.
    const QList<TReportCell*> slaves = m_slaves;
    for (TReportCell* s : slaves) {
        s->m_ownerCell = nullptr;
        s->CalcCellHeight();
    }
    m_slaves.clear();
}

void TReportCell::InsertSlave(int index, TReportCell* cell) {
    if (!cell || cell == this || m_slaves.contains(cell))
        return;
    // Unlike AddSlave, no text moves and a previous owner's list is left as it is. The index is
    // clamped, so -1 inserts first and a large index appends.
    m_slaves.insert(std::clamp<qsizetype>(index, 0, m_slaves.size()), cell);
    cell->m_ownerCell = this;
}

void TReportCell::CopyCell(const TReportCell& source, bool insertMode) {
    const CellRecord& s = source.m_rec;
    m_rec.Inset = s.Inset;
    m_rec.CellIndex = s.CellIndex;
    m_rec.CellLeft = s.CellLeft;
    m_rec.CellWidth = s.CellWidth;
    m_rec.FixedHeight = s.FixedHeight;
    m_rec.RequiredHeight = s.RequiredHeight;
    m_rec.LeftBorder = s.LeftBorder;
    m_rec.LeftBorderWidth = s.LeftBorderWidth;
    m_rec.TopBorder = s.TopBorder;
    m_rec.TopBorderWidth = s.TopBorderWidth;
    m_rec.RightBorder = s.RightBorder;
    m_rec.RightBorderWidth = s.RightBorderWidth;
    m_rec.BottomBorder = s.BottomBorder;
    m_rec.BottomBorderWidth = s.BottomBorderWidth;
    m_rec.Diagonals = s.Diagonals;
    m_rec.TextColor = s.TextColor;
    m_rec.BackColor = s.BackColor;
    m_rec.HorzAlign = s.HorzAlign;
    m_rec.VertAlign = s.VertAlign;
    m_font = source.m_font;
    // The rectangles are zeroed, not copied, so the copy has none until CalcCellRects runs.
    m_rec.CellRect = TRect{};
    m_rec.TextRect = TRect{};

    if (TReportCell* owner = source.m_ownerCell) {
        // insertMode places the copy just before the source in the owner's list. Otherwise
        // AddSlave appends it and moves any text the copy holds into the owner.
        if (insertMode) {
            const auto at = owner->m_slaves.indexOf(&source);
            owner->InsertSlave(at < 0 ? int(owner->m_slaves.size()) : int(at), this);
        } else {
            owner->AddSlave(this);
        }
    }
}

void TReportCell::CalcCellHeight() {
    // Both border widths plus 18: with 1-pixel borders the minimum is 20.
    const std::int32_t minimum = Saturate32(0LL + m_rec.TopBorderWidth + 18 + m_rec.BottomBorderWidth);
    // No room for text: an Inset of 5 on a width of 10 or less gives the minimum height.
    if (2LL * m_rec.Inset >= m_rec.CellWidth) {
        m_rec.RequiredHeight = minimum;
        return;
    }

    // A slave needs only the minimum on its own line. Every slave of the owner is reset and its
    // line recalculated, then the slave line heights are summed.
    if (TReportCell* owner = m_ownerCell) {
        m_rec.RequiredHeight = minimum;
        long long sum = 0;
        TReportCell* lowest = nullptr;
        std::int32_t lowestTop = 0;
        const QList<TReportCell*> slaves = owner->m_slaves;
        for (TReportCell* s : slaves) {
            s->m_rec.RequiredHeight = Saturate32(0LL + s->m_rec.TopBorderWidth + 18 + s->m_rec.BottomBorderWidth);
            if (s->m_ownerLine)
                s->m_ownerLine->CalcLineHeight();
            sum += s->CellLineHeight();
            if (s->CellLineTop() > lowestTop) {
                lowest = s;
                lowestTop = s->CellLineTop();
            }
        }
        const long long total = 0LL + owner->CellLineHeight() + sum;
        // Only the slave on the line with the greatest top is raised. For example, an owner line
        // of 20, two slave lines of 20 and a GroupHeight of 90 give a total of 60, so the lowest
        // slave needs 20 + 30 = 50.
        if (lowest == this && total < owner->m_rec.GroupHeight)
            m_rec.RequiredHeight = Saturate32(CellLineHeight() + (owner->m_rec.GroupHeight - total));
        return;
    }

    // An empty cell is measured with one placeholder character so it keeps a line's height.
    const QString s = m_text.isEmpty() ? QStringLiteral("汉") : m_text;
    TextMeasurer& measurer = CurrentTextMeasurer();
    const long long width = 0LL + m_rec.CellWidth - 2LL * m_rec.Inset;
    // A width from a damaged file is held to what text layout can handle.
    long long height = measurer.TextHeight(s, m_font, int(std::min<long long>(width, 1 << 24)), m_rec.HorzAlign);
    // Text ending in CR LF reserves one more letter height for the trailing break.
    if (s.size() >= 2 && s.endsWith(QLatin1String("\r\n")))
        height += measurer.LetterHeight(m_font);
    if (height <= 0)
        height = 16;
    // Text height plus 2 plus both borders: 16-pixel text with 1-pixel borders needs 20.
    const std::int32_t needed = Saturate32(height + 2 + m_rec.TopBorderWidth + m_rec.BottomBorderWidth);

    if (m_slaves.isEmpty()) {
        m_rec.RequiredHeight = needed;
        return;
    }
    // An owner keeps its text's need as GroupHeight and takes only the minimum on its own line;
    // its slaves then share out the rest.
    m_rec.GroupHeight = needed;
    m_rec.RequiredHeight = minimum;
    if (m_ownerLine)
        m_ownerLine->CalcLineHeight();
    const QList<TReportCell*> slaves = m_slaves;
    for (TReportCell* slave : slaves)
        if (slave->m_ownerCell == this)   // never recurse into a foreign merge
            slave->CalcCellHeight();
}

void TReportCell::CalcCellRects() {
    long long h = CellLineHeight();
    long long r = m_rec.RequiredHeight;
    const bool owner = !m_slaves.isEmpty();
    // An owner's rectangle spans its own line plus every slave's line, and its text is laid out
    // against GroupHeight rather than RequiredHeight.
    if (owner) {
        for (const TReportCell* s : std::as_const(m_slaves))
            h += s->CellLineHeight();
        r = m_rec.GroupHeight;
    }
    const long long top = CellLineTop();
    TRect cell{m_rec.CellLeft, Saturate32(top), Saturate32(0LL + m_rec.CellLeft + m_rec.CellWidth), Saturate32(top + h)};
    // The text band starts one pixel below the top border and ends one pixel above the bottom
    // border within the needed height r.
    long long tTop = 0LL + cell.top + m_rec.TopBorderWidth + 1;
    long long tBottom = 0LL + cell.top + r - m_rec.BottomBorderWidth - 1;
    long long shift = 0;
    // VertAlign 1 centres the band in the spare height h - r, rounding half up, so h 40 and r 21
    // shift it by 10. VertAlign 2 moves it to the bottom, and other values leave it at the top.
    if (m_rec.VertAlign == 1)
        shift = roundHalfUp(double(h - r) / 2);
    else if (m_rec.VertAlign == 2)
        shift = h - r;
    m_rec.CellRect = cell;
    // Text starts Inset+1 from the left. The right edge comes in by Inset+1 on a plain cell but by
    // Inset alone on an owner.
    m_rec.TextRect = TRect{Saturate32(0LL + m_rec.CellLeft + m_rec.Inset + 1), Saturate32(tTop + shift),
                           Saturate32(0LL + cell.right - m_rec.Inset - (owner ? 0 : 1)), Saturate32(tBottom + shift)};
}

}  // namespace report
