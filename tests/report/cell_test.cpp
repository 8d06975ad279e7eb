// The cell and line model: defaults, setter rules, heights, merges, copies.
#include "report/reportline.h"
#include "report/reporttable.h"
#include "templatefile_testutil.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

using namespace report;

namespace {

// ScopedTextMeasurer installs the fixed measurer for each test, so the heights below are fixed
// numbers. They show one text line as 16 pixels and 11 characters in 90 pixels. The measurer is
// declared first so that it outlives the scope object that points to it.
class ReportCellTest : public ::testing::Test {
protected:
    reporttest::FixedMeasurer measurer;
    ScopedTextMeasurer scoped{&measurer};
};

// A control stand-in that packs lines from its left margin.
struct Margin : ReportLineOwner {
    std::int32_t left = 77;
    // CalcLineHeight packs the line's cells from this value once the line has this owner, as
    // CreateCellsAndPackingFromTheMargin expects.
    std::int32_t LeftMarginPx() const override { return left; }
};

// Lines of `widths` cells laid out like a table, top margin 38.
void makeTable(TReportTable& t, int lines, int cells, int width = 100) {
    // This is why the cell rectangles in RectanglesFollowVerticalAlignment start at y = 38.
    t.Header.TopMarginPx = 38;
    for (int l = 0; l < lines; ++l)
        t.AddLine()->CreateCells(77, cells, cells * width);
    t.Layout();
}

}  // namespace

TEST_F(ReportCellTest, NewCellHasTheModelDefaults) {
    TReportCell c;
    const CellRecord& r = c.Record();
    EXPECT_EQ(r.Inset, 5);
    EXPECT_EQ(r.CellIndex, -1);
    EXPECT_EQ(r.CellLeft, 0);
    EXPECT_EQ(r.CellWidth, 0);
    EXPECT_TRUE(r.LeftBorder && r.TopBorder && r.RightBorder && r.BottomBorder);
    EXPECT_EQ(r.LeftBorderWidth + r.TopBorderWidth + r.RightBorderWidth + r.BottomBorderWidth, 4);
    EXPECT_EQ(r.TextColor, 0);
    EXPECT_EQ(r.BackColor, 0xFFFFFF);
    EXPECT_EQ(r.HorzAlign, 0);
    // 1 centres the text vertically: in RectanglesFollowVerticalAlignment it moves the text down
    // by half the spare height.
    EXPECT_EQ(r.VertAlign, 1);
    EXPECT_FALSE(r.ReadOnly);
    EXPECT_FALSE(c.HasPicture());
    EXPECT_TRUE(c.Picture().isNull());
    EXPECT_EQ(c.OwnerLine(), nullptr);
    EXPECT_EQ(c.OwnerCell(), nullptr);
    EXPECT_EQ(c.SlaveCount(), 0);
    EXPECT_EQ(c.GetLogFont().ToBytes(), reporttest::defaultFontBytes());
    EXPECT_EQ(c.GetLogFont().FaceName(), QStringLiteral("Tahoma"));
}

TEST_F(ReportCellTest, HeightFollowsTextBreaksAndBorders) {
    TReportTable t;
    makeTable(t, 1, 1, 100);   // text width 90: 11 characters a line
    TReportCell* c = t.CellAt(0, 0);
    // 16 is one text line, 2 is fixed, and the last two terms are the 1-pixel top and bottom
    // borders. The later check with borders 3 and 4 changes only those two terms.
    EXPECT_EQ(c->RequiredHeight(), 16 + 2 + 1 + 1) << "an empty cell is one line of 汉";
    c->SetCellText(QStringLiteral("ab"));
    const int twoLetters = c->RequiredHeight();
    c->SetCellText(QStringLiteral("ab\r\n"));
    EXPECT_EQ(c->RequiredHeight(), twoLetters + 16) << "a trailing line break is one more line";
    // 23 characters at 11 a line need 3 lines: 3 × 16 + 2 + 1 + 1 = 52.
    c->SetCellText(QString(23, QLatin1Char('x')));
    EXPECT_EQ(c->RequiredHeight(), 3 * 16 + 4);
    c->SetTopBorderWidth(3);
    c->SetBottomBorderWidth(4);
    EXPECT_EQ(c->RequiredHeight(), 3 * 16 + 2 + 3 + 4);
}

TEST_F(ReportCellTest, WidthIsAtLeastTenAndNarrowCellsAreNotMeasured) {
    for (int w : {5, 10, -3}) {
        TReportLine line;
        TReportCell* c = line.AddCell();
        c->SetCellWidth(200);
        c->SetCellText(QString(100, QLatin1Char('x')));
        c->SetCellWidth(w);
        // Any width under 10, negative ones included, is raised to 10.
        EXPECT_EQ(c->CellWidth(), 10) << w;
        // A cell 10 wide is not measured. A hundred characters still give the empty-cell height:
        // 18 plus the two 1-pixel borders.
        EXPECT_EQ(c->RequiredHeight(), 1 + 18 + 1) << w;
    }
}

TEST_F(ReportCellTest, LineHeightIsTheTallerOfDraggedAndNeeded) {
    TReportLine line;
    TReportCell* c = line.AddCell();
    c->SetCellWidth(100);
    c->SetRequiredHeight(22);
    c->SetFixedHeight(40);
    line.CalcLineHeight();
    // The fixed height of 40 wins over the required 22.
    EXPECT_EQ(line.LineHeight(), 40);
    TReportCell loose;
    loose.SetFixedHeight(40);
    EXPECT_EQ(loose.HeightNeeded(), 0) << "a cell without a line asks nothing";

    // A dragged height above the need wins (60 over 30); below the need, the need wins (30 over
    // 10).
    struct Case { int drag, needed, height; } cases[] = {{60, 30, 60}, {10, 30, 30}};
    for (const Case& k : cases) {
        c->SetFixedHeight(0);
        c->SetRequiredHeight(k.needed);
        line.SetDragHeight(k.drag);
        line.CalcLineHeight();
        EXPECT_EQ(line.LineHeight(), k.height);
    }
}

TEST_F(ReportCellTest, CreateCellsAndPackingFromTheMargin) {
    TReportLine line;
    // 100 shared by three cells gives 33 each by integer division, and the leftover pixel goes to
    // no cell.
    line.CreateCells(50, 3, 100);
    ASSERT_EQ(line.CellCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(line.Cell(i)->CellWidth(), 33);
        EXPECT_EQ(line.Cell(i)->CellLeft(), 50 + 33 * i);
        EXPECT_EQ(line.Cell(i)->CellIndex(), i);
    }
    line.CreateCells(0, 0, 100);
    EXPECT_EQ(line.CellCount(), 3) << "no cells and no division for n = 0";

    Margin margin;
    line.SetOwnerControl(&margin);
    line.Cell(0)->SetCellWidth(60);
    // Packing starts at the owner's margin of 77: cell 1 at 77 + 60 = 137 and cell 2 at 137 + 33 =
    // 170.
    line.CalcLineHeight();
    EXPECT_EQ(line.Cell(0)->CellLeft(), 77);
    EXPECT_EQ(line.Cell(1)->CellLeft(), 137);
    EXPECT_EQ(line.Cell(2)->CellLeft(), 170);
    TRect r = line.CalcLineRect();
    EXPECT_EQ(r.left, 77);
    EXPECT_EQ(r.right, 77 + 60 + 33 + 33);
}

TEST_F(ReportCellTest, RectanglesFollowVerticalAlignment) {
    TReportTable t;
    makeTable(t, 1, 1, 100);
    TReportLine* line = t.Line(0);
    TReportCell* c = line->Cell(0);
    line->SetDragHeight(41);   // R = 20, H = 41
    struct Case { int align, top, bottom; } cases[] = {
        {0, 38 + 2, 38 + 18}, {1, 38 + 2 + 11, 38 + 18 + 11}, {2, 38 + 2 + 21, 38 + 18 + 21}, {7, 40, 56}};
    for (const Case& k : cases) {
        c->SetVertAlign(k.align);
        t.Layout();
        // The cell is 100 wide from 77 and takes the dragged height of 41 from y = 38.
        EXPECT_EQ(c->CellRect(), (TRect{77, 38, 177, 79}));
        // The text is inset 6 on each side: 83 = 77 + 6 and 171 = 177 − 6.
        EXPECT_EQ(c->TextRect().left, 83);
        EXPECT_EQ(c->TextRect().right, 171);
        EXPECT_EQ(c->TextRect().top, k.top) << k.align;
        EXPECT_EQ(c->TextRect().bottom, k.bottom) << k.align;
    }
}

TEST_F(ReportCellTest, MergingAnOwnerHandsOverItsSlavesAndText) {
    TReportTable t;
    makeTable(t, 4, 1);
    TReportCell* a = t.CellAt(0, 0);
    TReportCell* b = t.CellAt(1, 0);
    TReportCell* c = t.CellAt(2, 0);
    TReportCell* d = t.CellAt(3, 0);
    a->SetCellText("A");
    b->SetCellText("B");
    c->SetCellText("C");
    d->SetCellText("D");
    c->AddSlave(d);
    EXPECT_EQ(c->CellText(), QStringLiteral("CD"));
    // Taking a slave appends its text to the owner's text and hands over the slaves it owned, so
    // c's slave d moves to a and c ends up owning nothing.
    a->AddSlave(b);
    a->AddSlave(c);
    EXPECT_EQ(a->CellText(), QStringLiteral("ABCD"));
    EXPECT_EQ(a->Slaves(), (QList<TReportCell*>{b, c, d}));
    for (TReportCell* s : {b, c, d}) {
        EXPECT_EQ(s->OwnerCell(), a);
        EXPECT_EQ(s->SlaveCount(), 0);
        EXPECT_TRUE(s->CellText().isEmpty());
    }
    a->AddSlave(b);
    EXPECT_EQ(a->SlaveCount(), 3) << "a slave is listed once";

    // Releasing clears the links on both sides, including that of d, which was handed over.
    a->ReleaseSlaves();
    EXPECT_EQ(a->SlaveCount(), 0);
    EXPECT_EQ(d->OwnerCell(), nullptr);
}

TEST_F(ReportCellTest, MergedTextMakesOnlyTheLowestLineTaller) {
    TReportTable t;
    makeTable(t, 3, 2, 50);   // owner text width 40: 5 characters a line
    TReportCell* owner = t.CellAt(0, 0);
    owner->AddSlave(t.CellAt(1, 0));
    owner->AddSlave(t.CellAt(2, 0));
    owner->SetCellText(QString(25, QLatin1Char('x')));   // 5 lines: 80 + 4 = 84
    t.Layout();
    EXPECT_EQ(owner->GroupHeight(), 84);
    // The group needs 84. The first two lines keep their own 20, and the lowest line takes the
    // rest: 84 − 20 − 20 = 44.
    EXPECT_EQ(t.Line(0)->LineHeight(), 20);
    EXPECT_EQ(t.Line(1)->LineHeight(), 20);
    EXPECT_EQ(t.Line(2)->LineHeight(), 84 - 40);
    EXPECT_EQ(owner->CellRect().bottom - owner->CellRect().top, 84);
    EXPECT_EQ(owner->TextRect().right, owner->CellRect().right - 5) << "an owner's text is one pixel wider";
}

TEST_F(ReportCellTest, CopyOfASlaveJoinsItsMerge) {
    TReportTable t;
    makeTable(t, 3, 1);
    TReportCell* owner = t.CellAt(0, 0);
    TReportCell* first = t.CellAt(1, 0);
    TReportCell* second = t.CellAt(2, 0);
    owner->AddSlave(first);
    owner->AddSlave(second);
    owner->SetCellText("T");

    TReportLine appended;
    // false appends the copied cell to the end of the owner's slave list.
    appended.CopyLine(*t.Line(1), false);
    EXPECT_EQ(owner->Slaves().last(), appended.Cell(0));
    EXPECT_EQ(appended.Cell(0)->OwnerCell(), owner);

    TReportLine inserted;
    inserted.CopyLine(*t.Line(2), true);
    // true puts the copy right before the slave it was copied from.
    EXPECT_EQ(owner->Slaves().indexOf(inserted.Cell(0)), owner->Slaves().indexOf(second) - 1);
    // Joining a merge adds no text to the owner.
    EXPECT_EQ(owner->CellText(), QStringLiteral("T"));

    TReportLine ofOwner;
    ofOwner.CopyLine(*t.Line(0), false);
    EXPECT_EQ(ofOwner.Cell(0)->SlaveCount(), 0) << "a copy of an owner is an ordinary cell";
    EXPECT_TRUE(ofOwner.Cell(0)->CellText().isEmpty());
}

TEST_F(ReportCellTest, FreedCellsLeaveNoDanglingMergeLinks) {
    TReportTable t;
    makeTable(t, 3, 1);
    TReportCell* owner = t.CellAt(0, 0);
    owner->AddSlave(t.CellAt(1, 0));
    owner->AddSlave(t.CellAt(2, 0));
    t.TakeLine(2).reset();
    EXPECT_EQ(owner->SlaveCount(), 1);
    TReportCell* slave = t.CellAt(1, 0);
    // Freeing the owner's line unlinks the slave that remains.
    t.TakeLine(0).reset();
    EXPECT_EQ(slave->OwnerCell(), nullptr);
    t.Layout();   // nothing left points at freed cells
}

TEST(ReportCellLayoutTest, QtMeasurerWrapsWordsAndBreaksLongOnes) {
    // This is the real measurer, with no fixed one installed, so the checks use bounds rather than
    // exact pixels.
    LayoutTextMeasurer m;
    const LogFont font = DefaultCellFont();
    const int line = m.LetterHeight(font);
    ASSERT_GT(line, 0);
    EXPECT_EQ(m.TextHeight(QStringLiteral("汉"), font, 200, 0), line);
    EXPECT_EQ(m.TextHeight(QStringLiteral("ab\r\ncd"), font, 200, 0), 2 * line);
    // A line break at the very end adds no line to the measured text.
    EXPECT_EQ(m.TextHeight(QStringLiteral("ab\r\n"), font, 200, 0), line);
    EXPECT_GE(m.TextHeight(QString(60, QLatin1Char('W')), font, 50, 0), 3 * line) << "an over-long word is broken";
    EXPECT_GE(m.TextHeight(QStringLiteral("aaaa bbbb cccc dddd eeee ffff"), font, 60, 1), 2 * line);

    TReportLine cells;
    TReportCell* c = cells.AddCell();
    c->SetCellWidth(100);
    // An empty cell 100 wide is one line plus 4: the fixed 2 and the two 1-pixel borders.
    EXPECT_EQ(c->RequiredHeight(), line + 4);
}
