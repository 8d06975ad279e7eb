// The report control's mouse while it edits a template: selection by click,
// Shift and drag, dragging a line's bottom edge or a column edge, the
// in-place text editor and the cursor shapes.
#include "platform/gbk.h"
#include "report/reportcontrol.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextEdit>

#include <cmath>

namespace report {

namespace {
// Equal to the cell's own byte limit, so an edited text always fits the cell.
constexpr int kEditorMaxBytes = kMaxCellTextBytes;

// The bytes a text of the editor takes in the cell: code page 936, with
// every line break as CR LF.
qsizetype CellTextBytes(const QString& text) {
    // Code page 936 stores each '\n' in one byte, and the added count makes each break two bytes,
    // as CR LF. For example, "ab\ncd" gives 5 + 1 = 6.
    return platform::ToGbk(text).size() + text.count(QLatin1Char('\n'));
}
}  // namespace

double TReportControl::scale() const {
    // Matches the scale paintEvent uses, so mouse positions and painting agree.
    return IsotropicScale(QSize(PageWidthPx(), PageHeightPx()), QSizeF(size()));
}

QPoint TReportControl::toPage(const QPoint& pos) const {
    const double s = scale();
    if (s <= 0)
        return pos;
    // Rounds to the nearest page pixel. For example, at s 2 the widget point (101, 50) gives (51,
    // 25). When the scale is zero, the point is returned unchanged.
    return QPoint(int(std::lround(pos.x() / s)), int(std::lround(pos.y() / s)));
}

QRect TReportControl::toWidget(const QRect& r) const {
    const double s = scale();
    // Widened by a pixel on each side so that rounding never leaves a stripe unrepainted.
    return QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void TReportControl::setCursorFor(const QPoint& p) {
    const TReportCell* cell = m_editor.CellAtPoint(p);
    if (!cell) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    const TRect& r = cell->CellRect();
    // 0LL + does the subtraction in long long. Within 3 pixels of the right edge the cursor shows
    // horizontal resizing, which wins over the bottom edge near a corner.
    if (std::abs(0LL + r.right - p.x()) <= 3)
        setCursor(Qt::SizeHorCursor);
    else if (std::abs(0LL + r.bottom - p.y()) <= 3)
        setCursor(Qt::SizeVerCursor);
    else
        setCursor(Qt::IBeamCursor);
}

void TReportControl::mousePressEvent(QMouseEvent* event) {
    if (!interactive() || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Selecting and dragging happen at zoom 100 only: a press elsewhere
    // just returns there.
    if (Zoom() != 100) {
        SetScale(100);
        return;
    }
    // Commits any open editor's text before the press changes the selection or starts a drag.
    CloseEditor();
    const QPoint p = toPage(event->position().toPoint());
    if (m_editor.IsOnEdge(p)) {
        m_edgeDrag = m_editor.BeginEdgeDrag(p, QSize(PageWidthPx(), PageHeightPx()));
        // The drag value is clamped to the range BeginEdgeDrag allowed. It is y for a line's
        // bottom edge and x for a column edge.
        m_dragValue = m_edgeDrag.Clamp(m_edgeDrag.mode == EdgeDrag::LineEdge ? p.y() : p.x());
        setCursor(m_edgeDrag.mode == EdgeDrag::LineEdge ? Qt::SizeVerCursor : Qt::SizeHorCursor);
        feedbackChanged(m_dragValue);
    } else {
        // Only Shift on its own keeps the earlier selection; Shift with any other modifier clears
        // it, as a plain press does.
        if (event->modifiers() != Qt::ShiftModifier)
            m_editor.ClearSelection();
        m_startCell = m_editor.CellAtPoint(p);
        m_editor.AddToSelection(m_startCell);
        // Records the press point, which anchors the selection rectangle for later moves.
        m_dragPoint = p;
        m_selecting = true;
        RepaintChanges();
    }
    QWidget::mousePressEvent(event);
}

void TReportControl::mouseMoveEvent(QMouseEvent* event) {
    if (!interactive()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint p = toPage(event->position().toPoint());
    // The selection drag needs the left button still held.
    if (m_selecting && (event->buttons() & Qt::LeftButton)) {
        // The start cell is added again on every move, before the rectangle from the press point
        // to here is selected.
        m_editor.AddToSelection(m_startCell);
        m_editor.SelectInRect(m_dragPoint, p, event->modifiers() == Qt::ShiftModifier);
        RepaintChanges();
    } else if (m_edgeDrag.mode != EdgeDrag::None) {
        const std::int32_t old = m_dragValue;
        m_dragValue = m_edgeDrag.Clamp(m_edgeDrag.mode == EdgeDrag::LineEdge ? p.y() : p.x());
        // Repaints only when the clamped value moved, erasing the old line and drawing the new
        // one.
        if (old != m_dragValue)
            feedbackChanged(old);
    } else {
        setCursorFor(p);
    }
    QWidget::mouseMoveEvent(event);
}

void TReportControl::feedbackChanged(std::int32_t old) {
    const QSize client(PageWidthPx(), PageHeightPx());
    for (const std::int32_t at : {old, m_dragValue}) {
        // A 3-pixel band around the line is repainted. The + 1 covers the line's end pixel at the
        // client edge.
        const QRect line = m_edgeDrag.mode == EdgeDrag::LineEdge ? QRect(0, at - 1, client.width() + 1, 3)
                                                                 : QRect(at - 1, 0, 3, client.height() + 1);
        update(toWidget(line));
    }
}

void TReportControl::endTracking() {
    m_selecting = false;
    m_startCell = nullptr;
    m_edgeDrag = EdgeDrag{};
}

void TReportControl::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (interactive() && event->button() == Qt::LeftButton) {
        if (m_edgeDrag.mode != EdgeDrag::None) {
            // The drag and its value are copied because m_edgeDrag is reset before the editor
            // applies it. The last feedback line is then erased, since paintEvent no longer draws
            // it.
            const EdgeDrag drag = m_edgeDrag;
            const std::int32_t at = m_dragValue;
            feedbackChanged(at);
            m_edgeDrag = EdgeDrag{};
            if (m_editor.FinishEdgeDrag(drag, at)) {
                RepaintChanges();
                emit tableChanged();
                emit edgeDragged();
            }
        }
        if (m_selecting) {
            m_selecting = false;
            m_startCell = nullptr;
        }
        // Emitted on every left release in interactive mode, whether the release ended a
        // selection, a drag or nothing.
        emit selectionFinished();
    }
    // Emitted on every release, whatever the button or mode.
    emit mouseReleased();
}

void TReportControl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!interactive() || event->button() != Qt::LeftButton || !EditAllowed()) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The press of the double click may have started tracking; it ends here.
    m_selecting = false;
    m_startCell = nullptr;
    // OpenEditor rejects a null cell, so a double click outside every cell does nothing.
    OpenEditor(m_editor.CellAtPoint(toPage(event->position().toPoint())));
}

void TReportControl::contextMenuEvent(QContextMenuEvent* event) {
    if (!interactive()) {
        QWidget::contextMenuEvent(event);
        return;
    }
    TReportCell* cell = m_editor.CellAtPoint(toPage(event->pos()));
    // A right click on a cell that is already selected keeps the whole selection. Any other cell
    // replaces it.
    if (!m_editor.IsSelected(cell)) {
        m_editor.ClearSelection();
        m_editor.AddToSelection(cell);
        RepaintChanges();
    }
    emit contextMenuWanted(event->globalPos());
}

// --- in-place editor -------------------------------------------------------------

bool TReportControl::OpenEditor(TReportCell* cell) {
    // A null or narrow cell is refused before any open editor is closed. A read-only cell is
    // refused only after closing it.
    if (!cell || cell->CellWidth() <= 10)
        return false;
    CloseEditor();
    if (cell->ReadOnly())
        return false;
    m_editor.ClearSelection();
    RepaintChanges();
    m_editCell = cell;
    // The original text is kept for Esc, which restores it.
    m_editOriginal = cell->CellText();
    m_editWindow = new QTextEdit(this);
    m_editWindow->setAcceptRichText(false);
    m_editWindow->setFrameShape(QFrame::NoFrame);
    m_editWindow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editWindow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editWindow->document()->setDocumentMargin(0);
    m_editWindow->setFont(ToQFont(cell->GetLogFont()));
    QPalette pal = m_editWindow->palette();
    pal.setColor(QPalette::Base, ToQColor(cell->BackColor()));
    pal.setColor(QPalette::Text, ToQColor(cell->TextColor()));
    m_editWindow->setPalette(pal);
    QString text = cell->CellText();
    // The cell stores CR LF; the edit works with plain '\n'.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_editWindow->setPlainText(text);
    // An alignment of 1 centres, 2 aligns right and any other value aligns left.
    const Qt::Alignment align = cell->HorzAlign() == 1   ? Qt::AlignHCenter
                                : cell->HorzAlign() == 2 ? Qt::AlignRight
                                                         : Qt::AlignLeft;
    QTextOption option = m_editWindow->document()->defaultTextOption();
    option.setAlignment(align);
    m_editWindow->document()->setDefaultTextOption(option);
    m_editWindow->moveCursor(QTextCursor::End);
    placeEditor();
    // Connected after setPlainText, so loading the initial text does not write back to the cell.
    connect(m_editWindow, &QTextEdit::textChanged, this, &TReportControl::editorTextChanged);
    // Esc belongs to the edit, not to the window that holds the control.
    m_editWindow->installEventFilter(this);
    m_editWindow->show();
    m_editWindow->setFocus();
    emit editorOpened();
    return true;
}

void TReportControl::placeEditor() {
    if (!m_editWindow || !m_editCell)
        return;
    const TRect& r = m_editCell->TextRect();
    const double s = scale();
    // Covers the cell's text rectangle in widget pixels, at least one page pixel each way.
    const QRect at = QRectF(r.left * s, r.top * s, std::max(r.right - r.left, 1) * s,
                            std::max(r.bottom - r.top, 1) * s).toAlignedRect();
    // The old and the new frame are both repainted, so no stale frame is left behind.
    if (m_editWindow->geometry() != at) {
        update(editorFrame());
        m_editWindow->setGeometry(at);
        update(editorFrame());
    }
}

QRect TReportControl::editorFrame() const {
    return m_editWindow ? m_editWindow->geometry().adjusted(-1, -1, 1, 1) : QRect();
}

bool TReportControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editWindow && m_editWindow) {
        auto isEsc = [event] {
            return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
                   static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier;
        };
        // Accepting ShortcutOverride keeps a window shortcut from taking Esc, so the KeyPress then
        // reaches this filter. Only Esc without modifiers counts.
        if (event->type() == QEvent::ShortcutOverride && isEsc()) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && isEsc()) {
            CancelEditor();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TReportControl::CancelEditor() {
    if (!m_editWindow)
        return;
    // The cell and text are copied first, because dropEditor clears both members.
    TReportCell* cell = m_editCell;
    const QString original = m_editOriginal;
    dropEditor();
    // The table changes only when the text differs. editCancelled is emitted either way.
    if (cell && cell->CellText() != original) {
        m_editor.SetCellText(cell, original);
        RepaintChanges();
        emit tableChanged();
    }
    emit editCancelled();
}

void TReportControl::editorTextChanged() {
    if (!m_editWindow || !m_editCell)
        return;
    const QString text = m_editWindow->toPlainText();
    // Over the limit, a binary search finds the longest prefix that fits. The upper middle (lo +
    // hi + 1) / 2 keeps lo moving, so the loop ends.
    if (CellTextBytes(text) > kEditorMaxBytes) {
        // The cell holds at most 3000 bytes: what goes beyond is not taken.
        qsizetype lo = 0, hi = text.size();
        while (lo < hi) {
            const qsizetype mid = (lo + hi + 1) / 2;
            if (CellTextBytes(text.left(mid)) <= kEditorMaxBytes)
                lo = mid;
            else
                hi = mid - 1;
        }
        // Blocking signals stops setPlainText from re-entering this method.
        const QSignalBlocker block(m_editWindow);
        m_editWindow->setPlainText(text.left(lo));
        m_editWindow->moveCursor(QTextCursor::End);
    }
    takeEditorText();
}

void TReportControl::takeEditorText() {
    if (!m_editWindow || !m_editCell)
        return;
    // The edit control ends its lines with CR LF, as the cells keep them.
    QString text = m_editWindow->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // An unchanged text leaves the table, the damage and tableChanged alone.
    if (text == m_editCell->CellText())
        return;
    m_editor.SetCellText(m_editCell, text);
    RepaintChanges();
    placeEditor();
    emit tableChanged();
}

void TReportControl::CloseEditor() {
    if (!m_editWindow)
        return;
    // The text is committed before the editor goes, unlike CancelEditor and dropEditor.
    takeEditorText();
    dropEditor();
}

void TReportControl::dropEditor() {
    if (!m_editWindow)
        return;
    QTextEdit* w = m_editWindow;
    // Repainted while m_editWindow is still set, because editorFrame reads its geometry.
    update(editorFrame());
    w->removeEventFilter(this);
    m_editWindow = nullptr;
    m_editCell = nullptr;
    m_editOriginal.clear();
    w->hide();
    // Deferred deletion, because this can run inside the editor's own key event, as with Esc
    // through eventFilter.
    w->deleteLater();
    // Focus returns to the control once the editor is gone.
    setFocus();
}

}  // namespace report
