// Column settings of a document grid: which rows are offered, what saving
// writes, what it refuses, and the dialog around it.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "core/gridsettingdialog.h"
#include "core/gridsettings.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/messages.h"
#include "support/testdb.h"

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

struct Shown {
    QString kind;
    QString text;
};
// Every message shown goes through the hook into this list, and recordMessage returns true, so any
// question counts as answered yes.
QList<Shown> g_shown;
bool recordMessage(const QString& kind, const QString& text) {
    g_shown << Shown{kind, text};
    return true;
}

class GridSettingTest : public ::testing::Test {
protected:
    testsupport::ScopedDeliveredDatabase m_db;

    void SetUp() override {
        g_shown.clear();
        // findex 20 is hidden from the settings list and must not be offered; findex 1 is hidden
        // only in the grid and must still be offered.
        platform::setMessageHook(&recordMessage);
        // Column 20 is not offered; column 1 is hidden in the grid but offered.
        db().execute(QStringLiteral("UPDATE picxGridsetting SET fsethide=1 WHERE ftablename='cqsalequote' AND findex=20"));
        db().execute(QStringLiteral("UPDATE picxGridsetting SET fhide=1 WHERE ftablename='cqsalequote' AND findex=1"));
    }
    void TearDown() override { platform::setMessageHook(nullptr); }

    // Reads one field of the cqsalequote row with the given findex straight from the table, so
    // each check compares against what is stored.
    QString id(int findex) {
        return db().scalar(QStringLiteral("SELECT fitemid FROM picxGridsetting WHERE ftablename='cqsalequote' AND findex=?"),
                           {findex}).toString();
    }
    QString caption(int findex) {
        return db().scalar(QStringLiteral("SELECT fshowname FROM picxGridsetting WHERE ftablename='cqsalequote' AND findex=?"),
                           {findex}).toString();
    }
    int width(int findex) {
        return db().scalar(QStringLiteral("SELECT fwidth FROM picxGridsetting WHERE ftablename='cqsalequote' AND findex=?"),
                           {findex}).toInt();
    }
};

TEST_F(GridSettingTest, OffersEveryRowButThoseHiddenFromSettings) {
    const QList<core::GridSettingRow> rows = core::LoadColumnSettings("cqsalequote");
    // 19 is the count left once findex 20 is dropped; widths come back as text, so they are
    // compared with the stored number formatted as text.
    ASSERT_EQ(rows.size(), 19);
    EXPECT_EQ(rows.first().id, id(1));
    EXPECT_EQ(rows.at(3).caption, caption(4));
    EXPECT_EQ(rows.at(3).width, QString::number(width(4)));
    for (const auto& r : rows)
        EXPECT_NE(r.id, id(20));
    // An unknown grid name gives an empty list rather than an error.
    EXPECT_TRUE(core::LoadColumnSettings("nosuchgrid").isEmpty());
}

TEST_F(GridSettingTest, SavesWidthsAndCaptionsKeepsEmptiedCaptions) {
    const QString before4 = caption(4);
    const QString before20 = caption(20);
    // Each row traces one rule: a quote is written as typed, a caption of only spaces keeps the
    // stored one, an emptied width is stored as 0, surrounding spaces are trimmed, and a row with
    // an empty id is skipped.
    const QList<core::GridSettingRow> rows{
        {id(3), "编码 O'Brien", "95"},  // a quote stays as typed
        {id(4), "  ", "120"},           // an emptied caption keeps the old one
        {id(5), " 型号 ", ""},           // an emptied width saves 0
        {"", "ignored", "1"},           // the empty last row
    };
    core::SaveColumnSettings(rows);
    EXPECT_EQ(caption(3), "编码 O'Brien");
    EXPECT_EQ(width(3), 95);
    EXPECT_EQ(caption(4), before4);
    EXPECT_EQ(width(4), 120);
    EXPECT_EQ(caption(5), "型号");
    EXPECT_EQ(width(5), 0);
    // findex 20 appears in no saved row, so its caption must stay as it was.
    EXPECT_EQ(caption(20), before20);
}

TEST_F(GridSettingTest, RefusesCommasAndBadWidthsWritingNothing) {
    const int before3 = width(3);
    const struct {
        const char* caption;
        const char* width;
        const char* messagePart;
    } cases[] = {
        {"单价,元", "80", "逗号"},
        {"单价", "abc", "宽度"},
        {"单价", "-5", "宽度"},
        {"单价", "7.5", "宽度"},
    };
    for (const auto& c : cases) {
        // A valid row 3 is paired with a bad row 4; because saving throws, width(3) staying
        // unchanged shows that nothing is written, not even the valid row.
        const QList<core::GridSettingRow> rows{{id(3), "new", "333"},
                                               {id(4), QString::fromUtf8(c.caption), QString::fromUtf8(c.width)}};
        // The check returns a text naming the problem, a comma or a width, which the dialog shows
        // to the user.
        const QString problem = core::CheckColumnSettings(rows);
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.messagePart))) << problem.toStdString();
        EXPECT_THROW(core::SaveColumnSettings(rows), std::invalid_argument);
        EXPECT_EQ(width(3), before3);
    }
}

TEST_F(GridSettingTest, DialogLoadsEditsAndSaves) {
    core::Tfrmgridsetting dlg;
    dlg.setWindowTitle("表格设置-报价单");
    dlg.TableName = "cqsalequote";
    dlg.show();
    platform::GridModel* m = dlg.model();
    // One caption row, the 19 offered settings, and one empty row for entry.
    ASSERT_EQ(m->gridRowCount(), 19 + 2);  // captions, 19 rows, one empty row
    EXPECT_EQ(m->colWidth(1), 0);
    EXPECT_EQ(m->cell(0, 1), "1");
    EXPECT_EQ(m->cell(1, 1), id(1));
    EXPECT_EQ(m->cell(1, 20), "");
    // Column 1 holds each row's id, shown with width 0 and given no editor, so it cannot be
    // edited.
    EXPECT_EQ(m->editorFor(1, 1).kind, platform::GridEditorKind::None);

    m->setCell(2, 3, "编码,号");
    // A comma in a caption makes the save refuse: one info message naming the comma, the dialog
    // stays open and the database keeps the old caption.
    QTest::mouseClick(dlg.btnsave, Qt::LeftButton);
    ASSERT_EQ(g_shown.size(), 1);
    EXPECT_EQ(g_shown[0].kind, "info");
    EXPECT_TRUE(g_shown[0].text.contains("逗号"));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(caption(3), "编码,号");

    m->setCell(2, 3, "编码号");
    m->setCell(3, 3, "");
    // With the comma removed the save succeeds, shows the success text once and closes the dialog;
    // the emptied cell is stored as width 0.
    QTest::mouseClick(dlg.btnsave, Qt::LeftButton);
    ASSERT_EQ(g_shown.size(), 2);
    EXPECT_EQ(g_shown[1].text, "保存成功！在您下次登录系统时才能看到效果。");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(caption(3), "编码号");
    EXPECT_EQ(width(3), 0);
}

}  // namespace
