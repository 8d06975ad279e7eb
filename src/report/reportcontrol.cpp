/*
 * Draws a report table page in page pixels and hosts the widget that shows it. The free painting
 * functions take any QPainter whose transform already maps page pixels to the device, so the
 * widget's paintEvent and PrintDirect share PaintLines, PaintCell and PaintCellPicture and differ
 * only in the scale, the area and whether grey guides appear. TReportControl keeps the table,
 * whose header holds page size, margins and zoom, together with a TableEditor bound to it.
 * CalcPageSize settles the page size through a shared cache and then resizes the widget from the
 * zoom. Loading or clearing first drops the in-place editor and any drag, which hold cell pointers
 * into the old table.
 */
#include "report/reportcontrol.h"

#include "report/papersettings.h"
#include "report/pdftextmap.h"
#include "report/printing.h"
#include "report/templatefile.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace report {

// Works on long long so that an out-of-range value is clamped before narrowing: 5 gives 10, and
// 1000 gives 400.
int ClampZoom(long long zoom) {
    return int(std::clamp<long long>(zoom, kMinZoom, kMaxZoom));
}

// The low byte is red, then green, then blue, and the top byte is ignored. For example, 0x0000FF
// gives pure red and 0xFF0000 gives pure blue.
QColor ToQColor(TColor color) {
    const auto c = std::uint32_t(color);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The smaller ratio keeps the whole page visible without distortion. For a 768 x 1058 page on a
// 384 x 1058 target, min(0.5, 1.0) gives 0.5.
double IsotropicScale(const QSize& pageSize, const QSizeF& target) {
    if (pageSize.width() <= 0 || pageSize.height() <= 0 || target.width() <= 0 || target.height() <= 0)
        return 0.0;
    return std::min(target.width() / pageSize.width(), target.height() / pageSize.height());
}

namespace {

// No page reaches this far (pages are at most 20000 pixels); a damaged file
// can carry saturated cell geometry, whose widths and edges do not fit int.
constexpr std::int32_t kMaxDrawCoordinate = 1 << 24;

// Every coordinate must lie within plus or minus 2^24, so later differences such as right - left
// stay within int.
bool sane(const TRect& r) {
    for (const std::int32_t v : {r.left, r.top, r.right, r.bottom})
        if (v < -kMaxDrawCoordinate || v > kMaxDrawCoordinate)
            return false;
    return true;
}

// A cell is drawn only if both its outer rectangle and its text rectangle pass this check.
bool drawable(const TReportCell& cell) {
    return sane(cell.CellRect()) && sane(cell.TextRect());
}

// TRect right and bottom are exclusive, while QRect's corner form is inclusive, hence the - 1. For
// example, left 0 and right 10 give a QRect 10 pixels wide.
QRect toQRect(const TRect& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// A real border is black and clamped to 1..50 pixels. A missing border becomes a 1-pixel light
// grey guide only when guide is set; otherwise nothing is drawn.
void drawBorder(QPainter& p, bool on, std::int32_t width, bool guide, QPoint from, QPoint to) {
    if (on) {
        QPen pen(Qt::black);
        pen.setWidth(std::clamp(width, 1, 50));
        p.setPen(pen);
    } else if (guide) {
        QPen pen(QColor(192, 192, 192));
        pen.setWidth(1);
        p.setPen(pen);
    } else {
        return;
    }
    p.drawLine(from, to);
}

void drawCellText(QPainter& p, const TReportCell& cell) {
    const TRect& tr = cell.TextRect();
    // Laid out exactly as the cell was measured: in the cell's width less
    // its insets, one pixel wider on each side than the text rectangle, so
    // a text that was measured on one line is not wrapped and cut here.
    const int left = cell.CellLeft() + cell.Inset();
    // Never narrower than 1 pixel, so a cell thinner than its two insets still gets a valid layout
    // width.
    const int width = std::max(cell.CellWidth() - 2 * cell.Inset(), 1);
    QTextLayout layout(CellLayoutText(cell.CellText()), ToQFont(cell.GetLogFont()),
                       PageResolutionDevice());
    layout.setTextOption(CellTextOption(cell.HorzAlign()));
    const int lineHeight = CurrentTextMeasurer().LetterHeight(cell.GetLogFont());
    BreakCellLines(layout, width, lineHeight);
    // Letters from a fallback font (Chinese ones, mostly) give a line a
    // taller ascent than the cell's font, which would push the baseline down
    // and cut their foot off at the measured height: every line is drawn on
    // the cell font's baseline instead.
    const int ascent = QFontMetrics(layout.font(), PageResolutionDevice()).ascent();
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        // The offset ascent - line.ascent() moves a taller fallback line up, so that every line's
        // baseline sits at i * lineHeight + ascent.
        line.setPosition(QPointF(0, i * lineHeight + ascent - line.ascent()));
    }

    p.save();
    // Clipped to the text's own height and the inset width, so wrapped lines beyond the measured
    // rectangle are cut off and do not spill into the next cell. save and restore keep the clip
    // from leaking out.
    p.setClipRect(QRect(left, tr.top, width, std::max(tr.bottom - tr.top, 0)), Qt::IntersectClip);
    p.setPen(ToQColor(cell.TextColor()));
    layout.draw(&p, QPointF(left, tr.top));
    // Records what was drawn only when a collector is active, as during a print job.
    if (DrawnGlyphs* notes = CurrentDrawnGlyphs())
        notes->Note(layout);
    p.restore();
}

}  // namespace

void PaintCell(QPainter& p, const TReportCell& cell, bool noGuides) {
    // A slave cell draws nothing of its own.
    if (cell.IsSlave() || !drawable(cell))
        return;
    const TRect& r = cell.CellRect();
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    p.save();
    p.setBackgroundMode(Qt::TransparentMode);
    // The fill is skipped for white, since the sheet is already white. It also needs at least 2
    // pixels each way, because it covers only the inside (L+1..R-1, T+1..B-1) and leaves the
    // border pixels untouched.
    if ((cell.BackColor() & 0xFFFFFF) != kWhite && R > L + 1 && B > T + 1)
        p.fillRect(QRect(QPoint(L + 1, T + 1), QPoint(R - 1, B - 1)), ToQColor(cell.BackColor()));

    // Left and top guides are drawn only by the first cell of a line and the cells of the first
    // line. Every cell draws its right and bottom guide, so each shared edge is painted once by
    // the cell on its left or above.
    const bool firstInLine = cell.CellIndex() == 0;
    const bool firstLine = cell.OwnerLine() && cell.OwnerLine()->LineIndex() == 0;
    drawBorder(p, cell.LeftBorder(), cell.LeftBorderWidth(), !noGuides && firstInLine, {L, T}, {L, B});
    drawBorder(p, cell.TopBorder(), cell.TopBorderWidth(), !noGuides && firstLine, {L, T}, {R, T});
    drawBorder(p, cell.RightBorder(), cell.RightBorderWidth(), !noGuides, {R, T}, {R, B});
    drawBorder(p, cell.BottomBorder(), cell.BottomBorderWidth(), !noGuides, {L, B}, {R, B});

    if (const std::int32_t d = cell.Diagonals()) {
        p.setPen(QPen(Qt::black, 1));
        // Midpoints round half up. For example, T 0 and B 25 give 12.5 + 0.5, which truncates to
        // 13.
        const int my = int(std::trunc((T + B) / 2.0 + 0.5));
        const int mx = int(std::trunc((L + R) / 2.0 + 0.5));
        // Diagonals start one pixel inside the corners so they do not overwrite the borders. Each
        // bit of d adds one line, so several can be combined.
        const QPoint tl(L + 1, T + 1), trp(R - 1, T + 1);
        if (d & kDiagTopLeftToBottomRight) p.drawLine(tl, QPoint(R - 1, B - 1));
        if (d & kDiagTopLeftToMiddleRight) p.drawLine(tl, QPoint(R - 1, my));
        if (d & kDiagTopLeftToMiddleBottom) p.drawLine(tl, QPoint(mx, B - 1));
        if (d & kDiagTopRightToBottomLeft) p.drawLine(trp, QPoint(L + 1, B - 1));
        if (d & kDiagTopRightToMiddleLeft) p.drawLine(trp, QPoint(L + 1, my));
        if (d & kDiagTopRightToMiddleBottom) p.drawLine(trp, QPoint(mx, B - 1));
    }
    if (!cell.CellText().isEmpty())
        drawCellText(p, cell);
    p.restore();
}

void PaintCellPicture(QPainter& p, const TReportCell& cell) {
    if (cell.Picture().isNull() || !drawable(cell))
        return;
    // A 3-pixel inset on every side keeps the picture off the borders. A cell 6 pixels wide or
    // less leaves nothing to draw.
    const QRect target = toQRect(cell.CellRect()).adjusted(3, 3, -3, -3);
    if (target.width() <= 0 || target.height() <= 0)
        return;
    p.drawImage(target, cell.Picture());
}

void PaintLines(QPainter& p, const QList<TReportLine*>& lines, const QRect& area, bool noGuides) {
    for (const TReportLine* line : lines) {
        for (int c = 0; c < line->CellCount(); ++c) {
            const TReportCell& cell = *line->Cell(c);
            const TRect& r = cell.CellRect();
            // Cells of a line run left to right: the first one past the area ends it.
            if (r.left > area.right() || r.top > area.bottom())
                break;
            // A cell wholly left of or above the area is skipped, but the line goes on.
            if (r.right < area.left() || r.bottom < area.top())
                continue;
            // The picture is drawn first, so a non-slave cell's fill, borders and text are painted
            // over it.
            PaintCellPicture(p, cell);
            if (!cell.IsSlave())
                PaintCell(p, cell, noGuides);
        }
    }
}

void PaintSheet(QPainter& p, const TableHeader& h) {
    p.save();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // The outline's right and bottom pixels must fall inside the control.
    p.drawRect(QRect(0, 0, h.PageWidthPx - 1, h.PageHeightPx - 1));
    p.setPen(QPen(QColor(128, 128, 128), 1));
    const int l = h.LeftMarginPx, t = h.TopMarginPx;
    // r and b are the inner edges of the right and bottom margins.
    const int r = h.PageWidthPx - h.RightMarginPx, b = h.PageHeightPx - h.BottomMarginPx;
    // Each margin corner gets two 25-pixel grey ticks pointing outward, away from the printable
    // area. Nothing marks the margin edges between the corners.
    const int m = 25;
    p.drawLine(l, t, l - m, t);
    p.drawLine(l, t, l, t - m);
    p.drawLine(r, t, r + m, t);
    p.drawLine(r, t, r, t - m);
    p.drawLine(l, b, l - m, b);
    p.drawLine(l, b, l, b + m);
    p.drawLine(r, b, r + m, b);
    p.drawLine(r, b, r, b + m);
    p.restore();
}

// ---------------------------------------------------------------------------

TReportControl::TReportControl(QWidget* parent) : QWidget(parent) {
    // Opaque painting is declared because paintEvent fills every damaged rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setMouseTracking(true);
    // The editor calls this before it frees a cell. Every pointer the control keeps to that cell
    // is dropped: the open editor, the selection start and an edge drag that moves the cell or
    // touches it.
    m_editor.CellFreed = [this](const TReportCell* cell) {
        if (cell == m_editCell)
            dropEditor();
        if (cell == m_startCell)
            m_startCell = nullptr;
        if (cell == m_edgeDrag.cell || m_edgeDrag.affected.contains(const_cast<TReportCell*>(cell)))
            m_edgeDrag = EdgeDrag{};
    };
    // A zero width forces CalcPageSize to take the printer's page, or the fixed page when there is
    // no printer, instead of the cached one.
    PageSizeCache().Width = 0;
    TableHeader& h = m_table.Header;
    h.Zoom = 100;
    // The margins are set before CalcPageSize, so the first resize already uses a complete header.
    SetMargin(20, 20, 10, 15);  // left, top, right, bottom
    CalcPageSize();
}

TReportControl::~TReportControl() {
    // The editor's callback must not reach a half-destroyed control.
    m_editor.CellFreed = nullptr;
}

void TReportControl::SetPreviewMode(bool on) {
    m_previewMode = on;
    update();
}

void TReportControl::SetScale(long long zoom) {
    m_table.Header.Zoom = ClampZoom(zoom);
    CalcPageSize();
    update();
}

void TReportControl::CalcPageSize() {
    TableHeader& h = m_table.Header;
    PageSize& cache = PageSizeCache();
    NoPrinter() = !PrinterAvailable();
    // The cache is empty only on first use. After that, with a printer present, the header keeps
    // its current size. Without a printer, the size comes from the cache, which LoadFromFile fills
    // with the loaded page.
    if (cache.Width == 0) {
        if (NoPrinter()) {
            h.PageWidthPx = 768;
            h.PageHeightPx = 1058;
        } else {
            const QSize s = PrinterPagePixels();
            h.PageWidthPx = s.width();
            h.PageHeightPx = s.height();
        }
    } else if (NoPrinter()) {
        h.PageWidthPx = cache.Width;
        h.PageHeightPx = cache.Height;
    }
    // A damaged file must not leave a page without area behind.
    h.PageWidthPx = std::clamp(h.PageWidthPx, 10, 20000);
    h.PageHeightPx = std::clamp(h.PageHeightPx, 10, 20000);
    cache.Width = h.PageWidthPx;
    cache.Height = h.PageHeightPx;
    resizeToZoom();
}

void TReportControl::resizeToZoom() {
    const TableHeader& h = m_table.Header;
    const int zoom = ClampZoom(h.Zoom);
    // Rounds half up. For example, a width of 768 at zoom 150 gives 1152.
    resize(int(std::trunc(h.PageWidthPx * double(zoom) / 100 + 0.5)),
           int(std::trunc(h.PageHeightPx * double(zoom) / 100 + 0.5)));
}

MarginsMm TReportControl::GetMargin() const {
    const TableHeader& h = m_table.Header;
    return {h.LeftMarginMm, h.TopMarginMm, h.RightMarginMm, h.BottomMarginMm};
}

void TReportControl::SetMargin(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    TableHeader& h = m_table.Header;
    // When nothing changed, the early return skips the line update and the repaint.
    if (left == h.LeftMarginMm && top == h.TopMarginMm && right == h.RightMarginMm && bottom == h.BottomMarginMm &&
        h.LeftMarginPx == MmToPagePixels(left) && h.TopMarginPx == MmToPagePixels(top))
        return;
    h.LeftMarginMm = left;
    h.TopMarginMm = top;
    h.RightMarginMm = right;
    h.BottomMarginMm = bottom;
    h.LeftMarginPx = MmToPagePixels(left);
    h.TopMarginPx = MmToPagePixels(top);
    h.RightMarginPx = MmToPagePixels(right);
    h.BottomMarginPx = MmToPagePixels(bottom);
    // UpdateLines recomputes through the editor and repaints what it reports as damaged.
    UpdateLines();
    update();
}

void TReportControl::UpdateLines() {
    m_editor.UpdateLines();
    RepaintChanges();
}

void TReportControl::RepaintChanges() {
    // Each damaged page rectangle is repainted in widget pixels. Taking the damage empties the
    // editor's list, so each change is painted once.
    const QList<QRect> damage = m_editor.TakeDamage();
    for (const QRect& r : damage)
        update(toWidget(r));
}

void TReportControl::ClearTable() {
    // The editor and the tracking pointers are dropped first, because they point into the table
    // that is about to be cleared. The damage is discarded because the whole control is repainted.
    dropEditor();
    endTracking();
    m_table.Clear();
    m_editor.TableReplaced();
    m_editor.TakeDamage();
    update();
}

bool TReportControl::LoadFromFile(const QString& fileName, QString* error) {
    // The file is read into a separate table, so a failed read leaves the shown one untouched.
    TReportTable table;
    QString message;
    // Templates and page files share one layout (and both set the paper).
    if (!LoadTemplateFile(fileName, table, &message)) {
        if (error)
            *error = message.isEmpty() ? kOpenFileError : message;
        return false;
    }
    // Drops pointers into the old table before the swap. The old cells go when the local table
    // leaves scope.
    dropEditor();
    endTracking();
    m_table.Swap(table);
    // A loaded table is shown at its own size, whatever zoom the file or
    // the table before it had.
    m_table.Header.Zoom = 100;
    // Caches the file's page size, so a later CalcPageSize without a printer keeps it.
    PageSizeCache().Width = m_table.Header.PageWidthPx;
    PageSizeCache().Height = m_table.Header.PageHeightPx;
    m_editor.TableReplaced();
    m_editor.TakeDamage();
    resizeToZoom();
    update();
    return true;
}

bool TReportControl::SaveToFile(const QString& fileName, QString* error) const {
    return SaveTemplateFile(fileName, m_table, error);
}

bool TReportControl::PrintDirect(QPrinter& printer) {
    printer.setDocName(QStringLiteral("Torvik打印"));
    PdfTextJob text(printer);
    QPainter p;
    if (!p.begin(&printer))
        return false;
    // The printable area is in device pixels. The page is scaled into it with one ratio and drawn
    // from its top-left corner.
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    const double s = IsotropicScale(QSize(PageWidthPx(), PageHeightPx()), area.size());
    // When the scale is zero, the job still ends and returns true with an empty page.
    if (s > 0) {
        p.scale(s, s);
        // Guides are off and the area is the whole page, so every visible cell reaches the paper.
        PaintLines(p, m_table.Lines(), QRect(0, 0, PageWidthPx(), PageHeightPx()), true);
    }
    p.end();
    // Called only after the painter has ended the job.
    text.Finish();
    return true;
}

void TReportControl::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const double s = IsotropicScale(QSize(PageWidthPx(), PageHeightPx()), QSizeF(size()));
    if (s <= 0)
        return;
    // Because the widget is opaque, the damaged region is cleared in widget pixels before any
    // scaling.
    p.fillRect(event->rect(), palette().color(QPalette::Window));
    p.scale(s, s);
    const QRectF r = event->rect();
    // Converts the damage to page pixels. For example, at s 0.5 the widget rect 100,100 50x50
    // becomes 200,200 100x100, widened by a pixel each way to cover rounding.
    const QRect area = QRectF(r.x() / s, r.y() / s, r.width() / s, r.height() / s).toAlignedRect().adjusted(-1, -1, 1, 1);
    PaintSheet(p, m_table.Header);
    PaintLines(p, m_table.Lines(), area, m_previewMode);
    // Preview mode also hides the guides, through the noGuides argument to PaintLines.
    if (!m_previewMode)
        PaintSelection(p, m_editor.Selection(), area);
    if (m_edgeDrag.mode != EdgeDrag::None)
        PaintDragLine(p, m_edgeDrag, m_dragValue, QSize(PageWidthPx(), PageHeightPx()));
    if (m_editWindow) {
        // The open editor has no frame of its own (its text must stand where
        // the cell draws it); this one shows where typing goes.
        const QRect f = editorFrame();
        // editorFrame is in widget pixels, so the page transform is dropped before drawing it.
        p.resetTransform();
        p.setPen(QPen(palette().color(QPalette::Highlight), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(f.adjusted(0, 0, -1, -1));
    }
}

void PaintSelection(QPainter& p, const QList<TReportCell*>& selection, const QRect& area) {
    p.save();
    // XOR with white inverts the pixels, so a selection can be shown without changing the cell
    // colours. The selection is drawn last in paintEvent, after the cells.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (const TReportCell* cell : selection) {
        const QRect r = toQRect(cell->CellRect()) & area;
        if (!r.isEmpty())
            p.fillRect(r, Qt::white);
    }
    p.restore();
}

void PaintDragLine(QPainter& p, const EdgeDrag& drag, std::int32_t at, const QSize& client) {
    p.save();
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // A line edge drag is horizontal at y = at across the full width; a column edge drag is
    // vertical at x = at.
    if (drag.mode == EdgeDrag::LineEdge)
        p.drawLine(0, at, client.width(), at);
    else
        p.drawLine(at, 0, at, client.height());
    p.restore();
}

}  // namespace report
