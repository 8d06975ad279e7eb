// The table and cell commands and the edge drags without a window: the
// geometry a new table, merges, splits, added and deleted lines and cells
// must have, and the areas a change leaves to repaint.
#include "report/tableeditor.h"
#include "templatefile_testutil.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

using namespace report;

namespace {

// A page 794 pixels wide with margins 77 (left) and 38 (right and top);
// every text line measures 16 pixels, so a one-line cell is 20 high.
class TableEditorTest : public reporttest::FixedMeasureTest {
protected:
    // The usable width is 794 − 77 − 38 = 679 pixels, the figure every width below derives from.
    void SetUp() override {
        FixedMeasureTest::SetUp();
        TableHeader& h = table.Header;
        h.PageWidthPx = 794;
        h.PageHeightPx = 1123;
        h.LeftMarginPx = 77;
        h.RightMarginPx = 38;
        h.TopMarginPx = 38;
    }
    TReportCell* at(int line, int cell) const { return table.CellAt(line, cell); }
    // A table of `rows` lines with one cell of `width` pixels.
    void oneColumn(int rows, int width) {
        table.Header.PageWidthPx = 77 + 38 + width;
        ASSERT_TRUE(ed.NewTable(1, rows));
    }
    QList<int> widths(int line) const {
        QList<int> out;
        for (int c = 0; c < table.Line(line)->CellCount(); ++c)
            out << at(line, c)->CellWidth();
        return out;
    }
    // Cells are added in the order given, so the last pair becomes the last selected cell.
    void select(std::initializer_list<std::pair<int, int>> cells) {
        ed.ClearSelection();
        for (auto [l, c] : cells)
            ed.AddToSelection(at(l, c));
    }

    TReportTable table;
    TableEditor ed{table};
};

}  // namespace

// Lines stack 20 pixels apart from the top margin of 38, and each cell starts where the previous
// one ends.
TEST_F(TableEditorTest, NewTableSharesThePageBetweenTheMargins) {
    ASSERT_TRUE(ed.NewTable(6, 10));
    ASSERT_EQ(table.LineCount(), 10);
    for (int l = 0; l < 10; ++l) {
        const TReportLine* line = table.Line(l);
        ASSERT_EQ(line->CellCount(), 6);
        EXPECT_EQ(line->LineIndex(), l);
        EXPECT_EQ(line->LineTop(), 38 + 20 * l);
        for (int c = 0; c < 6; ++c) {
            EXPECT_EQ(at(l, c)->CellWidth(), 113);   // Trunc(679 / 6 + 0.5)
            EXPECT_EQ(at(l, c)->CellLeft(), 77 + 113 * c);
        }
    }
    // A second new table is refused while this one is shown.
    EXPECT_FALSE(ed.NewTable(2, 2));
    EXPECT_EQ(table.LineCount(), 10);
}

// Zero columns still yield one cell spanning all 679 pixels and one 20-pixel line.
TEST_F(TableEditorTest, NewTableWithOneRowOrNoColumnsStillMakesALaidOutLine) {
    ASSERT_TRUE(ed.NewTable(0, 1));
    ASSERT_EQ(table.LineCount(), 1);
    EXPECT_EQ(table.Line(0)->CellCount(), 1);
    EXPECT_EQ(table.Line(0)->LineHeight(), 20);
    EXPECT_EQ(at(0, 0)->CellRect(), (TRect{77, 38, 77 + 679, 58}));
}

TEST_F(TableEditorTest, AddInsertAndDeleteLines) {
    ASSERT_TRUE(ed.NewTable(3, 3));
    select({{0, 0}, {1, 0}});
    EXPECT_FALSE(ed.AddLine());   // two cells selected
    EXPECT_EQ(table.LineCount(), 3);

    select({{1, 1}});
    at(1, 1)->SetCellText(QStringLiteral("x"));
    ASSERT_TRUE(ed.InsertLine());
    ASSERT_EQ(table.LineCount(), 4);
    EXPECT_EQ(at(1, 1)->CellText(), QString());   // the copy has no text
    EXPECT_EQ(at(2, 1)->CellText(), QStringLiteral("x"));
    EXPECT_TRUE(ed.IsSelected(at(2, 1)));        // the selection stays

    ASSERT_TRUE(ed.AddLine());
    ASSERT_EQ(table.LineCount(), 5);
    EXPECT_EQ(table.Line(4)->LineTop(), 38 + 4 * 20);
    EXPECT_EQ(widths(4), widths(3));

    // Deleting every cell of the middle line leaves the others closed up.
    select({{2, 0}, {2, 1}, {2, 2}});
    ASSERT_TRUE(ed.DeleteCell());
    ASSERT_EQ(table.LineCount(), 4);
    for (int l = 0; l < 4; ++l) {
        EXPECT_EQ(table.Line(l)->LineIndex(), l);
        EXPECT_EQ(table.Line(l)->LineTop(), 38 + 20 * l);
    }
    EXPECT_TRUE(ed.Selection().isEmpty());

    select({{0, 0}, {3, 2}});
    ASSERT_TRUE(ed.DeleteLine());
    EXPECT_EQ(table.LineCount(), 2);
    EXPECT_EQ(table.Line(0)->LineTop(), 38);
    EXPECT_EQ(table.Line(1)->LineTop(), 58);
}

// 679 / 3 rounds to 226, and the copied last cell is 50 wide, so the new cell's left edge is 77 +
// 452 + 50 = 579. InsertCell places the new cell at the selected position and pushes the selected
// cell one place right.
TEST_F(TableEditorTest, AddAndInsertCells) {
    ASSERT_TRUE(ed.NewTable(3, 2));
    at(0, 2)->SetCellWidth(50);
    ed.UpdateLines();
    select({{0, 0}});
    ASSERT_TRUE(ed.AddCell());   // a copy of the line's last cell, not the selected one
    EXPECT_EQ(widths(0), (QList<int>{226, 226, 50, 50}));
    EXPECT_EQ(at(0, 3)->CellLeft(), 77 + 226 * 2 + 50);

    select({{1, 1}});
    ASSERT_TRUE(ed.InsertCell());
    EXPECT_EQ(widths(1), (QList<int>{226, 226, 226, 226}));
    EXPECT_EQ(at(1, 3)->CellRect().right, 77 + 4 * 226);   // the line grew to the right
    EXPECT_TRUE(ed.IsSelected(at(1, 2)));

    select({{1, 1}, {1, 2}});
    EXPECT_FALSE(ed.AddCell());
    EXPECT_FALSE(ed.InsertCell());
}

TEST_F(TableEditorTest, MergingATwoByTwoBlockKeepsTheLeftTextsAndLosesTheRightOnes) {
    ASSERT_TRUE(ed.NewTable(3, 3));
    const char* texts[2][2] = {{"a", "b"}, {"c", "d"}};
    for (int l = 0; l < 2; ++l)
        for (int c = 0; c < 2; ++c)
            at(l, c)->SetCellText(QString::fromLatin1(texts[l][c]));
    select({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    ASSERT_TRUE(ed.CombineCells());

    TReportCell* owner = at(0, 0);
    TReportCell* slave = at(1, 0);
    EXPECT_EQ(widths(0), (QList<int>{452, 226}));
    EXPECT_EQ(widths(1), (QList<int>{452, 226}));
    EXPECT_EQ(owner->CellText(), QStringLiteral("ac"));
    EXPECT_EQ(slave->CellText(), QString());
    ASSERT_EQ(owner->Slaves(), QList<TReportCell*>{slave});
    EXPECT_EQ(slave->OwnerCell(), owner);
    EXPECT_EQ(owner->CellRect(), (TRect{77, 38, 77 + 452, 78}));
    EXPECT_EQ(ed.Selection(), QList<TReportCell*>{owner});
    EXPECT_EQ(ed.LastSelectedCell(), owner);

    // A click on the lower half of the area is a click on its owner.
    EXPECT_EQ(ed.CellAtPoint(QPoint(100, 65)), owner);
}

// The three cells do not form a rectangle, so the merge is refused without touching the selection
// or the widths. A single cell cannot be merged either.
TEST_F(TableEditorTest, MergeOfUnequalBoundsChangesNothing) {
    ASSERT_TRUE(ed.NewTable(3, 2));
    select({{0, 0}, {0, 1}, {1, 0}});
    const QList<TReportCell*> before = ed.Selection();
    EXPECT_FALSE(ed.CombineCells());
    EXPECT_EQ(ed.Selection(), before);
    EXPECT_EQ(widths(0), (QList<int>{226, 226, 226}));
    EXPECT_EQ(widths(1), (QList<int>{226, 226, 226}));
    select({{0, 0}});
    EXPECT_FALSE(ed.CombineCells());
}

TEST_F(TableEditorTest, SplitUndoesOnlyTheMergeAcrossLines) {
    ASSERT_TRUE(ed.NewTable(3, 2));
    select({{0, 0}, {0, 1}});
    ASSERT_TRUE(ed.CombineCells());
    EXPECT_FALSE(ed.SplitCell());   // one line: nothing to split
    EXPECT_EQ(widths(0), (QList<int>{452, 226}));

    at(0, 0)->SetCellText(QStringLiteral("top"));
    select({{0, 0}, {1, 0}, {1, 1}});
    ASSERT_TRUE(ed.CombineCells());
    ASSERT_TRUE(ed.SplitCell());
    EXPECT_FALSE(at(0, 0)->IsOwner());
    EXPECT_FALSE(at(1, 0)->IsSlave());
    EXPECT_EQ(at(0, 0)->CellText(), QStringLiteral("top"));
    EXPECT_EQ(widths(1), (QList<int>{452, 226}));
}

// 100 / 3 gives 33 per column, and the leftover pixel goes to the second column. The right edge
// stays at 177.
TEST_F(TableEditorTest, VSplitSharesTheWidthAndGivesTheRestToTheSecondColumn) {
    oneColumn(1, 100);
    select({{0, 0}});
    at(0, 0)->SetCellText(QStringLiteral("keep"));
    ASSERT_TRUE(ed.VSplitCell(3));
    EXPECT_EQ(widths(0), (QList<int>{33, 34, 33}));
    EXPECT_EQ(at(0, 0)->CellText(), QStringLiteral("keep"));
    EXPECT_EQ(at(0, 1)->CellText(), QString());
    EXPECT_EQ(at(0, 2)->CellRect().right, 77 + 100);
}

// Fifty columns of 60 pixels would each be about 1 pixel wide. The split is held to columns about
// 12 wide: 60 / 12 = 5.
TEST_F(TableEditorTest, VSplitKeepsColumnsAboutTwelvePixelsWide) {
    oneColumn(1, 60);
    select({{0, 0}});
    ASSERT_TRUE(ed.VSplitCell(50));
    EXPECT_EQ(widths(0), (QList<int>{12, 12, 12, 12, 12}));
}

TEST_F(TableEditorTest, VSplitOfAMergedAreaGivesMergedColumns) {
    oneColumn(2, 100);
    select({{0, 0}, {1, 0}});
    ASSERT_TRUE(ed.CombineCells());
    ASSERT_TRUE(ed.VSplitCell(2));
    EXPECT_EQ(widths(0), (QList<int>{50, 50}));
    EXPECT_EQ(widths(1), (QList<int>{50, 50}));
    EXPECT_EQ(at(0, 1)->Slaves(), QList<TReportCell*>{at(1, 1)});
    EXPECT_EQ(at(0, 0)->Slaves(), QList<TReportCell*>{at(1, 0)});
}

// Inserting a line inside the area adds one more slave, placed first. Appending with nothing
// selected copies the last line, which holds a slave, so the area grows again to 4 slaves. Its
// bottom follows the last line.
TEST_F(TableEditorTest, LinesAddedInOrBelowAMergedAreaMakeItTaller) {
    ASSERT_TRUE(ed.NewTable(2, 3));
    select({{0, 0}, {1, 0}, {2, 0}});
    ASSERT_TRUE(ed.CombineCells());
    TReportCell* owner = at(0, 0);
    select({{1, 1}});
    ASSERT_TRUE(ed.InsertLine());
    EXPECT_EQ(owner->SlaveCount(), 3);
    EXPECT_EQ(owner->Slaves().first(), at(1, 0));   // the copy stands before its source
    EXPECT_EQ(owner->CellRect().bottom, table.Line(3)->LineRect().bottom);

    ed.ClearSelection();
    ASSERT_TRUE(ed.AddLine());   // the last line holds a slave
    EXPECT_EQ(owner->SlaveCount(), 4);
    EXPECT_EQ(owner->CellRect().bottom, table.Line(4)->LineRect().bottom);
}

TEST_F(TableEditorTest, AddCellAfterASlaveMakesAnOrdinaryCell) {
    ASSERT_TRUE(ed.NewTable(2, 2));
    select({{0, 1}, {1, 1}});
    ASSERT_TRUE(ed.CombineCells());
    select({{1, 0}});
    ASSERT_TRUE(ed.AddCell());
    EXPECT_EQ(at(0, 1)->SlaveCount(), 1);
    EXPECT_FALSE(at(1, 2)->IsSlave());
    EXPECT_EQ(at(0, 1)->CellRect().bottom, table.Line(1)->LineRect().bottom);
}

// The merge had moved "a" and "b" into the owner. Removing the owner's line therefore leaves the
// former slaves ordinary and empty, and clears the last selected cell.
TEST_F(TableEditorTest, DeletingAnOwnersLineLeavesItsSlavesAsEmptyCells) {
    ASSERT_TRUE(ed.NewTable(2, 3));
    at(0, 0)->SetCellText(QStringLiteral("a"));
    at(1, 0)->SetCellText(QStringLiteral("b"));
    select({{0, 0}, {1, 0}, {2, 0}});
    ASSERT_TRUE(ed.CombineCells());
    select({{0, 0}});
    ASSERT_TRUE(ed.DeleteLine());
    ASSERT_EQ(table.LineCount(), 2);
    for (int l = 0; l < 2; ++l) {
        EXPECT_FALSE(at(l, 0)->IsSlave());
        EXPECT_EQ(at(l, 0)->CellText(), QString());
    }
    EXPECT_EQ(ed.LastSelectedCell(), nullptr);   // its cell is gone
}

// Deleting the owner takes its slave too. Each line's remaining cell moves left to start at the
// margin.
TEST_F(TableEditorTest, DeletingAnOwnerDeletesItsWholeArea) {
    ASSERT_TRUE(ed.NewTable(2, 2));
    select({{0, 0}, {1, 0}});
    ASSERT_TRUE(ed.CombineCells());
    ASSERT_TRUE(ed.DeleteCell());
    ASSERT_EQ(table.LineCount(), 2);
    EXPECT_EQ(table.Line(0)->CellCount(), 1);
    EXPECT_EQ(table.Line(1)->CellCount(), 1);
    EXPECT_EQ(at(0, 0)->CellLeft(), 77);   // closed up from the margin
    EXPECT_EQ(ed.LastSelectedCell(), nullptr);
}

// Every setting is applied to each selected cell only. Cell (0,1) keeps its empty text and its
// left border.
TEST_F(TableEditorTest, CellCommandsChangeEverySelectedCell) {
    ASSERT_TRUE(ed.NewTable(3, 2));
    select({{0, 0}, {1, 2}});
    CellBorders b;
    b.left = false;
    b.bottomWidth = 2;
    ASSERT_TRUE(ed.SetSelectedBorders(b));
    ASSERT_TRUE(ed.SetSelectedColors(0x0000FF, 0xC0C0C0));
    ASSERT_TRUE(ed.SetSelectedAlign(2, 0));
    ASSERT_TRUE(ed.SetSelectedDiagonals(0x101));
    ASSERT_TRUE(ed.SetSelectedReadOnly(true));
    ASSERT_TRUE(ed.SetSelectedFormat(QStringLiteral("0.00")));
    ASSERT_TRUE(ed.SetSelectedText(QStringLiteral("`SumAll()")));
    for (const TReportCell* c : {at(0, 0), at(1, 2)}) {
        EXPECT_FALSE(c->LeftBorder());
        EXPECT_EQ(c->BottomBorderWidth(), 2);
        EXPECT_EQ(c->TextColor(), 0x0000FF);
        EXPECT_EQ(c->BackColor(), 0xC0C0C0);
        EXPECT_EQ(c->HorzAlign(), 2);
        EXPECT_EQ(c->VertAlign(), 0);
        EXPECT_EQ(c->Diagonals(), 0x101);
        EXPECT_TRUE(c->ReadOnly());
        EXPECT_EQ(c->DisplayFormat(), QStringLiteral("0.00"));
        EXPECT_EQ(c->CellText(), QStringLiteral("`SumAll()"));
    }
    EXPECT_EQ(at(0, 1)->CellText(), QString());
    EXPECT_TRUE(at(0, 1)->LeftBorder());
    // The thicker bottom border makes the line one pixel higher.
    EXPECT_EQ(table.Line(1)->LineHeight(), 21);
}

// A failed load reports an error and keeps whatever picture the cell had, none at first and the
// red one later. Clearing the picture leaves a null image.
TEST_F(TableEditorTest, PictureFromAFileAndAFileThatIsNoPicture) {
    ASSERT_TRUE(ed.NewTable(1, 1));
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("p.bmp"));
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(good));
    const QString bad = dir.filePath(QStringLiteral("bad.jpg"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();

    QString error;
    EXPECT_FALSE(ed.LoadCellPicture(at(0, 0), bad, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(at(0, 0)->HasPicture());
    ASSERT_TRUE(ed.LoadCellPicture(at(0, 0), good, &error));
    EXPECT_TRUE(at(0, 0)->HasPicture());
    EXPECT_EQ(at(0, 0)->Picture().size(), QSize(8, 6));
    EXPECT_EQ(at(0, 0)->Picture().pixelColor(3, 3), QColor(Qt::red));
    EXPECT_FALSE(ed.LoadCellPicture(at(0, 0), bad, &error));
    EXPECT_TRUE(at(0, 0)->HasPicture());   // the old picture stays
    ASSERT_TRUE(ed.ClearCellPicture(at(0, 0)));
    EXPECT_FALSE(at(0, 0)->HasPicture());
    EXPECT_TRUE(at(0, 0)->Picture().isNull());
}

// Starting in the slave's half selects the owner, never the slave, and the sweep to x 320 reaches
// cell (1,1).
TEST_F(TableEditorTest, SelectionByRectangleSelectsOwnersNeverSlaves) {
    ASSERT_TRUE(ed.NewTable(3, 3));
    select({{0, 0}, {1, 0}});
    ASSERT_TRUE(ed.CombineCells());
    ed.ClearSelection();
    // From the middle of line 1 (the slave's half) into the next cell.
    ed.SelectInRect(QPoint(100, 65), QPoint(320, 65), false);
    EXPECT_EQ(ed.Selection(), (QList<TReportCell*>{at(0, 0), at(1, 1)}));

    // Without Shift the cells outside a smaller rectangle drop out; with
    // Shift they stay.
    ed.SelectInRect(QPoint(320, 65), QPoint(330, 70), false);
    EXPECT_EQ(ed.Selection(), QList<TReportCell*>{at(1, 1)});
    ed.SelectInRect(QPoint(100, 85), QPoint(100, 85), true);
    EXPECT_EQ(ed.Selection(), (QList<TReportCell*>{at(1, 1), at(2, 0)}));
    EXPECT_EQ(ed.LastSelectedCell(), at(2, 0));
}

// A point counts as on an edge within 3 pixels. y 56 is 2 from the line edge at 58 and y 54 is 4
// from it; x 301 is 2 from the cell edge at 303 and x 299 is 4 from it. x 10 lies left of the
// margin and hits no cell.
TEST_F(TableEditorTest, EdgesAreWithinThreePixels) {
    ASSERT_TRUE(ed.NewTable(3, 3));
    // Line 0 ends at y 58; the first cell at x 303.
    EXPECT_TRUE(ed.IsOnEdge(QPoint(150, 56)));
    EXPECT_FALSE(ed.IsOnEdge(QPoint(150, 54)));
    EXPECT_TRUE(ed.IsOnEdge(QPoint(301, 45)));
    EXPECT_FALSE(ed.IsOnEdge(QPoint(299, 45)));
    EXPECT_EQ(ed.CellAtPoint(QPoint(10, 45)), nullptr);
}

// The bounds keep 10 pixels on each side of the edge, from 87 to 519, so a drop at 1000 lands at
// 519, giving 442 and 10. For a line's last cell the upper bound is the page width minus 10, and a
// drop at 777 makes it 777 − 529 = 248 wide.
TEST_F(TableEditorTest, ColumnDragMovesTheEdgeInEveryLineWithinItsBounds) {
    ASSERT_TRUE(ed.NewTable(3, 3));
    const QSize client(794, 1123);
    EdgeDrag d = ed.BeginEdgeDrag(QPoint(302, 45), client);
    ASSERT_EQ(d.mode, EdgeDrag::ColumnEdge);
    EXPECT_EQ(d.affected.size(), 3);
    EXPECT_EQ(d.lower, 77 + 10);
    EXPECT_EQ(d.upper, 77 + 452 - 10);
    ASSERT_TRUE(ed.FinishEdgeDrag(d, 1000));   // held to the neighbour's right - 10
    for (int l = 0; l < 3; ++l) {
        EXPECT_EQ(widths(l), (QList<int>{442, 10, 226}));
        EXPECT_EQ(table.Line(l)->LineRect().right, 77 + 678);   // the line keeps its width
    }

    // With the cell of one line selected, only that line's edge moves; the
    // last cell of a line makes the line wider.
    select({{1, 2}});
    d = ed.BeginEdgeDrag(QPoint(77 + 677, 65), client);
    ASSERT_EQ(d.affected, QList<TReportCell*>{at(1, 2)});
    EXPECT_EQ(d.upper, 794 - 10);
    ASSERT_TRUE(ed.FinishEdgeDrag(d, 77 + 700));
    EXPECT_EQ(widths(1), (QList<int>{442, 10, 248}));
    EXPECT_EQ(widths(0), (QList<int>{442, 10, 226}));
}

TEST_F(TableEditorTest, ColumnDragBesideADeeperMergedAreaIsRefused) {
    ASSERT_TRUE(ed.NewTable(3, 3));
    select({{0, 1}, {1, 1}});
    ASSERT_TRUE(ed.CombineCells());
    ed.ClearSelection();
    select({{0, 0}});
    const EdgeDrag d = ed.BeginEdgeDrag(QPoint(302, 45), QSize(794, 1123));
    ASSERT_EQ(d.affected, QList<TReportCell*>{at(0, 0)});
    EXPECT_FALSE(ed.FinishEdgeDrag(d, 250));
    EXPECT_EQ(widths(0), (QList<int>{226, 226, 226}));
}

TEST_F(TableEditorTest, LineDragSetsAFloorForTheHeight) {
    ASSERT_TRUE(ed.NewTable(2, 2));
    EdgeDrag d = ed.BeginEdgeDrag(QPoint(150, 57), QSize(794, 1123));
    ASSERT_EQ(d.mode, EdgeDrag::LineEdge);
    EXPECT_EQ(d.lower, 38 + 5);
    ASSERT_TRUE(ed.FinishEdgeDrag(d, 38 + 60));
    EXPECT_EQ(table.Line(0)->LineHeight(), 60);
    EXPECT_EQ(table.Line(1)->LineTop(), 98);
    d = ed.BeginEdgeDrag(QPoint(150, 97), QSize(794, 1123));
    ASSERT_TRUE(ed.FinishEdgeDrag(d, 0));   // held to top + 5: the text's own height wins
    EXPECT_EQ(table.Line(0)->LineHeight(), 20);
}

TEST_F(TableEditorTest, AMergeRepaintsOnlyItsOwnLines) {
    ASSERT_TRUE(ed.NewTable(20, 100));
    ed.TakeDamage();
    select({{10, 4}, {10, 5}, {11, 4}, {11, 5}});
    ed.TakeDamage();
    ASSERT_TRUE(ed.CombineCells());
    const QList<QRect> damage = ed.TakeDamage();
    ASSERT_FALSE(damage.isEmpty());
    QRect all;
    for (const QRect& r : damage)
        all |= r;
    const TRect top = table.Line(10)->LineRect(), bottom = table.Line(11)->LineRect();
    EXPECT_GE(all.top(), top.top - 1);
    EXPECT_LE(all.bottom(), bottom.bottom + 1);
    EXPECT_LT(all.width(), 3 * at(10, 4)->CellWidth());
}
