// The raw-material price window goes while the user is still typing a price,
// every way it can go: the price rule must run in the whole window, never in
// one half destroyed, and the typed price is written as when the user leaves
// the cell.
#include "masterdatafixture.h"

#include "core/backupcommands.h"
#include "core/mainwindow.h"
#include "masterdata/materialrules.h"
#include "masterdata/materialwindow.h"
#include "masterdata/windows.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"

#include <QApplication>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

using masterdata::MaterialPriceColumn;
using masterdata::TfrmMaterial;
using masterdatatest::messages;

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

struct Scene {
    std::unique_ptr<TfrmMain> main;  // null: the window stands alone
    QPointer<TfrmMaterial> window;
};

struct Way {
    const char* what;
    bool inMain;       // opened by the main window, else on its own
    bool windowGoes;   // freed, else only hidden
    std::function<void(Scene&)> close;
};

class MaterialCloseWhileEditingTest : public masterdatatest::MasterdataTest {
protected:
    void SetUp() override {
        MasterdataTest::SetUp();
        addClassRow(QStringLiteral("cqmaterial"), 1, 0, QStringLiteral("导体"));
        addClassRow(QStringLiteral("cqmaterial"), 2, 0, QStringLiteral("绝缘"));
        db().execute(QStringLiteral("insert into cqmaterial(FItemID,FParentID,FName,FPrice,FUnit,FHide,FIndex) "
                                    "values(10,1,'铜',60.5,'公斤',0,10)"));
        TfrmMain::setLoginStep([] { return true; });
        masterdata::registerWindows();
    }
    void TearDown() override {
        TfrmMain::setLoginStep({});
        MasterdataTest::TearDown();
    }

    // Opens the window, types a new price into the first material's cell and
    // makes the window go the given way with the editor still open.
    void closeWhileTyping(const Way& way) {
        db().execute(QStringLiteral("update cqmaterial set FPrice=60.5 where FItemID=10"));
        db().execute(QStringLiteral("delete from cqchangeprice"));
        Scene s;
        if (way.inMain) {
            s.main = std::make_unique<TfrmMain>();
            s.main->show();
            ASSERT_TRUE(QTest::qWaitFor([&] { return s.main->isVisible(); }, 5000));
            s.window = qobject_cast<TfrmMaterial*>(s.main->ShowMaterial());
        } else {
            s.window = new TfrmMaterial;
            s.window->show();
            s.window->activateWindow();
        }
        ASSERT_TRUE(s.window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == s.window; }, 5000));
        // It opens with no class chosen; the user picks the first.
        s.window->tvmaterial->topLevelItem(0)->setSelected(true);
        ASSERT_EQ(s.window->grid()->cell(masterdata::MaterialKeyColumn, 1), QStringLiteral("10"));

        // Whenever the price rule runs, it must find the window whole.
        int rulesRun = 0;
        int rulesInRemains = 0;
        QWidget* window = s.window;
        QObject::connect(s.window->advgrid, &platform::GridView::cellValidate, s.window->advgrid,
                         [&, window](int, int, QString&, bool&) {
                             ++rulesRun;
                             rulesInRemains += qobject_cast<TfrmMaterial*>(window) == nullptr;
                         });

        QTableView* table = s.window->advgrid->table();
        table->setFocus();
        s.window->advgrid->setCurrentCell(MaterialPriceColumn, 1);
        QTest::keyClicks(table, QStringLiteral("7"));
        QWidget* editor = table->indexWidget(s.window->grid()->indexOf(MaterialPriceColumn, 1));
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2.5"));
        ASSERT_TRUE(editor->hasFocus());

        way.close(s);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_EQ(s.window.isNull(), way.windowGoes);
        EXPECT_EQ(rulesRun, 1);
        EXPECT_EQ(rulesInRemains, 0);
        // Leaving the cell this way writes the typed price and its log row.
        EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("select FPrice from cqmaterial where FItemID=10")).toDouble(),
                         72.5);
        const QList<QStringList> log = masterdata::changeLogRows();
        EXPECT_EQ(log.size(), 1);
        if (!log.isEmpty())
            EXPECT_EQ(log.first().at(4), QStringLiteral("72.5"));
        s.main.reset();
        delete s.window.data();
    }
};

TEST_F(MaterialCloseWhileEditingTest, ThePriceRuleRunsInTheWholeWindowAndWritesTheTypedPrice) {
    const Way ways[] = {
        {"deleted", false, true, [](Scene& s) { delete s.window.data(); }},
        {"closed on its own", false, false, [](Scene& s) { s.window->close(); }},
        {"closed over the main window", true, false, [](Scene& s) { s.window->close(); }},
        {"closed and opened again", true, true,
         [](Scene& s) {
             s.window->close();
             s.main->ShowMaterial();  // frees the hidden one
         }},
        {"the restore closing every window", true, false, [](Scene&) { ASSERT_TRUE(core::CloseOpenWindows()); }},
        {"the main window closed", true, true,
         [](Scene& s) {
             messages().answers = {true};
             ASSERT_TRUE(s.main->close());
             s.main.reset();
         }},
        {"the main window deleted", true, true, [](Scene& s) { s.main.reset(); }},
        {"deleted over the main window", true, true, [](Scene& s) { delete s.window.data(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        closeWhileTyping(way);
    }
}

}  // namespace
