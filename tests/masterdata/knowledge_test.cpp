// Cable knowledge: the delivered topics, the content statement, the find bar.
#include "masterdatafixture.h"

#include "core/gridfill.h"
#include "masterdata/knowledge.h"
#include "masterdata/knowledgewindow.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

using namespace masterdata;
using masterdatatest::MasterdataTest;

namespace {
platform::Database& db() {
    return platform::Database::instance();
}
}  // namespace

using KnowledgeTest = MasterdataTest;

// Each topic in the index must fill a grid with at least two data rows. It must have one column
// more than its visible grid settings, and every data column must have a caption.
TEST_F(KnowledgeTest, EveryDeliveredTopicAgreesWithItsTableAndGridSettings) {
    QSqlQuery q = db().query(QStringLiteral("select ftablename from piknowledgeindex"));
    int topics = 0;
    while (q.next()) {
        const QString table = q.value(0).toString();
        SCOPED_TRACE(table.toStdString());
        platform::GridModel grid;
        ASSERT_NO_THROW(core::FillGrid(grid, knowledgeQuery(table), table));
        EXPECT_GT(grid.dataRowCount(), 1);
        const int settings = db().scalar(QStringLiteral("select count(*) from picxGridsetting where ftablename=? "
                                                        "and fhide=0"), {table}).toInt();
        EXPECT_EQ(grid.gridColCount(), settings + 1);
        for (int c = 1; c < grid.gridColCount(); ++c)
            EXPECT_FALSE(grid.caption(c).isEmpty());
        ++topics;
    }
    // At least two topics are delivered with the database.
    EXPECT_GE(topics, 2);
}

TEST_F(KnowledgeTest, TopicsNamingNoUsableTableAreRefused) {
    db().execute(QStringLiteral("create table cqknohide(fitemid integer, fcode text)"));
    db().execute(QStringLiteral("insert into picxGridsetting(ftablename,ffieldname,fshowname,fwidth,findex) "
                                "values('cqknohide','fcode','代号',60,1)"));
    // Each text must throw: a table that does not exist, a table without an fhide column, and a
    // valid table name with extra SQL appended.
    for (const char* table : {"cqnosuch", "cqknohide", "cqkmodelcode where 1=1 --"})
        EXPECT_THROW(knowledgeQuery(QLatin1String(table)), platform::SqlError) << table;
}

TEST_F(KnowledgeTest, WindowShowsTopicsAndHidesWhatIsHidden) {
    // Topic 9 is hidden, so the tree still shows only the two delivered topics.
    db().execute(QStringLiteral("insert into piknowledgeindex(FItemID,FCaption,ftablename,FHide,FIndex) "
                                "values(9,'隐藏主题','cqkmodelcode',1,9)"));
    // Hides one row of the first topic and empties the table of the second topic.
    db().execute(QStringLiteral("update cqkmodelcode set fhide=1 where fcode='B'"));
    db().execute(QStringLiteral("delete from cqkconductor"));
    TfrmKnowledge w;
    w.show();
    // The long note in the status bar does not widen the window.
    EXPECT_EQ(w.size(), QSize(673, 470));
    ASSERT_EQ(w.tvknowledge->topLevelItemCount(), 2);
    EXPECT_EQ(w.tvknowledge->topLevelItem(0)->text(0), QStringLiteral("电线电缆型号代号的含义"));
    EXPECT_TRUE(w.grid()->cell(1, 1).isEmpty());  // nothing until a topic is chosen
    w.tvknowledge->setCurrentItem(w.tvknowledge->topLevelItem(0));
    const int shown = db().scalar(QStringLiteral("select count(*) from cqkmodelcode where fhide=0")).toInt();
    // Only rows with fhide=0 are listed, so the count equals the visible rows and the hidden "B"
    // row appears in none of them.
    EXPECT_EQ(w.grid()->dataRowCount(), shown);
    // Data rows run from 1 to dataRowCount inclusive.
    for (int r = 1; r <= w.grid()->dataRowCount(); ++r)
        EXPECT_FALSE(w.grid()->rowTexts(r).contains(QStringLiteral("B")));

    // A topic whose table has no rows shows its captions over an empty grid.
    w.tvknowledge->setCurrentItem(w.tvknowledge->topLevelItem(1));
    EXPECT_TRUE(w.grid()->cell(1, 1).isEmpty());
    EXPECT_FALSE(w.grid()->caption(1).isEmpty());

    // "定位" twice leaves the find bar hidden again.
    EXPECT_TRUE(w.findBar->isHidden());
    // Each click toggles the find bar.
    w.SpeedButton1Click();
    EXPECT_FALSE(w.findBar->isHidden());
    w.SpeedButton1Click();
    EXPECT_TRUE(w.findBar->isHidden());
}

// The note in the status bar is read whole in the window's width.
TEST_F(KnowledgeTest, StatusNoteIsNotCut) {
    TfrmKnowledge w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QLabel* note = nullptr;
    // Finds the note by the start of its text; when several labels match, the last one is kept.
    for (QLabel* label : w.statusBar->findChildren<QLabel*>())
        if (label->text().startsWith(QStringLiteral("部分资料来源于网络")))
            note = label;
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(w.width(), 673);
    ASSERT_TRUE(note->isVisible());
    const QRect room = note->contentsRect();
    // Measures the text with the same alignment and wrapping the label draws with.
    const int flags = int(note->alignment()) | (note->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect needed = note->fontMetrics().boundingRect(room, flags, note->text());
    EXPECT_TRUE(room.contains(needed)) << "room " << room.width() << "x" << room.height() << ", needed "
                                       << needed.width() << "x" << needed.height();
    // Maps the label into window coordinates to check that it lies fully inside the window.
    const QRect inWindow(note->mapTo(&w, QPoint(0, 0)), note->size());
    EXPECT_TRUE(w.rect().contains(inWindow));
}

TEST_F(KnowledgeTest, FindBarMovesThroughMatchesAndHighlights) {
    TfrmKnowledge w;
    w.show();
    w.tvknowledge->setCurrentItem(w.tvknowledge->topLevelItem(0));
    w.SpeedButton1Click();
    w.edfind->setText(QStringLiteral("yjv"));  // letter case does not matter
    // Every match in grid order, computed apart from the window; it is the order findNext must
    // follow.
    const std::vector<QPoint> all = findAllInGrid(*w.grid(), QStringLiteral("yjv"));
    ASSERT_GE(all.size(), 2u);
    w.advgrid->setCurrentCell(1, 1);
    // The first forward step from the top-left cell lands on the first match.
    w.findNext(true);
    EXPECT_EQ(QPoint(w.advgrid->currentCol(), w.advgrid->currentRow()), all.front());
    w.findNext(true);
    EXPECT_EQ(QPoint(w.advgrid->currentCol(), w.advgrid->currentRow()), all.at(1));
    w.findNext(false);
    EXPECT_EQ(QPoint(w.advgrid->currentCol(), w.advgrid->currentRow()), all.front());
    w.findNext(false);  // round to the last
    EXPECT_EQ(QPoint(w.advgrid->currentCol(), w.advgrid->currentRow()), all.back());

    // Cells are colored only while highlighting is on. Changing the text to something that matches
    // nothing clears the color again.
    EXPECT_FALSE(w.grid()->cellColor(all.front().x(), all.front().y()).isValid());
    w.cbhighlight->setChecked(true);
    EXPECT_TRUE(w.grid()->cellColor(all.front().x(), all.front().y()).isValid());
    w.edfind->setText(QStringLiteral("没有这个"));
    EXPECT_FALSE(w.grid()->cellColor(all.front().x(), all.front().y()).isValid());
}
