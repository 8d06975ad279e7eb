// The report control's mouse in editing mode, driven by mouse events on the
// offscreen platform: selection by click, Shift and drag, the return to zoom
// 100, edge drags, the in-place editor and the context menu's selection.
#include "report/reportcontrol.h"
#include "templatefile_testutil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTextEdit>

using namespace report;

namespace {

// Fixture with the control in editing mode at zoom 100, holding a new table. The indices used
// below show four lines of three cells each.
class ReportControlMouse : public reporttest::FixedMeasureTest {
protected:
    void SetUp() override {
        FixedMeasureTest::SetUp();
        control.SetCreportEdit(true);
        control.SetScale(100);
        ASSERT_TRUE(control.Editor().NewTable(3, 4));
        control.RepaintChanges();
    }
    TReportCell* at(int line, int cell) const { return control.Table().CellAt(line, cell); }
    // The middle of a cell, in the control's pixels at zoom 100.
    static QPoint mid(const TReportCell* c) {
        const TRect& r = c->CellRect();
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The global position is taken from the control, so the event's two positions agree.
        QMouseEvent e(type, QPointF(pos), control.mapToGlobal(QPointF(pos)), button, buttons, mods);
        QApplication::sendEvent(&control, &e);
    }
    void press(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
    }
    void moveTo(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // A move carries LeftButton in its buttons, so a move between press and release counts as
        // a drag.
        send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, mods);
    }
    void release(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
    }
    void click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        press(p, mods);
        release(p, mods);
    }
    // This sends the sequence Qt delivers for a double-click: press, release, double-click,
    // release.
    void doubleClick(QPoint p) {
        click(p);
        send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        release(p);
    }
    QList<TReportCell*> selection() const { return control.Editor().Selection(); }

    TReportControl control;
};

}  // namespace

TEST_F(ReportControlMouse, ClickShiftAndDragSelect) {
    click(mid(at(0, 0)));
    EXPECT_EQ(selection(), QList<TReportCell*>{at(0, 0)});
    click(mid(at(1, 1)));
    EXPECT_EQ(selection(), QList<TReportCell*>{at(1, 1)});
    // Shift adds only the clicked cell, not the block between (1,1) and (2,2).
    click(mid(at(2, 2)), Qt::ShiftModifier);
    EXPECT_EQ(selection(), (QList<TReportCell*>{at(1, 1), at(2, 2)}));
    // Shift with Ctrl is not Shift alone: the selection starts again.
    click(mid(at(3, 0)), Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(selection(), QList<TReportCell*>{at(3, 0)});

    QSignalSpy finished(&control, &TReportControl::selectionFinished);
    press(mid(at(0, 0)));
    moveTo(mid(at(1, 1)));
    release(mid(at(1, 1)));
    // A drag from (0,0) to (1,1) selects the rectangle in line order. selectionFinished is sent
    // once, at release, and LastSelectedCell is the cell under the release.
    EXPECT_EQ(selection(), (QList<TReportCell*>{at(0, 0), at(0, 1), at(1, 0), at(1, 1)}));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(control.Editor().LastSelectedCell(), at(1, 1));

    // A press outside every cell clears the selection.
    click(QPoint(5, 5));   // outside every cell
    EXPECT_TRUE(selection().isEmpty());
}

TEST_F(ReportControlMouse, DraggingOverAMergedAreaSelectsItsOwner) {
    control.Editor().AddToSelection(at(0, 0));
    control.Editor().AddToSelection(at(1, 0));
    ASSERT_TRUE(control.Editor().CombineCells());
    control.Editor().ClearSelection();
    press(mid(at(2, 1)));
    // (0,0) and (1,0) were merged, so this point falls on the slave. The selection starts with the
    // drag's first cell and never holds a slave; the owner stands in its place.
    moveTo(mid(at(1, 0)));   // the slave's half of the area
    release(mid(at(1, 0)));
    EXPECT_EQ(selection(), (QList<TReportCell*>{at(2, 1), at(0, 0), at(1, 1), at(2, 0)}));
    for (const TReportCell* c : selection())
        EXPECT_FALSE(c->IsSlave());
}

TEST_F(ReportControlMouse, APressAtAnotherZoomOnlyReturnsTo100) {
    control.SetScale(80);
    const QPoint p = mid(at(1, 1));
    // The cell's midpoint is scaled by 80/100 to hit the same cell in the zoomed image. That press
    // only brings the zoom back to 100 and selects nothing; the next press at the unscaled point
    // selects.
    click(QPoint(p.x() * 80 / 100, p.y() * 80 / 100));
    EXPECT_EQ(control.Zoom(), 100);
    EXPECT_TRUE(selection().isEmpty());
    click(p);
    EXPECT_EQ(selection(), QList<TReportCell*>{at(1, 1)});
}

TEST_F(ReportControlMouse, DraggingEdgesResizesLinesAndColumns) {
    QSignalSpy changed(&control, &TReportControl::tableChanged);
    const TRect r = at(0, 0)->CellRect();
    // 2 pixels above the bottom edge: a line drag, not a selection.
    press(QPoint(r.left + 20, r.bottom - 2));
    EXPECT_TRUE(selection().isEmpty());
    moveTo(QPoint(r.left + 20, r.top + 50));
    release(QPoint(r.left + 20, r.top + 50));
    EXPECT_EQ(control.Table().Line(0)->LineHeight(), 50);
    EXPECT_EQ(control.Table().Line(1)->LineTop(), r.top + 50);

    // 4 pixels away: a selection.
    click(QPoint(r.left + 20, r.top + 50 - 4));
    EXPECT_EQ(selection(), QList<TReportCell*>{at(0, 0)});

    control.Editor().ClearSelection();
    const std::int32_t w0 = at(2, 0)->CellWidth(), w1 = at(2, 1)->CellWidth();
    const TRect c = at(2, 0)->CellRect();
    // Pressing 1 pixel inside the right edge and dragging 30 pixels right widens column 0 by 30 in
    // all four lines and narrows column 1 by 30, so the row width stays the same.
    press(QPoint(c.right - 1, c.top + 5));
    moveTo(QPoint(c.right + 30, c.top + 5));
    release(QPoint(c.right + 30, c.top + 5));
    for (int l = 0; l < 4; ++l) {
        EXPECT_EQ(at(l, 0)->CellWidth(), w0 + 30);
        EXPECT_EQ(at(l, 1)->CellWidth(), w1 - 30);
    }
    // Each of the two resizes sends tableChanged once.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ReportControlMouse, CursorFollowsTheEdges) {
    const TRect r = at(1, 1)->CellRect();
    // These are plain moves with no button held: the cursor shape tracks a vertical edge, a
    // horizontal edge, a cell's inside and the area outside the cells.
    send(QEvent::MouseMove, QPoint(r.right - 1, r.top + 5), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(control.cursor().shape(), Qt::SizeHorCursor);
    send(QEvent::MouseMove, QPoint(r.left + 20, r.bottom - 1), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(control.cursor().shape(), Qt::SizeVerCursor);
    send(QEvent::MouseMove, mid(at(1, 1)), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(control.cursor().shape(), Qt::IBeamCursor);
    send(QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(control.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ReportControlMouse, TypingInPlaceGrowsTheLineAndTheEditorFollows) {
    TReportCell* cell = at(3, 0);   // the bottom line
    // A double-click opens the editor over the cell's TextRect and clears the selection.
    doubleClick(mid(cell));
    QTextEdit* editor = control.EditorWindow();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(control.EditCell(), cell);
    EXPECT_TRUE(selection().isEmpty());
    const TRect& t = cell->TextRect();
    EXPECT_EQ(editor->geometry(), QRect(t.left, t.top, t.right - t.left, t.bottom - t.top));

    QSignalSpy changed(&control, &TReportControl::tableChanged);
    const std::int32_t before = control.Table().Line(3)->LineHeight();
    editor->setPlainText(QStringLiteral("第一行\n第二行\n第三行"));
    // Line breaks typed as \n are stored in the cell as \r\n.
    EXPECT_EQ(cell->CellText(), QStringLiteral("第一行\r\n第二行\r\n第三行"));
    EXPECT_EQ(control.Table().Line(3)->LineHeight(), before + 32);
    const TRect& grown = cell->TextRect();
    EXPECT_EQ(editor->geometry(), QRect(grown.left, grown.top, grown.right - grown.left, grown.bottom - grown.top));
    EXPECT_GE(changed.count(), 1);

    // The next press closes the editor; the text stays in the cell.
    click(mid(at(0, 0)));
    EXPECT_EQ(control.EditorWindow(), nullptr);
    EXPECT_EQ(control.EditCell(), nullptr);
    EXPECT_EQ(cell->CellText(), QStringLiteral("第一行\r\n第二行\r\n第三行"));
}

TEST_F(ReportControlMouse, TheEditorTakesAtMost3000Bytes) {
    doubleClick(mid(at(0, 0)));
    ASSERT_NE(control.EditorWindow(), nullptr);
    // A U+6C49 character counts as 2 bytes. So 1500 of them fill the 3000-byte limit exactly, 1499
    // of them plus two ASCII letters make 2998 + 2 = 3000 and are kept whole, and 1600 of them are
    // cut to 1500.
    control.EditorWindow()->setPlainText(QString(1500, QChar(0x6C49)));   // 3000 bytes
    EXPECT_EQ(at(0, 0)->CellText().size(), 1500);
    control.EditorWindow()->setPlainText(QString(1499, QChar(0x6C49)) + QStringLiteral("ab"));
    EXPECT_EQ(at(0, 0)->CellText(), QString(1499, QChar(0x6C49)) + QStringLiteral("ab"));
    control.EditorWindow()->setPlainText(QString(1600, QChar(0x6C49)));
    EXPECT_EQ(at(0, 0)->CellText(), QString(1500, QChar(0x6C49)));
}

TEST_F(ReportControlMouse, ReadOnlyNarrowOrForbiddenCellsDoNotOpenTheEditor) {
    at(0, 0)->SetReadOnly(true);
    doubleClick(mid(at(0, 0)));
    EXPECT_EQ(control.EditorWindow(), nullptr);

    at(0, 1)->SetCellWidth(10);
    control.UpdateLines();
    // A cell 10 pixels wide is too narrow for the editor, so OpenEditor refuses it.
    EXPECT_FALSE(control.OpenEditor(at(0, 1)));

    // With editing disallowed, no cell opens the editor on a double-click.
    control.SetEditAllowed(false);
    doubleClick(mid(at(1, 1)));
    EXPECT_EQ(control.EditorWindow(), nullptr);
}

TEST_F(ReportControlMouse, DeletingTheEditedCellClosesTheEditor) {
    doubleClick(mid(at(1, 1)));
    ASSERT_NE(control.EditorWindow(), nullptr);
    control.Editor().AddToSelection(at(1, 1));
    // Deleting the cell being edited closes the editor, and EditCell drops its pointer to the
    // removed cell.
    ASSERT_TRUE(control.Editor().DeleteCell());
    EXPECT_EQ(control.EditorWindow(), nullptr);
    EXPECT_EQ(control.EditCell(), nullptr);
}

TEST_F(ReportControlMouse, TheContextMenuSelectsTheCellUnderIt) {
    QSignalSpy wanted(&control, &TReportControl::contextMenuWanted);
    control.Editor().AddToSelection(at(0, 0));
    control.Editor().AddToSelection(at(0, 1));
    QContextMenuEvent inside(QContextMenuEvent::Mouse, mid(at(0, 1)), control.mapToGlobal(mid(at(0, 1))));
    QApplication::sendEvent(&control, &inside);
    // A context menu over a cell that is already selected keeps the whole selection. Over any
    // other cell it selects that cell alone. Both menus send contextMenuWanted.
    EXPECT_EQ(selection().size(), 2);   // already selected: kept
    QContextMenuEvent other(QContextMenuEvent::Mouse, mid(at(2, 2)), control.mapToGlobal(mid(at(2, 2))));
    QApplication::sendEvent(&control, &other);
    EXPECT_EQ(selection(), QList<TReportCell*>{at(2, 2)});
    EXPECT_EQ(wanted.count(), 2);
}
