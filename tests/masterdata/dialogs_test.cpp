// The class and product dialogs: captions, refusals with their focus, the
// duplicate setting, and what a save leaves in the database.
#include "masterdatafixture.h"

#include "core/sysparas.h"
#include "masterdata/classdialogs.h"
#include "masterdata/productdialog.h"
#include "platform/database.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace masterdata;
using masterdatatest::MasterdataTest;
using masterdatatest::messages;

namespace {
// The confirm button is looked up by object name, so each dialog used here must name its button
// btnYES.
void clickYes(QDialog& d) {
    d.findChild<QPushButton*>(QStringLiteral("btnYES"))->click();
}

// Fills the product fields: name, model, spec and unit. The unit is set as the combo box's edit
// text.
void fill(TfrmAddGuige& d, const QString& xinghao, const QString& guige) {
    d.edname->setText(QStringLiteral("电力电缆"));
    d.edXinghao->setText(xinghao);
    d.edGuige->setText(guige);
    d.edUnit->setEditText(QStringLiteral("米"));
}
}  // namespace

class ProductDialogTest : public MasterdataTest {};

TEST_F(ProductDialogTest, DuplicateModesRefuseAskOrIgnore) {
    // This existing product in class 1, with model YJV and spec 3*95, is the duplicate that each
    // case runs into.
    addProduct(1, 1, QStringLiteral("YJV"), QStringLiteral("3*95"));
    // Duplicates are found on model and spec joined and compared without regard to case. "yj" plus
    // "V3*95" gives "yjV3*95", which matches "YJV3*95". Mode 1 refuses, mode 2 asks and saves only
    // on yes, and mode 3 saves without a word.
    const struct {
        const char* mode;
        QList<bool> answers;
        QStringList shown;
        bool saved;
    } cases[] = {
        {"1", {}, {QStringLiteral("info:【型号规格】已经使用，系统不允许有重复的型号规格存在，请重新输入！")}, false},
        {"2", {false}, {QStringLiteral("question:【型号规格】已经使用，是否继续保存？")}, false},
        {"2", {true}, {QStringLiteral("question:【型号规格】已经使用，是否继续保存？")}, true},
        {"3", {}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // A global setting, changed for each case before the dialog is built.
        SysParas.DuplicateProductMode = QString::fromLatin1(c.mode);
        messages() = {};
        messages().answers = c.answers;
        // The row count is taken per case because the saving cases add rows one after another.
        const int before = count(QStringLiteral("select count(*) from cqproduct"));
        TfrmAddGuige d;
        d.AddMode = true;
        d.ClassId = QStringLiteral("1");
        d.show();
        fill(d, QStringLiteral("yj"), QStringLiteral("V3*95"));  // joined text, other case
        clickYes(d);
        EXPECT_EQ(messages().shown, c.shown);
        EXPECT_EQ(d.Saved, c.saved);
        EXPECT_EQ(count(QStringLiteral("select count(*) from cqproduct")), before + (c.saved ? 1 : 0));
        // A refused save leaves the dialog open, puts focus on the model edit, and keeps what was
        // typed.
        if (!c.saved) {
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.focusWidget(), d.edXinghao);
            EXPECT_EQ(d.edGuige->text(), QStringLiteral("V3*95"));  // typed values kept
        }
    }
}

TEST_F(ProductDialogTest, RefusalsPointAtTheirEditAndKeepValues) {
    SysParas.DuplicateProductMode = QStringLiteral("1");
    TfrmAddGuige d;
    d.ClassId = QStringLiteral("1");
    d.ClassTitle = QStringLiteral("YJV类");
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("新增型号规格  分类:YJV类"));
    fill(d, QStringLiteral("YJV"), QStringLiteral("1"));
    // Index 2 is the third sale price. A comma as the decimal mark is refused.
    d.edSalePrice[2]->setText(QStringLiteral("12,5"));
    clickYes(d);
    EXPECT_EQ(messages().shown, QStringList{QStringLiteral("info:【销售价3】输入错误！")});
    EXPECT_EQ(d.focusWidget(), d.edSalePrice[2]);
    EXPECT_EQ(d.edSalePrice[2]->text(), QStringLiteral("12,5"));
    EXPECT_FALSE(d.Saved);

    // A dot as the decimal mark is accepted; the count below matches the typed text.
    d.edSalePrice[2]->setText(QStringLiteral("12.50"));
    d.edWeight->setText(QStringLiteral("0.8"));
    clickYes(d);
    EXPECT_TRUE(d.Saved);
    EXPECT_EQ(count(QStringLiteral("select count(*) from cqproduct where FSalePrice3='12.50' and FWeight='0.8'")), 1);
}

TEST_F(ProductDialogTest, EditLoadsTextsAndNeverMeetsItself) {
    SysParas.DuplicateProductMode = QStringLiteral("1");
    addProduct(4, 2, QStringLiteral("VV"), QStringLiteral("2*4"));
    TfrmAddGuige d;
    // Record 4 is stored under class 2, while ClassId says 9.
    d.AddMode = false;
    d.RecordId = QStringLiteral("4");
    d.ClassId = QStringLiteral("9");
    d.ClassTitle = QStringLiteral("别的类");
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("编辑型号规格  分类:别的类"));
    EXPECT_EQ(d.edXinghao->text(), QStringLiteral("VV"));
    EXPECT_EQ(d.edUnit->currentText(), QStringLiteral("米"));
    EXPECT_GT(d.edUnit->count(), 0);  // the unit list is offered
    // A code with a quote in it, written through a bound parameter.
    d.edBianma->setText(QStringLiteral("C'01"));
    clickYes(d);
    // No duplicate message appears: the product's own model and spec do not count against it when
    // it is edited.
    EXPECT_TRUE(messages().shown.isEmpty());
    EXPECT_TRUE(d.Saved);
    // count reads the first value of the query, here the class id. It is 2 and not the dialog's 9,
    // so an edit keeps the stored class.
    EXPECT_EQ(count(QStringLiteral("select FClassID from cqproduct where FModelID=4 and FBianma=?"),
                    {QStringLiteral("C'01")}),
              2);
}

TEST_F(ProductDialogTest, DatabaseFailureIsShownAndDialogStaysOpen) {
    // Mode 3 skips the duplicate check, so the save goes straight to the insert.
    SysParas.DuplicateProductMode = QStringLiteral("3");
    TfrmAddGuige d;
    d.ClassId = QStringLiteral("1");
    d.show();
    fill(d, QStringLiteral("YJV"), QStringLiteral("1"));
    // With the table renamed the insert fails, and that failure must come back as one error
    // message.
    platform::Database::instance().execute(QStringLiteral("alter table cqproduct rename to cqproduct_gone"));
    clickYes(d);
    ASSERT_EQ(messages().shown.size(), 1);
    EXPECT_TRUE(messages().shown[0].startsWith(QStringLiteral("error:")));
    EXPECT_FALSE(d.Saved);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.edXinghao->text(), QStringLiteral("YJV"));
    // Puts the table back under its own name.
    platform::Database::instance().execute(QStringLiteral("alter table cqproduct_gone rename to cqproduct"));
}

TEST_F(ProductDialogTest, EnterMovesToTheNextEdit) {
    TfrmAddGuige d;
    d.show();
    d.activateWindow();
    d.edname->setFocus();
    // Return moves focus to the next editor and does not save.
    QTest::keyClick(d.edname, Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), d.edXinghao);
    EXPECT_FALSE(d.Saved);
}

class ClassDialogTest : public MasterdataTest {};

TEST_F(ClassDialogTest, PlainDialogCaptionNameAndEnterSaves) {
    addProductClass(1, 0, QStringLiteral("电力电缆"));
    TfrmAddClass d;
    d.AddMode = false;
    d.RecordId = QStringLiteral("1");
    d.RecordName = QStringLiteral("电力电缆");
    d.show();
    d.activateWindow();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("电缆大类 - 编辑"));
    EXPECT_EQ(d.edClass->text(), QStringLiteral("电力电缆"));
    d.edClass->setText(QStringLiteral("电力'电缆"));
    // Returns the value of the class-name edit.
    QTest::keyClick(d.edClass, Qt::Key_Return);  // the default button
    EXPECT_TRUE(d.Saved);
    // The quote in the name is stored as typed.
    EXPECT_EQ(count(QStringLiteral("select count(*) from cqproductclass where FName=?"), {QStringLiteral("电力'电缆")}), 1);

    // Without setting AddMode the customer class dialog starts in add mode, as its title shows.
    TfrmAddCustomerClass c;
    c.show();
    EXPECT_EQ(c.windowTitle(), QStringLiteral("客户分类 - 新增"));
    // An empty name is refused and focus goes back to the name edit.
    clickYes(c);
    EXPECT_EQ(messages().shown, QStringList{QStringLiteral("info:必须输入【分类名称】！")});
    EXPECT_EQ(c.focusWidget(), c.edClass);
    EXPECT_FALSE(c.Saved);
}

TEST_F(ClassDialogTest, SubclassOfHiddenTopClassMustChooseAgain) {
    addProductClass(1, 0, QStringLiteral("电力电缆"));
    // The last argument hides class 2, so its subclass 3 has a parent that is missing from the
    // tree.
    addProductClass(2, 0, QStringLiteral("旧类"), 1);
    addProductClass(3, 2, QStringLiteral("YJV"));
    TfrmAddModel d;
    d.AddMode = false;
    d.RecordId = QStringLiteral("3");
    d.ParentId = QStringLiteral("2");
    d.RecordName = QStringLiteral("YJV");
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("电缆分类 - 编辑"));
    // Only the visible top class is listed, and nothing is preselected because parent 2 is not
    // among the items.
    EXPECT_EQ(d.tvproduct->topLevelItemCount(), 1);
    EXPECT_EQ(d.tvproduct->currentItem(), nullptr);
    // Saving without a top class is refused, and focus goes to the tree.
    clickYes(d);
    EXPECT_EQ(messages().shown, QStringList{QStringLiteral("info:必须选择【电缆大类】！")});
    EXPECT_EQ(d.focusWidget(), d.tvproduct);

    d.tvproduct->setCurrentItem(d.tvproduct->topLevelItem(0));
    clickYes(d);
    EXPECT_TRUE(d.Saved);
    // count returns the stored FParentID here, which is now 1, the chosen class.
    EXPECT_EQ(count(QStringLiteral("select FParentID from cqproductclass where FClassID=3")), 1);
}

TEST_F(ClassDialogTest, SubclassEditPreselectsItsTopClass) {
    addProductClass(1, 0, QStringLiteral("电力电缆"));
    addProductClass(2, 0, QStringLiteral("控制电缆"));
    addProductClass(3, 2, QStringLiteral("KVV"));
    TfrmAddModel d;
    d.AddMode = false;
    d.RecordId = QStringLiteral("3");
    d.ParentId = QStringLiteral("2");
    d.RecordName = QStringLiteral("KVV");
    d.show();
    ASSERT_NE(d.tvproduct->currentItem(), nullptr);
    EXPECT_EQ(d.tvproduct->currentItem()->text(0), QStringLiteral("控制电缆"));

    TfrmAddModel a;
    a.show();
    // A new subclass dialog starts with no top class selected.
    EXPECT_EQ(a.tvproduct->currentItem(), nullptr);
    clickYes(a);  // the empty name is reported before the missing top class
    EXPECT_EQ(messages().shown, QStringList{QStringLiteral("info:必须输入【电缆分类】！")});
}
