// The customer and contact windows and their dialogs, driven as a user would.
#include "masterdatafixture.h"

#include "core/gridexport.h"
#include "core/windowregistry.h"
#include "masterdata/customerwindows.h"
#include "masterdata/itemdialog.h"
#include "masterdata/windows.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

using namespace masterdata;
using masterdatatest::MasterdataTest;
using masterdatatest::messages;

namespace {

// Shorthand for the shared database singleton that every helper and test below reads and writes.
platform::Database& db() {
    return platform::Database::instance();
}

// Runs `act` on the item dialog that the next command opens modally.
void onItemDialog(std::function<void(TfrmItemDialog&)> act) {
    // The zero-delay timer queues the lambda so that it runs inside the modal dialog's own event
    // loop. That loop only starts once the command under test opens the dialog, so onItemDialog
    // must be called before that command.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = qobject_cast<TfrmItemDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
        // A successful save has already closed the dialog. Rejecting it only while it is still
        // visible ends the modal loop in the other cases, so the opening command returns and the
        // test can go on.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Fills the editor bound to a column. Line edits get their text and editable combo boxes get their
// edit text; any other widget, or no widget, is left untouched.
void type(TfrmItemDialog& d, const char* column, const QString& text) {
    QWidget* w = d.control(QLatin1String(column));
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setEditText(text);
}

// Reads back the same two kinds of editor; any other or missing control yields an empty string.
QString text(TfrmItemDialog& d, const char* column) {
    QWidget* w = d.control(QLatin1String(column));
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return {};
}

}  // namespace

// Two top-level customer classes, with customer 10 in the first class and customers 11 and 12 in
// the second.
class CustomerWindowTest : public MasterdataTest {
protected:
    void SetUp() override {
        MasterdataTest::SetUp();
        // The arguments are the table, the class id, parent 0 for a top-level class, and the class
        // name.
        addClassRow(QStringLiteral("picuslink"), 1, 0, QStringLiteral("华东"));
        addClassRow(QStringLiteral("picuslink"), 2, 0, QStringLiteral("华南"));
        customer(10, 1, QStringLiteral("上海电缆厂"), QStringLiteral("021-555"));
        customer(11, 2, QStringLiteral("广州线缆"), QStringLiteral("020-555"));
        customer(12, 2, QStringLiteral("深圳电缆"), QStringLiteral("0755"));
    }
    // Every row gets the same fixed add date and an FIndex equal to its id, so the list order
    // follows the id. Passing 1 for hide marks the customer hidden.
    void customer(int id, int parent, const QString& name, const QString& phone, int hide = 0) {
        db().execute(QStringLiteral("insert into picuslink(FItemID,FParentID,fname,fphone,fadddate,FHide,FIndex) "
                                    "values(?,?,?,?,'2024-05-06',?,?)"),
                     {id, parent, name, phone, hide, id});
    }
    // findItems without a recursive flag searches only top-level items, which is where every class
    // here sits. It returns nullptr when no class has that exact name.
    QTreeWidgetItem* node(TfrmListWindow& w, const QString& name) {
        const auto found = w.tree->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Data rows start at 1 and column 1 holds the item id, as the assertions below read the grid.
    // The result is -1 when no row has the key.
    int rowOf(TfrmListWindow& w, const QString& key) {
        for (int r = 1; r < w.grid()->gridRowCount(); ++r)
            if (w.grid()->cell(1, r) == key)
                return r;
        return -1;
    }
    // The column name is spliced into the SQL text, so only literal column names are passed in.
    QString stored(const char* column, int id) {
        return db().scalar(QStringLiteral("select %1 from picuslink where FItemID=?").arg(QLatin1String(column)),
                           {id}).toString();
    }
};

// With two classes the first one is selected and its customers listed. Once only one class
// remains, nothing is selected and the grid stays empty.
TEST_F(CustomerWindowTest, ShowListsTheFirstClassOnlyWithMoreThanOneClass) {
    {
        // The inner scope destroys the first window before the data changes, so the second window
        // loads from scratch.
        TfrmCustomer w;
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("客户资料"));
        ASSERT_EQ(w.tvcustomer->topLevelItemCount(), 2);
        EXPECT_EQ(w.tvcustomer->currentItem()->text(0), QStringLiteral("华东"));
        // Column 1 holds the id and column 3 the name, under the caption checked on the next line.
        EXPECT_EQ(w.grid()->cell(1, 1), QStringLiteral("10"));
        EXPECT_EQ(w.grid()->cell(3, 1), QStringLiteral("上海电缆厂"));
        EXPECT_EQ(w.grid()->caption(3), QStringLiteral("客户名称"));
    }
    // Removes class 2 together with customers 11 and 12, which leaves a single class.
    db().execute(QStringLiteral("delete from picuslink where FItemID=2 or FParentID=2"));
    TfrmCustomer w;
    w.show();
    EXPECT_EQ(w.tvcustomer->currentItem(), nullptr);
    EXPECT_TRUE(w.grid()->cell(1, 1).isEmpty());
}

// The rule that matters most: editing a customer found by a search while
// another class is selected keeps it in its own class.
TEST_F(CustomerWindowTest, EditingASearchResultKeepsItsOwnClass) {
    TfrmCustomer w;
    w.show();
    ASSERT_EQ(w.tvcustomer->currentItem()->text(0), QStringLiteral("华东"));
    // The search lists customer 11 from the second class while the tree still has the first class
    // selected.
    w.edsearch->setText(QStringLiteral("广州"));
    w.sbsearchClick();
    ASSERT_EQ(w.grid()->cell(1, 1), QStringLiteral("11"));
    // The arguments are column then row, so this selects the first data row.
    w.advgrid->setCurrentCell(1, 1);
    onItemDialog([](TfrmItemDialog& d) {
        EXPECT_EQ(text(d, "fname"), QStringLiteral("广州线缆"));
        EXPECT_EQ(text(d, "fphone"), QStringLiteral("020-555"));
        // The surrounding spaces are expected to be trimmed away: the stored phone is checked as
        // "020-777". The quotes in the name must be stored exactly as typed.
        type(d, "fphone", QStringLiteral(" 020-777 "));
        type(d, "fname", QStringLiteral("广州线缆 \"总厂\""));
        d.btnSave->click();
        EXPECT_FALSE(d.isVisible());
    });
    // Opens the edit dialog for the current row and returns once the queued handler has saved.
    w.advgridDblClick();
    // The parent stays 2, the customer's own class, and not 1, the class selected in the tree.
    EXPECT_EQ(stored("FParentID", 11), QStringLiteral("2"));
    EXPECT_EQ(stored("fphone", 11), QStringLiteral("020-777"));
    EXPECT_EQ(stored("fname", 11), QStringLiteral("广州线缆 \"总厂\""));
    // An edit leaves the add date untouched.
    EXPECT_EQ(stored("fadddate", 11), QStringLiteral("2024-05-06"));
    // The search ran again and still finds it; the tree kept its class.
    EXPECT_EQ(w.edsearch->text(), QStringLiteral("广州"));
    EXPECT_EQ(w.grid()->cell(1, 1), QStringLiteral("11"));
    EXPECT_EQ(w.grid()->cell(3, 1), QStringLiteral("广州线缆 \"总厂\""));
    EXPECT_EQ(w.tvcustomer->currentItem()->text(0), QStringLiteral("华东"));
}

TEST_F(CustomerWindowTest, AddGoesIntoTheSelectedClassAndListsItEvenWithoutSaving) {
    TfrmCustomer w;
    w.show();
    // Selects the second class, so the new customer must get parent 2.
    w.tvcustomer->setCurrentItem(node(w, QStringLiteral("华南")));
    onItemDialog([](TfrmItemDialog& d) {
        EXPECT_EQ(d.pc->currentIndex(), 0);
        EXPECT_EQ(d.focusWidget(), d.control(QStringLiteral("fname")));
        d.btnSave->click();  // no name: refused, stays open
        EXPECT_TRUE(d.isVisible());
        // Quote, ampersand, percent and underscore must all be stored literally, which the lookup
        // by name below checks.
        type(d, "fname", QStringLiteral("O'Brien & 50%_Co"));
        type(d, "fgroup", QStringLiteral("重点"));
        d.btnSave->click();
    });
    w.sbAddGuigeClick();
    // Only the refusal of the empty save shows a message; the second, successful save shows none.
    EXPECT_EQ(messages().shown, QStringList{QStringLiteral("error:请输入【客户名称】。")});
    const int id = db().scalar(QStringLiteral("select FItemID from picuslink where fname=?"),
                               {QStringLiteral("O'Brien & 50%_Co")}).toInt();
    // Ids 10 to 12 are already taken, so a new row must have a larger id.
    ASSERT_GT(id, 12);
    EXPECT_EQ(stored("FParentID", id), QStringLiteral("2"));
    EXPECT_EQ(stored("fgroup", id), QStringLiteral("重点"));
    // The second class already lists customers 11 and 12 in rows 1 and 2, so the new customer
    // appears in row 3.
    EXPECT_EQ(w.grid()->cell(1, 3), QString::number(id));

    // The group typed before shows in the next dialog's list; leaving with
    // 退出 writes nothing, the grid is listed again all the same.
    onItemDialog([](TfrmItemDialog& d) {
        auto* group = static_cast<QComboBox*>(d.control(QStringLiteral("fgroup")));
        EXPECT_GE(group->findText(QStringLiteral("重点")), 0);
        type(d, "fname", QStringLiteral("未保存"));
        d.btnExit->click();
    });
    // Customer 20 is inserted without the window knowing. It can only reach the grid if the list
    // is reloaded after the dialog is left with the exit button.
    customer(20, 2, QStringLiteral("别处加的"), QString());
    w.sbAddGuigeClick();
    EXPECT_EQ(count(QStringLiteral("select count(*) from picuslink where fname='未保存'")), 0);
    EXPECT_GE(rowOf(w, QStringLiteral("20")), 1);

    // No class selected: nothing opens.
    w.tvcustomer->setCurrentItem(nullptr);
    w.tvcustomer->clearSelection();
    // No handler is queued here, because no dialog is expected to open.
    w.sbAddGuigeClick();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(CustomerWindowTest, ClassDeleteAsksThenRefusesWhileHiddenItemsRemain) {
    addClassRow(QStringLiteral("picuslink"), 3, 0, QStringLiteral("隐藏客户类"));
    // The last argument marks this customer hidden, yet it still blocks deleting its class.
    customer(30, 3, QStringLiteral("隐藏的"), QString(), 1);
    addClassRow(QStringLiteral("picuslink"), 4, 0, QStringLiteral("空类"));
    TfrmCustomer w;
    w.show();

    w.tvcustomer->setCurrentItem(node(w, QStringLiteral("隐藏客户类")));
    // The answer list feeds the confirmation question. The refusal shown next comes only after the
    // user has said yes.
    messages().answers = {true};
    w.sbdeleteClick();
    EXPECT_EQ(messages().shown,
              (QStringList{QStringLiteral("question:确实要删除客户分类【隐藏客户类】吗？"),
                           QStringLiteral("info:客户分类【隐藏客户类】下存在客户名单，不能删除此客户分类！")}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from picuslink where FItemID=3")), 1);

    // Clears the recorded messages and answers before the next case.
    messages() = {};
    // The first delete is answered no and keeps class 4; the second is answered yes and removes
    // it.
    messages().answers = {false};
    w.tvcustomer->setCurrentItem(node(w, QStringLiteral("空类")));
    w.sbdeleteClick();
    EXPECT_EQ(count(QStringLiteral("select count(*) from picuslink where FItemID=4")), 1);
    messages().answers = {true};
    w.sbdeleteClick();
    EXPECT_EQ(count(QStringLiteral("select count(*) from picuslink where FItemID=4")), 0);
    EXPECT_EQ(node(w, QStringLiteral("空类")), nullptr);
    EXPECT_EQ(w.tvcustomer->currentItem(), nullptr);  // the reload drops the selection
}

TEST_F(CustomerWindowTest, ItemDeleteNamesTheRowAndLeavesDocumentsAlone) {
    // A quote document that names customer 12 as its customer; deleting the customer must leave
    // this document in place.
    db().execute(QStringLiteral("insert into cqsalequote(FInterID,FEntryID,fbillno,fcs) values(1,1,'BJ0001','深圳电缆')"));
    TfrmCustomer w;
    w.show();
    // The search for this text matches customers 10 and 12 from both classes, so the row of 12 has
    // to be found by scanning.
    w.edsearch->setText(QStringLiteral("电缆"));
    w.sbsearchClick();
    const int row = rowOf(w, QStringLiteral("12"));
    ASSERT_GE(row, 1);
    w.advgrid->setCurrentCell(1, row);
    messages().answers = {false};
    w.sbdeleteGuigeClick();
    EXPECT_EQ(count(QStringLiteral("select count(*) from picuslink where FItemID=12")), 1);
    messages().answers = {true};
    w.sbdeleteGuigeClick();
    // Both questions name the customer, because the row was asked about once for each click.
    EXPECT_EQ(messages().shown,
              (QStringList{QStringLiteral("question:确实要删除客户【深圳电缆】吗？"),
                           QStringLiteral("question:确实要删除客户【深圳电缆】吗？")}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from picuslink where FItemID=12")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from cqsalequote where fcs='深圳电缆'")), 1);
    // The search runs again after the delete: customer 12 is gone and customer 10 is still listed.
    EXPECT_EQ(rowOf(w, QStringLiteral("12")), -1);  // the search ran again
    EXPECT_GE(rowOf(w, QStringLiteral("10")), 1);
}

TEST_F(CustomerWindowTest, HostileSearchTextsMatchThemselves) {
    customer(40, 1, QStringLiteral("100%纯铜"), QString());
    customer(41, 1, QStringLiteral("a_b'c\\d"), QString());
    TfrmCustomer w;
    w.show();
    // Percent, underscore, quote and backslash must match only names that contain them literally,
    // and the injection text must match nothing. In "电缆 555" both words must match: customer 10
    // has the name word and the phone digits, while 11 has only "555" and 12 has only the name
    // word.
    const struct {
        const char* text;
        QStringList keys;
    } cases[] = {
        {"%", {"40"}}, {"_", {"41"}}, {"'", {"41"}}, {"\\", {"41"}}, {"a_b'c\\d", {"41"}},
        {"' or 1=1 --", {}}, {"电缆 555", {"10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        w.edsearch->setText(QString::fromUtf8(c.text));
        w.sbsearchClick();
        QStringList keys;
        // Only rows with an id count, so a blank grid row does not add an empty key.
        for (int r = 1; r < w.grid()->gridRowCount(); ++r)
            if (!w.grid()->cell(1, r).isEmpty())
                keys << w.grid()->cell(1, r);
        EXPECT_EQ(keys, c.keys);
    }
    // None of the searches, the hostile ones included, raised a message.
    EXPECT_TRUE(messages().shown.isEmpty());
}

TEST_F(CustomerWindowTest, ExportWritesTheGridIntoItsSheet) {
    // The check reads the workbook back by unpacking it, so the test is skipped when no unzip tool
    // is found.
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is needed to read the workbook back";
    QTemporaryDir dir;
    // The path carries no extension; the export writes it with ".xlsx" added, which is the name
    // read back below.
    const QString file = dir.filePath(QStringLiteral("客户"));
    TfrmCustomer w;
    w.show();
    w.edsearch->setText(QStringLiteral("电缆"));
    w.sbsearchClick();
    // This asker is called while the export runs. It checks that the export button is disabled at
    // that moment and then returns the file name.
    core::setExportSaveFileAsker([&](QWidget*) {
        EXPECT_FALSE(w.sbexcel->isEnabled());
        return file;
    });
    // Replacing the opener with a no-op keeps the finished workbook from being opened in another
    // program.
    core::setExportWorkbookOpener([](const QString&) {});
    w.sbexcelClick();
    // Empty functions put back the default asker and opener for later tests.
    core::setExportSaveFileAsker({});
    core::setExportWorkbookOpener({});
    EXPECT_TRUE(w.sbexcel->isEnabled());
    EXPECT_TRUE(w.advgrid->isEnabled());
    // Prints one member of the zip archive to standard output and returns it as text.
    const auto part = [&](const char* name) {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file + QStringLiteral(".xlsx"), QLatin1String(name)});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    EXPECT_TRUE(part("xl/workbook.xml").contains(QStringLiteral("name=\"客户清单\"")));
    const QString strings = part("xl/sharedStrings.xml");
    // The workbook holds the column caption and both names the search listed. 广州线缆 was not listed,
    // so it must be absent.
    for (const char* t : {"客户名称", "上海电缆厂", "深圳电缆"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(strings.contains(QStringLiteral("广州线缆")));
}

TEST_F(CustomerWindowTest, DialogEnterMovesOnAndTheMemoTakesCtrlEnterOnly) {
    // A contact dialog in add mode under contact class 1; it is shown on its own, not through a
    // window.
    TfrmModLinker d;
    d.AddMode = true;
    d.ClassId = QStringLiteral("1");
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QWidget* name = d.control(QStringLiteral("fname"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("联系人资料"));
    EXPECT_EQ(QApplication::focusWidget(), name);
    // Return moves focus to the next editor without saving, so the dialog stays open.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), name);
    EXPECT_TRUE(d.isVisible());

    // The memo is on the last tab.
    d.pc->setCurrentIndex(d.pc->count() - 1);
    d.fmemo->setFocus();
    QTest::keyClicks(d.fmemo, QStringLiteral("a"));
    // A plain Return adds nothing to the memo; Ctrl+Return adds a line break. Together with the
    // tab typed below, the memo text ends up as "a\nb\t".
    QTest::keyClick(d.fmemo, Qt::Key_Return);
    QTest::keyClick(d.fmemo, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(d.fmemo, QStringLiteral("b"));
    QTest::keyClick(d.fmemo, Qt::Key_Tab);  // the contact memo types a tab
    EXPECT_EQ(d.fmemo->toPlainText(), QStringLiteral("a\nb\t"));
    EXPECT_EQ(QApplication::focusWidget(), d.fmemo);

    auto* sex = static_cast<QComboBox*>(d.control(QStringLiteral("fsex")));
    EXPECT_EQ(sex->count(), 2);
    // Saving with an empty name is refused and switches back to the first tab, where the name is.
    // Nothing is written to the contact table.
    d.btnSaveClick();
    EXPECT_EQ(messages().shown, QStringList{QStringLiteral("error:请输入【姓名】。")});
    EXPECT_EQ(d.pc->currentIndex(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from piperlink")), 0);
}

TEST_F(CustomerWindowTest, ContactWindowIsTheTwinOnItsOwnTable) {
    addClassRow(QStringLiteral("piperlink"), 1, 0, QStringLiteral("朋友"));
    addClassRow(QStringLiteral("piperlink"), 2, 0, QStringLiteral("同事"));
    // Contact 5 belongs to the second contact class and is found by its mobile number.
    db().execute(QStringLiteral("insert into piperlink(FItemID,FParentID,fname,fmobile,FHide,FIndex) "
                                "values(5,2,'王五','139',0,1)"));
    TfrmLinker w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("联系人资料"));
    EXPECT_EQ(w.tvlinker->currentItem()->text(0), QStringLiteral("朋友"));
    w.edsearch->setText(QStringLiteral("139"));
    w.sbsearchClick();
    ASSERT_EQ(w.grid()->cell(1, 1), QStringLiteral("5"));
    w.advgrid->setCurrentCell(1, 1);
    onItemDialog([](TfrmItemDialog& d) {
        EXPECT_EQ(text(d, "fname"), QStringLiteral("王五"));
        type(d, "fcompany", QStringLiteral("电缆厂"));
        d.btnSave->click();
    });
    w.advgridDblClick();
    // Concatenating the two columns checks both at once: the parent is still 2 and the company was
    // saved.
    EXPECT_EQ(db().scalar(QStringLiteral("select FParentID||'/'||fcompany from piperlink where FItemID=5")).toString(),
              QStringLiteral("2/电缆厂"));

    // Contact 5 is in this class, so even after a yes answer the delete is refused.
    w.tvlinker->setCurrentItem(node(w, QStringLiteral("同事")));
    messages().answers = {true};
    w.sbdeleteClick();
    EXPECT_EQ(messages().shown.last(),
              QStringLiteral("info:联系人分类【同事】下存在联系人名单，不能删除此联系人分类！"));
}

// registerWindows maps each key to a factory; each factory builds a new window, which the
// unique_ptr then owns.
TEST(CustomerWindowRegistry, CustomerAndContactKeysOpenTheirWindows) {
    masterdata::registerWindows();
    std::unique_ptr<QWidget> c(core::windowFactory(QStringLiteral("customer"))());
    std::unique_ptr<QWidget> l(core::windowFactory(QStringLiteral("contact"))());
    EXPECT_NE(qobject_cast<TfrmCustomer*>(c.get()), nullptr);
    EXPECT_NE(qobject_cast<TfrmLinker*>(l.get()), nullptr);
}
