/*
 * Drives a GridView over a 4×4 grid with editable cells and checks, through real key and mouse
 * events, how editing, validation, sorting, clicks, selection, column widths, painting and a
 * footer behave. Grid coordinates are (column, row). The fixture's rows start at row 1, and each
 * row's first text lands in column 0, so cell(1,1) is "b" and cell(2,2) is "10". Editors are
 * opened with startEdit, a typed key or a double click, and are ended with commitEdit, which
 * stores their text. A last test fills a hundred thousand rows to check sizing, spans, numbering,
 * sums and row removal at that scale.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "platform/gridfooter.h"
#include "platform/gridview.h"

using namespace platform;

namespace {

struct GridViewFixture : ::testing::Test {
    GridView view;
    // The reference is bound only after view is built, because members initialize in declaration
    // order; it refers to the view's own model.
    GridModel& grid = *view.model();
    void SetUp() override {
        grid.setColCount(4);
        grid.setRowCount(4);
        grid.setCaptions({"名称", "数量", "单位"});
        grid.setRows(1, {{"1", "b", "2"}, {"2", "a", "10"}});
        grid.setEditable(true);
        view.resize(600, 300);
        view.show();
        // Clicks and visualRect positions need the window to be really shown; a failed wait ends
        // the test here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // Makes (col,row) current and asks the table to edit its model index; the editor that opens is
    // a child of the viewport, so the first such child is returned, or null if none opened.
    QWidget* startEdit(int col, int row) {
        view.setCurrentCell(col, row);
        view.table()->edit(grid.indexOf(col, row));
        return view.table()->viewport()->findChild<QWidget*>();
    }
};

TEST_F(GridViewFixture, ValidationMayRewriteOrRefuseAnEditedText) {
    QSignalSpy changed(&view, &GridView::cellChanged);
    // The handler gets text and valid by reference: it may clear valid to refuse the edit or
    // rewrite text, so "  x " is stored as "X".
    QObject::connect(&view, &GridView::cellValidate, [](int col, int, QString& text, bool& valid) {
        if (text == "bad")
            valid = false;
        else
            text = text.trimmed().toUpper();
        EXPECT_EQ(col, 1);
    });
    auto* edit = qobject_cast<QLineEdit*>(startEdit(1, 1));
    ASSERT_NE(edit, nullptr);
    edit->setText("  x ");
    view.commitEdit();
    EXPECT_EQ(grid.cell(1, 1), "X");
    ASSERT_EQ(changed.count(), 1);
    // cellChanged carries the row as its second argument, row 1 here.
    EXPECT_EQ(changed[0][1].toInt(), 1);

    edit = qobject_cast<QLineEdit*>(startEdit(1, 2));
    ASSERT_NE(edit, nullptr);
    edit->setText("bad");
    view.commitEdit();
    EXPECT_EQ(grid.cell(1, 2), "a");  // the old text stays
    // A refused edit emits no cellChanged either.
    EXPECT_EQ(changed.count(), 1);

    // An unchanged cell is not validated.
    startEdit(1, 2);
    view.commitEdit();
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(GridViewFixture, EnterInAnEditorStoresTheTextAndReachesTheWindow) {
    QSignalSpy keys(&view, &GridView::keyPressed);
    // Column 3 gets a combo editor with two items; the test then types a text outside them.
    grid.setColEditor(3, {GridEditorKind::Combo, {"米", "盘"}, 0});
    auto* combo = qobject_cast<QComboBox*>(startEdit(3, 2));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isEditable());
    combo->setEditText("卷");  // free typing is allowed
    // Return inside the combo's line edit both stores the typed text and is passed on as
    // keyPressed, with the key as the first argument.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(grid.cell(3, 2), "卷");
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys[0][0].toInt(), int(Qt::Key_Return));

    view.table()->setFocus();
    // With no editor open, Escape on the table is reported too, which makes two.
    QTest::keyClick(view.table(), Qt::Key_Escape);
    EXPECT_EQ(keys.count(), 2);
}

// A narrow column's list drops down wide enough for its longest item, typed
// into or not.
TEST_F(GridViewFixture, CellListIsAsWideAsItsLongestItem) {
    // 30 pixels is far narrower than the longest item, so the list must grow past its column.
    grid.setColWidth(3, 30);
    const QString longest = QStringLiteral("黄绿双色护套线加长型号");
    for (GridEditorKind kind : {GridEditorKind::Combo, GridEditorKind::ComboList}) {
        grid.setColEditor(3, {kind, {"红", longest, "蓝"}, 0});
        auto* combo = qobject_cast<QComboBox*>(startEdit(3, 2));
        ASSERT_NE(combo, nullptr);
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        // The list's inner width must cover the longest item's pixel advance; the editor kind is
        // printed on failure.
        EXPECT_GE(list->viewport()->width(), list->fontMetrics().horizontalAdvance(longest))
            << int(kind);
        combo->hidePopup();
        // Closes this kind's editor before the next pass opens a fresh one.
        view.commitEdit();
    }
}

// The text an open editor shows, whatever its kind.
QString editorText(QWidget* editor) {
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->currentText();
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        return edit->text();
    // A fixed marker, so a missing or unknown editor fails the comparison with a readable value.
    return "<no editor>";
}

// The editor open in `view`; closed ones are gone first.
QWidget* openEditor(GridView& view) {
    // Without this, an editor closed by the previous commit could still sit under the viewport and
    // be found first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return view.table()->viewport()->findChild<QWidget*>();
}

// Where typed keys go once an editor is open.
QWidget* typingTarget(QWidget* editor) {
    // An editable combo takes keys in its own line edit; any other editor takes them itself.
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit())
        return combo->lineEdit();
    return editor;
}

TEST_F(GridViewFixture, TypingIntoACellReplacesItsTextAndF2OrDoubleClickKeepsIt) {
    // Each editor kind is installed on column 3 in turn and run through the same three ways of
    // opening it.
    const struct {
        const char* name;
        GridEditor editor;
    } kinds[] = {
        {"edit", {GridEditorKind::Edit, {}, 0}},
        {"float", {GridEditorKind::Float, {}, 0}},
        {"combo", {GridEditorKind::Combo, {"米", "盘"}, 0}},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        grid.setColEditor(3, kind.editor);

        // A character typed on the cell opens the editor with that character
        // only; the next ones follow it.
        grid.setCell(3, 1, "米");
        view.table()->setFocus();
        view.setCurrentCell(3, 1);
        // The cell already holds text, so "2" alone in the editor shows that the old text was
        // replaced, not added to; the next "0" then makes "20".
        QTest::keyClick(view.table(), '2');
        QWidget* editor = openEditor(view);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editorText(editor), "2");
        QTest::keyClick(typingTarget(editor), '0');
        EXPECT_EQ(editorText(editor), "20");
        view.commitEdit();
        EXPECT_EQ(grid.cell(3, 1), "20");

        // F2 opens the editor on the text as it is.
        grid.setCell(3, 2, "10");
        view.table()->setFocus();
        view.setCurrentCell(3, 2);
        QTest::keyClick(view.table(), Qt::Key_F2);
        editor = openEditor(view);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editorText(editor), "10");
        view.commitEdit();
        EXPECT_EQ(grid.cell(3, 2), "10");

        // So does a double click.
        view.table()->setFocus();
        const QRect cell = view.table()->visualRect(grid.indexOf(3, 2));
        QTest::mouseClick(view.table()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view.table()->viewport(), Qt::LeftButton, {}, cell.center());
        editor = openEditor(view);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editorText(editor), "10");
        view.commitEdit();
        EXPECT_EQ(grid.cell(3, 2), "10");
    }
}

TEST_F(GridViewFixture, CaptionClickSortsWhenAllowedAndDoubleClicksReportGridCells) {
    QSignalSpy captions(&view, &GridView::captionClicked);
    QSignalSpy doubles(&view, &GridView::cellDoubleClicked);
    QHeaderView* header = view.table()->horizontalHeader();
    // Five pixels into header section 2 at mid-height, so each click lands on column 2's caption.
    const QPoint onQty(header->sectionViewportPosition(2) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onQty);
    EXPECT_EQ(grid.cell(1, 1), "b");  // sorting is off
    grid.setSortingEnabled(true);
    // With sorting on, the first click sorts column 2 by number in ascending order: the blank row
    // comes first and "2" precedes "10", which text order would reverse.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onQty);
    EXPECT_EQ(grid.cell(2, 1), "");    // blanks first, then 2 before 10
    EXPECT_EQ(grid.cell(2, 2), "2");
    EXPECT_EQ(grid.cell(2, 3), "10");
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onQty);
    // A second click on the same caption reverses the order, so "10" moves to row 1.
    EXPECT_EQ(grid.cell(2, 1), "10");
    // All three clicks are reported, including the one made while sorting was off.
    EXPECT_EQ(captions.count(), 3);
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    grid.setSortingEnabled(false);
    EXPECT_FALSE(header->isSortIndicatorShown());

    grid.setEditable(false);
    const QRect cell = view.table()->visualRect(grid.indexOf(1, 2));
    QTest::mouseDClick(view.table()->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_GE(doubles.count(), 1);
    // cellDoubleClicked gives the grid column and then the grid row, so the cell at (1,2) reports
    // 1 and 2.
    EXPECT_EQ(doubles.last()[0].toInt(), 1);
    EXPECT_EQ(doubles.last()[1].toInt(), 2);
}

TEST_F(GridViewFixture, CheckBoxAndButtonClicks) {
    grid.addCheckBox(3, 1);
    grid.addButton(2, 2, "点击查看");
    QSignalSpy checks(&view, &GridView::checkBoxClicked);
    QSignalSpy buttons(&view, &GridView::buttonClicked);
    QTest::mouseClick(view.table()->viewport(), Qt::LeftButton, {},
                      view.table()->visualRect(grid.indexOf(3, 1)).center());
    // One click on a checkbox cell ticks it and emits checkBoxClicked once.
    EXPECT_TRUE(grid.isChecked(3, 1));
    ASSERT_EQ(checks.count(), 1);
    QTest::mouseClick(view.table()->viewport(), Qt::LeftButton, {},
                      view.table()->visualRect(grid.indexOf(2, 2)).center());
    ASSERT_EQ(buttons.count(), 1);
    // buttonClicked carries the row second; the button sits in row 2.
    EXPECT_EQ(buttons[0][1].toInt(), 2);
}

TEST_F(GridViewFixture, RowBlocksSelectAndWidthsFollowTheModel) {
    grid.setRowCount(8);
    view.selectRows(2, 4);
    // selectRows takes the first and last rows inclusive, so 2 to 4 selects three rows.
    EXPECT_EQ(view.selectedRowRange(), std::make_pair(2, 4));
    EXPECT_EQ(view.selectedRows(), QList<int>({2, 3, 4}));
    // A width of zero hides the column; a later nonzero width shows it again at that width.
    grid.setColWidth(2, 0);
    EXPECT_TRUE(view.table()->isColumnHidden(2));
    grid.setColWidth(2, 80);
    EXPECT_FALSE(view.table()->isColumnHidden(2));
    EXPECT_EQ(view.table()->columnWidth(2), 80);
    view.table()->horizontalHeader()->resizeSection(1, 123);  // the user drags
    // Widths flow back as well: a header drag updates the model's colWidth.
    EXPECT_EQ(grid.colWidth(1), 123);
}

// Paints one of each cell decoration into an image; the test only checks that rendering gives an
// image and that the header hint reads back as column 2's tooltip.
TEST_F(GridViewFixture, PaintsEveryKindOfCellAndTheFooter) {
    grid.setRowCount(7);
    grid.setFooterVisible(true);
    grid.setRowGradient(3, Qt::white, colorFromTColor(255));
    grid.mergeCells(1, 3, 2, 1);
    grid.addCheckBox(3, 1, true);
    grid.addButton(3, 2, "点击查看");
    grid.setCellColor(1, 4, colorFromTColor(11205017));
    grid.setCellFontColor(2, 4, Qt::red);
    grid.setCellBold(2, 4, true);
    grid.setCell(1, 6, "合计");
    grid.mergeCells(1, 6, 2, 1);
    grid.setCell(3, 6, "12.00");
    grid.setCellAlignment(3, 6, GridAlign::Right);
    grid.setHeaderHint(2, "双击设置列");
    view.selectRows(1, 2);
    const QImage image = view.grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(grid.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), "双击设置列");

    auto* footer = view.findChild<GridFooter*>();
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->isVisible());
    QSignalSpy doubles(&view, &GridView::cellDoubleClicked);
    // Column 3's position in the table viewport, shifted by that viewport's offset within the
    // table and 5 pixels more, is an x inside column 3 on the footer; the double click there
    // reports row 6, the row holding the total.
    const int x = view.table()->horizontalHeader()->sectionViewportPosition(3) +
                  view.table()->viewport()->x() + 5;
    QTest::mouseDClick(footer, Qt::LeftButton, {}, QPoint(x, footer->height() / 2));
    ASSERT_EQ(doubles.count(), 1);
    EXPECT_EQ(doubles[0][0].toInt(), 3);
    EXPECT_EQ(doubles[0][1].toInt(), 6);
    grid.setFooterVisible(false);
    EXPECT_FALSE(footer->isVisible());

    // Swapping in another model and then back shows that the table follows setModel.
    GridModel other;
    other.setColCount(2);
    view.setModel(&other);
    EXPECT_EQ(view.table()->model(), &other);
    view.setModel(&grid);
}

TEST(GridViewLarge, HundredThousandRowsWithFooterAndSpans) {
    GridView view;
    GridModel& grid = *view.model();
    grid.setColCount(15);
    // beginUpdate and endUpdate bracket the 1.4 million setCell calls of the fill (100000 rows ×
    // 14 columns).
    view.beginUpdate();
    // With the footer on, rowCount reports 100000 of these rows; rows 1 to 100000 hold data and
    // row 100001 holds the totals.
    grid.setRowCount(100002);
    grid.setFooterVisible(true);
    for (int r = 1; r <= 100000; ++r)
        for (int c = 1; c < 15; ++c)
            grid.setCell(c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
    grid.setCell(1, 100001, "所有合计");
    grid.mergeCells(3, 100001, 2, 1);
    grid.mergeCells(1, 5, 3, 1);
    view.endUpdate();
    // Auto numbering writes each row's number into column 0, which the checks of cell(0,100000)
    // and of column 0's sum rely on.
    grid.setAutoNumbering(true);
    view.resize(800, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.autoSizeColumns();
    EXPECT_EQ(grid.rowCount(), 100000);
    auto* footer = view.findChild<GridFooter*>();
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->isVisible());
    grid.setColWidth(2, 0);
    view.autoSizeColumns();
    EXPECT_EQ(grid.colWidth(2), 0);  // hidden columns stay hidden
    // An auto-sized column ends up wider than at least its row-1 text, "r1c14".
    EXPECT_GT(grid.colWidth(14), QFontMetrics(view.table()->font()).horizontalAdvance("r1c14"));
    EXPECT_EQ(view.table()->columnSpan(4, 1), 3);  // grid row 5 is Qt row 4
    view.scrollToRow(100000);
    view.setCurrentCell(2, 100000);
    EXPECT_EQ(view.currentRow(), 100000);
    EXPECT_EQ(grid.cell(0, 100000), "100000");
    QTest::qWait(10);
    ASSERT_TRUE(grid.columnSum(0).has_value());
    // The numbers 1 to 100000 sum to 100000 × 100001 / 2 = 5000050000.
    EXPECT_DOUBLE_EQ(*grid.columnSum(0), 100000.0 * 100001 / 2);
    grid.removeGridRows(1, 50000);
    // Removing 50000 rows leaves 100000 − 50000 = 50000 data rows, and the totals row moves up
    // with them, keeping its text.
    EXPECT_EQ(grid.lastDataRow(), 50000);
    EXPECT_EQ(grid.cell(1, grid.footerRow()), "所有合计");
}

}  // namespace
