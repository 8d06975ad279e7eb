// The library window's show step, class selection, deletes and refreshes.
#include "masterdatafixture.h"

#include "core/classtrees.h"
#include "core/gridexport.h"
#include "core/windowregistry.h"
#include "masterdata/productwindow.h"
#include "masterdata/windows.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace masterdata;
using masterdatatest::MasterdataTest;
using masterdatatest::messages;

// Helpers that look up items in the class tree by their displayed text.
class ProductWindowTest : public MasterdataTest {
protected:
    // Returns the first item anywhere in the tree whose text equals name, or null if there is
    // none.
    QTreeWidgetItem* node(TfrmProduct& w, const QString& name) {
        const auto found = w.tvproduct->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Counts every item at any depth by matching all texts against the wildcard "*".
    int nodes(TfrmProduct& w) {
        return int(w.tvproduct->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive).size());
    }
};

// With one class there is one tree node; then nothing is selected and the grid shows no product.
// With three visible nodes, the first top class is selected and its products are listed.
TEST_F(ProductWindowTest, ShowSelectsFirstTopClassOnlyWithMoreThanOneNode) {
    addProductClass(1, 0, QStringLiteral("电力电缆"));
    addProduct(10, 1, QStringLiteral("YJV"), QStringLiteral("1"));
    {
        // Scoped so that this window is destroyed before the second one is built with more
        // classes.
        TfrmProduct w;
        w.show();
        EXPECT_EQ(nodes(w), 1);
        EXPECT_EQ(w.tvproduct->currentItem(), nullptr);
        EXPECT_TRUE(w.grid()->cell(1, 1).isEmpty());
    }
    addProductClass(2, 0, QStringLiteral("控制电缆"));
    addProductClass(3, 2, QStringLiteral("KVV"));
    addProductClass(4, 2, QStringLiteral("隐藏"), 1);
    addProduct(11, 3, QStringLiteral("KVV"), QStringLiteral("4*1.5"));
    TfrmProduct w;
    w.show();
    // Class 4 is hidden, which leaves 电力电缆, 控制电缆 and KVV.
    EXPECT_EQ(nodes(w), 3);  // hidden classes are not shown
    ASSERT_NE(w.tvproduct->currentItem(), nullptr);
    EXPECT_EQ(w.tvproduct->currentItem()->text(0), QStringLiteral("电力电缆"));
    // Column 1 holds the model key and column 0 the row number, starting at 1; column 5 is
    // captioned as the model.
    EXPECT_EQ(w.grid()->cell(1, 1), QStringLiteral("10"));
    EXPECT_EQ(w.grid()->cell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(w.grid()->caption(5), QStringLiteral("型号"));
    // A top class with a subclass starts expanded.
    EXPECT_TRUE(node(w, QStringLiteral("控制电缆"))->isExpanded());

    // A top class lists only its own products; the subclass lists its own.
    w.tvproduct->setCurrentItem(node(w, QStringLiteral("控制电缆")));
    // KVV's product 11 sits in the subclass, so it is not listed under 控制电缆.
    EXPECT_TRUE(w.grid()->cell(1, 1).isEmpty());
    w.tvproduct->setCurrentItem(node(w, QStringLiteral("KVV")));
    EXPECT_EQ(w.grid()->cell(1, 1), QStringLiteral("11"));
}

// What the user does: click a class in the tree, or walk to it with the
// arrow keys. Each time the grid lists that class's own products.
TEST_F(ProductWindowTest, ClickedOrKeyedClassListsItsProducts) {
    // Class 1's products live only in subclass 2, while class 3 owns product 11 itself and its
    // subclass 4 owns product 12.
    addProductClass(1, 0, QStringLiteral("电力电缆"));
    addProductClass(2, 1, QStringLiteral("交联电力电缆"));
    addProductClass(3, 0, QStringLiteral("控制电缆"));
    addProductClass(4, 3, QStringLiteral("普通控制电缆"));
    addProduct(10, 2, QStringLiteral("YJV"), QStringLiteral("3*95"));
    addProduct(11, 3, QStringLiteral("KVV"), QStringLiteral("4*1.5"));
    addProduct(12, 4, QStringLiteral("KVV"), QStringLiteral("7*1.5"));
    TfrmProduct w;
    w.show();
    // The clicks below need the window on screen so that the tree has real item rectangles.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(w.grid()->cell(1, 1).isEmpty());  // the top class has none of its own

    // The last click returns to 电力电缆, which owns nothing itself, so an empty key is expected.
    const struct {
        const char16_t* name;
        const char16_t* product;
    } clicks[] = {
        {u"交联电力电缆", u"10"}, {u"控制电缆", u"11"}, {u"普通控制电缆", u"12"}, {u"电力电缆", u""}};
    for (const auto& c : clicks) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        QTreeWidgetItem* item = node(w, name);
        ASSERT_NE(item, nullptr);
        const QRect rect = w.tvproduct->visualItemRect(item);
        ASSERT_TRUE(rect.isValid());  // visible: its top class is expanded
        // A real click in the viewport, so the selection goes through the tree's own mouse
        // handling rather than through setCurrentItem.
        QTest::mouseClick(w.tvproduct->viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_EQ(w.tvproduct->currentItem(), item);
        EXPECT_EQ(w.grid()->cell(1, 1), QString::fromUtf16(c.product));
    }

    // Down from the top class reaches its subclass.
    w.tvproduct->setFocus();
    // The loop ended on 电力电缆, so Down moves to its first child and lists product 10.
    QTest::keyClick(w.tvproduct, Qt::Key_Down);
    EXPECT_EQ(w.tvproduct->currentItem(), node(w, QStringLiteral("交联电力电缆")));
    EXPECT_EQ(w.grid()->cell(1, 1), QStringLiteral("10"));
}

TEST_F(ProductWindowTest, SearchThenClassSelectionEmptiesTheSearchBox) {
    addProductClass(1, 0, QStringLiteral("电力电缆"));
    addProductClass(2, 0, QStringLiteral("控制电缆"));
    addProduct(10, 1, QStringLiteral("YJV"), QStringLiteral("3*95"));
    addProduct(11, 2, QStringLiteral("KVV"), QStringLiteral("4*1.5"));
    addProduct(12, 2, QStringLiteral("KVVP"), QStringLiteral("3*95"));
    TfrmProduct w;
    w.show();
    // The padded text still matches. Results are ordered by model, so KVVP (12) comes before YJV
    // (10), and the search leaves the tree's selection alone.
    w.edsearch->setText(QStringLiteral(" 3*95 "));
    w.sbsearchClick();
    EXPECT_EQ(w.grid()->cell(1, 1), QStringLiteral("12"));
    EXPECT_EQ(w.grid()->cell(1, 2), QStringLiteral("10"));
    EXPECT_EQ(w.tvproduct->currentItem()->text(0), QStringLiteral("电力电缆"));  // unchanged
    // Picking a class clears the search box and lists that class's own product 11 instead of the
    // search result.
    w.tvproduct->setCurrentItem(node(w, QStringLiteral("控制电缆")));
    EXPECT_TRUE(w.edsearch->text().isEmpty());
    EXPECT_EQ(w.grid()->cell(1, 1), QStringLiteral("11"));
}

TEST_F(ProductWindowTest, ClassDeleteAsksFirstThenGuardsCountingHiddenRows) {
    addProductClass(1, 0, QStringLiteral("电力电缆"));
    addProductClass(2, 1, QStringLiteral("隐藏分类"), 1);
    addProductClass(3, 0, QStringLiteral("控制电缆"));
    addProduct(10, 3, QStringLiteral("KVV"), QStringLiteral("1"), 1);
    addProductClass(4, 0, QStringLiteral("空类"));
    addProductClass(5, 4, QStringLiteral("空分类"));
    TfrmProduct w;
    w.show();

    // No: nothing counted, nothing deleted.
    w.tvproduct->setCurrentItem(node(w, QStringLiteral("电力电缆")));
    // messages() records each shown message as kind:text and hands out the queued answers.
    // Answering No to the question stops before any guard runs.
    messages().answers = {false};
    w.sbdeleteClick();
    EXPECT_EQ(messages().shown, QStringList{QStringLiteral("question:确实要删除电缆大类【电力电缆】吗？")});

    const struct {
        const char16_t* name;
        const char16_t* refusal;
    } refused[] = {
        {u"电力电缆", u"info:电缆大类【电力电缆】下存在电缆分类，不能删除此电缆大类！"},
        {u"控制电缆", u"info:电缆分类【控制电缆】下存在电缆规格，不能删除此电缆分类！"},
    };
    // Answering Yes lets the guard run, so its refusal is the second message; class 1's subclass
    // and class 3's product are both hidden, yet both still block the delete.
    for (const auto& r : refused) {
        messages() = {};
        messages().answers = {true};
        w.tvproduct->setCurrentItem(node(w, QString::fromUtf16(r.name)));
        w.sbdeleteClick();
        ASSERT_EQ(messages().shown.size(), 2);
        EXPECT_EQ(messages().shown[1], QString::fromUtf16(r.refusal));
    }
    // Both refusals left all five classes in place.
    EXPECT_EQ(count(QStringLiteral("select count(*) from cqproductclass")), 5);

    messages() = {};
    messages().answers = {true};
    w.tvproduct->setCurrentItem(node(w, QStringLiteral("空分类")));
    // An empty subclass passes the guard, so the question is the only message.
    w.sbdeleteClick();
    EXPECT_EQ(messages().shown, QStringList{QStringLiteral("question:确实要删除电缆分类【空分类】吗？")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from cqproductclass where FClassID=5")), 0);
    // The rebuilt tree no longer has the node, and the toggle shows 收起 again, the text it carries
    // while the tree is expanded.
    EXPECT_EQ(node(w, QStringLiteral("空分类")), nullptr);
    EXPECT_EQ(w.sbtvce->text(), QStringLiteral("收起"));
}

TEST_F(ProductWindowTest, ProductDeleteRefreshesSearchOrClass) {
    addProductClass(1, 0, QStringLiteral("电力电缆"));
    addProductClass(2, 0, QStringLiteral("控制电缆"));
    // Product 10 carries the name 电力, which becomes the first part of the delete question.
    addProduct(10, 1, QStringLiteral("YJV"), QStringLiteral("1"), 0, QStringLiteral("电力"));
    addProduct(11, 1, QStringLiteral("YJV"), QStringLiteral("2"));
    addProduct(12, 2, QStringLiteral("YJVR"), QStringLiteral("3"));
    TfrmProduct w;
    w.show();
    w.edsearch->setText(QStringLiteral("yjv"));
    w.sbsearchClick();
    // The search "yjv" lists 10, 11 and 12 across both classes.
    ASSERT_EQ(w.grid()->cell(1, 3), QStringLiteral("12"));
    w.advgrid->setCurrentCell(1, 1);
    messages().answers = {true};
    // Deleting row 1 removes product 10; because there is search text, the search runs again
    // instead of the class being reloaded.
    w.sbdeleteGuigeClick();
    EXPECT_EQ(messages().shown, QStringList{QStringLiteral("question:确实要删除电缆产品【电力 YJV 1】吗？")});
    // The search ran again: the other class's product is still listed.
    EXPECT_EQ(w.grid()->cell(1, 1), QStringLiteral("11"));
    EXPECT_EQ(w.grid()->cell(1, 2), QStringLiteral("12"));

    w.edsearch->clear();
    // Row 1 still holds product 11 from the search result.
    w.advgrid->setCurrentCell(1, 1);
    messages().answers = {true};
    w.sbdeleteGuigeClick();
    // Without search text the selected class (now empty) is listed again,
    // not the search result that still held product 12.
    EXPECT_EQ(count(QStringLiteral("select count(*) from cqproduct")), 1);
    // The grid for the emptied class keeps two rows, and row 1 has no key.
    EXPECT_EQ(w.grid()->gridRowCount(), 2);
    EXPECT_TRUE(w.grid()->cell(1, 1).isEmpty());

    // Answering No keeps the product.
    w.tvproduct->setCurrentItem(node(w, QStringLiteral("控制电缆")));
    // Under 控制电缆, row 1 is product 12, the last product left.
    w.advgrid->setCurrentCell(1, 1);
    messages().answers = {false};
    w.sbdeleteGuigeClick();
    EXPECT_EQ(count(QStringLiteral("select count(*) from cqproduct")), 1);
}

TEST_F(ProductWindowTest, ExpandCollapseToggleAndExportReenables) {
    addProductClass(1, 0, QStringLiteral("电力电缆"));
    addProductClass(2, 1, QStringLiteral("YJV"));
    TfrmProduct w;
    w.show();
    // The toggle's text is set to 收起 first; a click then collapses the tree and shows 展开, and a
    // second click expands it again and restores 收起.
    w.sbtvce->setText(QStringLiteral("收起"));
    w.sbtvceClick();
    EXPECT_EQ(w.sbtvce->text(), QStringLiteral("展开"));
    EXPECT_FALSE(node(w, QStringLiteral("电力电缆"))->isExpanded());
    w.sbtvceClick();
    EXPECT_EQ(w.sbtvce->text(), QStringLiteral("收起"));
    EXPECT_TRUE(node(w, QStringLiteral("电力电缆"))->isExpanded());

    bool asked = false;
    // The hook stands in for the save-file dialog. While it runs, the export button and the grid
    // must be disabled, and returning an empty name cancels the export.
    core::setExportSaveFileAsker([&](QWidget*) {
        asked = true;
        EXPECT_FALSE(w.sbexcel->isEnabled());
        EXPECT_FALSE(w.advgrid->isEnabled());
        return QString();  // the user cancels
    });
    w.sbexcelClick();
    // Resets the hook so this test's replacement does not outlive it.
    core::setExportSaveFileAsker({});
    EXPECT_TRUE(asked);
    // After the cancelled export, both controls are enabled again.
    EXPECT_TRUE(w.sbexcel->isEnabled());
    EXPECT_TRUE(w.advgrid->isEnabled());
}

TEST(ProductWindowRegistry, ProductKeyOpensTheLibrary) {
    // Registering the windows makes the "product" key build the library window rather than a
    // picker, with the library's title.
    masterdata::registerWindows();
    const core::WindowFactory factory = core::windowFactory(QStringLiteral("product"));
    ASSERT_TRUE(factory);
    // The test owns the built widget and deletes it at the end of scope.
    std::unique_ptr<QWidget> w(factory());
    auto* library = qobject_cast<TfrmProduct*>(w.get());
    ASSERT_NE(library, nullptr);
    EXPECT_FALSE(library->SelectMode);
    EXPECT_EQ(library->windowTitle(), QStringLiteral("电缆产品库"));
}

// Minimizing, maximizing and restoring the library in the main window is not
// a new opening: what the user searched for is still there.
TEST_F(ProductWindowTest, MinimizedMaximizedAndRestoredKeepsSearchAndGrid) {
    addProductClass(1, 0, QStringLiteral("电力电缆"));
    addProductClass(2, 0, QStringLiteral("控制电缆"));
    addProduct(10, 1, QStringLiteral("YJV"), QStringLiteral("3*95"));
    addProduct(11, 2, QStringLiteral("KVV"), QStringLiteral("4*1.5"));
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    // Allocated with new because the sub-window takes the widget over and deletes it along with
    // the area.
    auto* w = new TfrmProduct;
    QMdiSubWindow* sub = area.addSubWindow(w);
    sub->show();
    // Adding and showing the sub-window runs the show step, which selects and lists the first
    // class.
    ASSERT_EQ(w->grid()->cell(1, 1), QStringLiteral("10"));  // the first class
    w->edsearch->setText(QStringLiteral("KVV"));
    w->sbsearchClick();
    ASSERT_EQ(w->grid()->cell(1, 1), QStringLiteral("11"));
    using Step = void (QWidget::*)();
    // Each step changes the sub-window's state; minimizing, maximizing or restoring must not act
    // as a fresh show that reselects the first class and drops the search.
    const std::pair<const char*, Step> steps[] = {
        {"minimize", &QWidget::showMinimized}, {"restore", &QWidget::showNormal},
        {"maximize", &QWidget::showMaximized}, {"minimize", &QWidget::showMinimized},
        {"maximize", &QWidget::showMaximized}, {"restore", &QWidget::showNormal},
        {"maximize", &QWidget::showMaximized}, {"restore", &QWidget::showNormal},
        {"minimize", &QWidget::showMinimized}, {"restore", &QWidget::showNormal}};
    for (const auto& [name, step] : steps) {
        (sub->*step)();
        // Lets each step's state-change and show events be handled before the checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(w->edsearch->text(), QStringLiteral("KVV")) << name;
        EXPECT_EQ(w->grid()->cell(1, 1), QStringLiteral("11")) << name;
    }
}

// A pasted wall of text is refused with the bound, not sent to the database.
TEST_F(ProductWindowTest, OverlongSearchIsRefusedWithTheBound) {
    addProductClass(1, 0, QStringLiteral("电力电缆"));
    addProductClass(2, 0, QStringLiteral("控制电缆"));
    addProduct(10, 1, QStringLiteral("YJV"), QStringLiteral("3*95"));
    TfrmProduct w;
    w.show();
    ASSERT_EQ(w.grid()->cell(1, 1), QStringLiteral("10"));
    // 700 copies of one character exceed the 200-character bound named in the refusal.
    w.edsearch->setText(QString(700, QChar(0x94DC)));
    w.sbsearchClick();
    EXPECT_EQ(messages().shown, QStringList{QStringLiteral("info:搜索内容太长，最多只能输入200个字符。")});
    // The refused search leaves the grid on class 1's product.
    EXPECT_EQ(w.grid()->cell(1, 1), QStringLiteral("10"));
}
