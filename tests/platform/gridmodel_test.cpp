#include <gtest/gtest.h>

#include <QSignalSpy>

#include "platform/gridmodel.h"
#include "platform/packedrows.h"

using namespace platform;

namespace {

// A grid as the document windows use it: captions, three data rows and a
// footer row with a total.
struct GridModelFixture : ::testing::Test {
    GridModel grid;
    void SetUp() override {
        grid.setColCount(4);
        grid.setRowCount(5);
        grid.setFooterVisible(true);
        grid.setCaptions({"名称", "数量", "金额"});
        grid.setRows(1, {{"", "a", "1.5", "10"}, {"", "b", "", "20"}, {"", "c", "2", "30"}});
        grid.setCell(1, 4, "合计");
        grid.setCell(3, 4, "60");
    }
    QStringList column(int col) const {
        QStringList out;
        for (int r = 1; r <= grid.lastDataRow(); ++r)
            out << grid.cell(col, r);
        return out;
    }
};

TEST_F(GridModelFixture, FooterIsTheLastRowAndOutsideTheDataRows) {
    EXPECT_EQ(grid.gridRowCount(), 5);
    EXPECT_EQ(grid.lastDataRow(), 3);
    EXPECT_EQ(grid.footerRow(), 4);
    EXPECT_EQ(grid.rowCount(), 3);  // Qt rows: the data rows only
    EXPECT_EQ(grid.headerData(2, Qt::Horizontal).toString(), "数量");
    EXPECT_EQ(grid.data(grid.index(2, 3)).toString(), "30");
    // The footer's own total is not summed with the rows.
    ASSERT_TRUE(grid.columnSum(3).has_value());
    EXPECT_DOUBLE_EQ(*grid.columnSum(3), 60);
    EXPECT_DOUBLE_EQ(*grid.columnSum(2), 3.5);  // a blank cell counts 0
    grid.setCell(2, 2, "abc");
    EXPECT_FALSE(grid.columnSum(2).has_value());  // never read as 0

    // A row added before the footer keeps the footer last.
    grid.insertGridRows(grid.footerRow());
    EXPECT_EQ(grid.footerRow(), 5);
    EXPECT_EQ(grid.cell(1, 5), "合计");
    EXPECT_EQ(grid.rowCount(), 4);
    // Growing the row count makes the new last row the footer, as the
    // original grid did.
    grid.setFooterVisible(false);
    EXPECT_EQ(grid.lastDataRow(), 5);
    EXPECT_EQ(grid.footerRow(), -1);
}

TEST_F(GridModelFixture, RowNumbersAutomaticAndWritten) {
    grid.setAutoNumbering(true);
    EXPECT_EQ(column(0), QStringList({"1", "2", "3"}));
    EXPECT_EQ(grid.cell(0, 4), "");  // the footer carries no number
    grid.removeGridRows(1);
    EXPECT_EQ(column(0), QStringList({"1", "2"}));
    EXPECT_EQ(column(1), QStringList({"b", "c"}));
    grid.setAutoNumbering(false);
    EXPECT_EQ(column(0), QStringList({"", ""}));
    grid.numberRows();
    EXPECT_EQ(column(0), QStringList({"1", "2"}));
}

TEST_F(GridModelFixture, MovedRowsTakeTheirAttributesAlong) {
    grid.setRowColor(1, colorFromTColor(13883868));
    grid.addCheckBox(2, 1, true);
    grid.setCellAlignment(3, 1, GridAlign::Right);
    grid.mergeCells(1, 1, 2, 1);
    QSignalSpy moved(&grid, &QAbstractItemModel::rowsMoved);
    grid.moveGridRow(1, 3);  // the row ends at index 3, the others move up
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(column(1), QStringList({"b", "c", "a"}));
    EXPECT_EQ(grid.rowColor(3), QColor(220, 217, 211));
    EXPECT_FALSE(grid.rowColor(1).isValid());
    EXPECT_TRUE(grid.isChecked(2, 3));
    EXPECT_FALSE(grid.hasCheckBox(2, 1));
    EXPECT_EQ(grid.alignment(3, 3), GridAlign::Right);
    ASSERT_EQ(grid.spans().size(), 1u);
    EXPECT_EQ(grid.spans()[0].row, 3);
    EXPECT_EQ(grid.spans()[0].cols, 2);
    // Upwards: the block moves as a whole.
    grid.moveGridRow(3, 1);
    EXPECT_EQ(column(1), QStringList({"a", "b", "c"}));
    EXPECT_TRUE(grid.isChecked(2, 1));
}

TEST_F(GridModelFixture, SortingKeepsTheFooterAndComparesNumbersByValue) {
    grid.setRows(1, {{"", "x", "10"}, {"", "y", "9"}, {"", "z", "-1.5"}});
    grid.setRowColor(2, Qt::red);
    grid.sortByColumn(2, Qt::AscendingOrder);
    EXPECT_EQ(column(1), QStringList({"z", "y", "x"}));
    EXPECT_EQ(grid.rowColor(2), QColor(Qt::red));  // "y" stays red
    grid.sortByColumn(2, Qt::DescendingOrder);
    EXPECT_EQ(column(1), QStringList({"x", "y", "z"}));
    EXPECT_EQ(grid.cell(1, 4), "合计");
    grid.sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(column(1), QStringList({"z", "y", "x"}));
}

TEST_F(GridModelFixture, ClearingDropsTextsAndAttributesButKeepsLayout) {
    grid.setColWidth(2, 0);
    grid.setColAlignment(3, GridAlign::Right);
    grid.addCheckBox(2, 2);
    grid.mergeCells(1, 4, 2, 1);
    grid.clearRows(1, grid.gridRowCount() - 1);
    EXPECT_EQ(column(1), QStringList({"", "", ""}));
    EXPECT_EQ(grid.cell(1, 4), "");
    EXPECT_FALSE(grid.hasCheckBox(2, 2));
    EXPECT_TRUE(grid.spans().empty());
    EXPECT_EQ(grid.caption(1), "名称");
    EXPECT_TRUE(grid.isColHidden(2));
    EXPECT_EQ(grid.alignment(3, 1), GridAlign::Right);
}

TEST_F(GridModelFixture, EditorsFollowCellThenColumnAndSkipFixedCells) {
    EXPECT_EQ(grid.editorFor(1, 1).kind, GridEditorKind::None);  // read-only grid
    grid.setEditable(true);
    EXPECT_EQ(grid.editorFor(1, 1).kind, GridEditorKind::Edit);
    grid.setColEditor(2, {GridEditorKind::Float, {}, 0});
    grid.setCellEditor(2, 2, {GridEditorKind::Combo, {"米", "盘"}, 0});
    EXPECT_EQ(grid.editorFor(2, 1).kind, GridEditorKind::Float);
    EXPECT_EQ(grid.editorFor(2, 2).kind, GridEditorKind::Combo);
    EXPECT_EQ(grid.editorFor(2, 2).items, QStringList({"米", "盘"}));
    EXPECT_EQ(grid.editorFor(0, 1).kind, GridEditorKind::None);  // row numbers
    EXPECT_EQ(grid.editorFor(2, 0).kind, GridEditorKind::None);  // captions
    EXPECT_EQ(grid.editorFor(2, 4).kind, GridEditorKind::None);  // footer
    EXPECT_TRUE(grid.flags(grid.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.flags(grid.index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(GridModelFixture, CheckBoxToggledThroughTheModelReportsIt) {
    grid.addCheckBox(2, 1);
    QSignalSpy spy(&grid, &GridModel::checkBoxToggled);
    EXPECT_TRUE(grid.setData(grid.index(0, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(grid.isChecked(2, 1));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][1].toInt(), 1);
    EXPECT_FALSE(grid.setData(grid.index(1, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(grid.isChecked(2, 2));
}

TEST_F(GridModelFixture, ColumnsInsertedAndRemovedCarryCaptionsAndAttributes) {
    grid.setColWidth(3, 99);
    grid.setCellColor(3, 2, Qt::blue);
    grid.insertGridColumns(1);
    EXPECT_EQ(grid.gridColCount(), 5);
    EXPECT_EQ(grid.caption(4), "金额");
    EXPECT_EQ(grid.colWidth(4), 99);
    EXPECT_EQ(grid.cellColor(4, 2), QColor(Qt::blue));
    grid.removeGridColumns(1, 2);
    EXPECT_EQ(grid.caption(1), "数量");
    EXPECT_EQ(grid.cell(2, 3), "30");
    EXPECT_EQ(grid.cellColor(2, 2), QColor(Qt::blue));
}

TEST(GridModelColor, TColorRoundTrip) {
    EXPECT_EQ(colorFromTColor(13883868), QColor(220, 217, 211));
    EXPECT_EQ(colorFromTColor(255), QColor(255, 0, 0));
    EXPECT_EQ(tcolorFromColor(QColor(0x99, 0xF9, 0xAA)), 11205017);
    EXPECT_EQ(tcolorFromColor(colorFromTColor(14211288)), 14211288);
}

TEST(GridModelBulk, SetRowsGrowsTheGridInOneReset) {
    GridModel grid;
    grid.setColCount(3);
    QSignalSpy resets(&grid, &QAbstractItemModel::modelReset);
    QList<QStringList> rows;
    for (int i = 0; i < 1000; ++i)
        rows << QStringList{QString::number(i + 1), QStringLiteral("r%1").arg(i), "x"};
    grid.setRows(1, rows);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(grid.gridRowCount(), 1001);
    EXPECT_EQ(grid.cell(1, 1000), "r999");
    EXPECT_EQ(grid.cell(5, 1), "");  // out of range reads empty
    grid.setCell(7, 1, "ignored");     // and out of range writes do nothing
    EXPECT_EQ(grid.gridColCount(), 3);
}

}  // namespace

#include <QAbstractItemModelTester>
#include <QLoggingCategory>

namespace {

QStringList g_modelWarnings;

void collectModelWarnings(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    if (type != QtDebugMsg && context.category && QByteArray(context.category).startsWith("qt.modeltest"))
        g_modelWarnings << msg;
}

// Qt's own model checker watches every change a window makes, so the
// signals the views rely on match what the grid really did.
TEST(GridModelSignals, EveryStructuralChangeIsReportedConsistently) {
    g_modelWarnings.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("qt.modeltest.debug=false"));
    const QtMessageHandler previous = qInstallMessageHandler(collectModelWarnings);
    {
        GridModel grid;
        QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::Warning);
        grid.setColCount(6);
        grid.setRowCount(3);
        grid.setFooterVisible(true);
        grid.insertGridRows(grid.footerRow(), 3);
        grid.insertGridRows(grid.gridRowCount(), 1);  // after the footer
        grid.setRows(1, {{"", "b", "2"}, {"", "a", "1"}, {"", "c", "3"}});
        grid.moveGridRow(1, 3);
        grid.moveGridRow(3, 1);
        grid.moveGridRow(1, grid.footerRow());  // into the footer's place
        grid.sortByColumn(2, Qt::DescendingOrder);
        grid.removeGridRows(2, 1);
        grid.removeGridRows(grid.gridRowCount() - 2, 2);  // takes the footer
        grid.insertGridColumns(2, 2);
        grid.removeGridColumns(0, 3);
        grid.setRowCount(40);
        grid.clearRows(1, 39);
        grid.setFooterVisible(false);
        grid.setRowCount(2);
        grid.beginUpdate();
        grid.setRowCount(500);
        grid.setCell(1, 499, "x");
        grid.endUpdate();
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_modelWarnings.isEmpty()) << g_modelWarnings.join('\n').toStdString();
}

}  // namespace

// Packed rows (a bulk read) behave as rows of texts: every change reaches the
// row it is made on and no other, whichever way it is made.
TEST(GridModelPacked, ChangesUnpackOnlyWhatTheyTouch) {
    auto packed = std::make_shared<platform::PackedRows>(3);
    for (int r = 1; r <= 4; ++r) {
        packed->addInteger(r);
        const QByteArray t = QStringLiteral("文%1").arg(r).toUtf8();
        packed->addText(t.constData(), t.size());
        packed->addReal(r + 0.5);
    }
    auto make = [&] {
        auto g = std::make_unique<platform::GridModel>();
        g->setColCount(3);
        g->setPackedRows(1, packed);
        return g;
    };
    auto g = make();
    ASSERT_EQ(g->gridRowCount(), 5);
    EXPECT_EQ(g->rowTexts(2), (QStringList{"2", "文2", "2.5"}));

    g->setCell(1, 2, "changed");
    EXPECT_EQ(g->rowTexts(2), (QStringList{"2", "changed", "2.5"}));
    EXPECT_EQ(g->rowTexts(3), (QStringList{"3", "文3", "3.5"}));

    g->insertGridColumns(1);
    EXPECT_EQ(g->rowTexts(3), (QStringList{"3", "", "文3", "3.5"}));
    g->removeGridColumns(1);
    g->moveGridRow(1, 4);
    g->numberRows();
    EXPECT_EQ(g->rowTexts(4), (QStringList{"4", "文1", "1.5"}));
    EXPECT_EQ(g->rowTexts(1), (QStringList{"1", "changed", "2.5"}));

    g->sortByColumn(2, Qt::DescendingOrder);
    EXPECT_EQ(g->cell(2, 1), "4.5");
    EXPECT_EQ(g->cell(2, 4), "1.5");

    g = make();
    g->setColCount(2);  // a cut column does not come back
    g->setColCount(3);
    EXPECT_EQ(g->rowTexts(1), (QStringList{"1", "文1", ""}));

    g = make();
    g->clearRow(2);
    g->setRowTexts(3, {"a", "b", "7"});
    EXPECT_EQ(g->rowTexts(2), (QStringList{"", "", ""}));
    EXPECT_EQ(g->rowTexts(3), (QStringList{"a", "b", "7"}));
    EXPECT_EQ(g->rowTexts(4), (QStringList{"4", "文4", "4.5"}));
    EXPECT_EQ(g->columnSum(2).value_or(-1), 1.5 + 7 + 4.5);
}

namespace {

// Rows that count the texts asked of them.
class CountingRows : public platform::GridRowSource {
public:
    explicit CountingRows(int rows) : m_rows(rows) {}
    int columnCount() const override { return 3; }
    QString cellText(int row, int col) const override {
        ++asked;
        return col == 0 ? QString::number(row + 1) : QStringLiteral("r%1c%2").arg(row).arg(col);
    }
    mutable int asked = 0;

private:
    int m_rows;
};

}  // namespace

// A long list shown from rows that make their texts: the grid makes a text
// only when a cell is read, and a change touches the one row it is made on.
TEST(GridModelSource, TextsAreMadeOnlyForTheCellsRead) {
    auto rows = std::make_shared<CountingRows>(100000);
    platform::GridModel g;
    g.setColCount(3);
    g.setSourceRows(1, rows, 100000);
    EXPECT_EQ(g.dataRowCount(), 100000);
    EXPECT_EQ(rows->asked, 0);
    EXPECT_EQ(g.cell(2, 50000), "r49999c2");
    EXPECT_EQ(g.data(g.index(9, 1)).toString(), "r9c1");
    EXPECT_EQ(rows->asked, 2);

    g.setCell(1, 3, "changed");
    EXPECT_EQ(g.rowTexts(3), (QStringList{"3", "changed", "r2c2"}));
    EXPECT_EQ(g.cell(1, 4), "r3c1");
    g.sortByColumn(1, Qt::DescendingOrder);  // "r9..." > "r3..." > "changed"
    EXPECT_EQ(g.cell(1, 100000), "changed");
}
