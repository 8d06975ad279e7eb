// The settings dialog's wiring: what it shows from SysParas, and that its
// buttons reach the rules (options, password, one initialisation command).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "core/password.h"
#include "core/syssettingdialog.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "support/messagerecorder.h"
#include "support/testdb.h"

namespace {

// References to the recorder's list of shown messages, each written as kind:text, and to the
// answer it gives questions.
QStringList& g_messages = testsupport::ScopedMessageRecorder::said();
bool& g_answer = testsupport::ScopedMessageRecorder::answer();

QString param(const char* name) {
    return platform::Database::instance()
        .scalar(QStringLiteral("SELECT fparameter FROM pisysparameter WHERE fname=?"), {QString::fromUtf8(name)})
        .toString();
}

class SysSettingDialogTest : public ::testing::Test {
protected:
    testsupport::ScopedDeliveredDatabase m_db;
    testsupport::ScopedMessageRecorder recorder;
    // Questions are answered no unless a test sets the answer.
    void SetUp() override { g_answer = false; }
};

// Format 0.000 shows 3 decimals and 0 shows none, while an unknown duplicate mode shows the
// no-repeat option. Saving writes every option back to the parameter table and to SysParas.
TEST_F(SysSettingDialogTest, ShowsTheOptionsAndWritesThemOnOk) {
    SysParas.PriceFormat = QStringLiteral("0.000");
    SysParas.QtyFormat = QStringLiteral("0");
    SysParas.BillColumnSource = QStringLiteral("2");
    SysParas.DuplicateProductMode = QStringLiteral("7");  // none of its options
    SysParas.ShowCapitals = QStringLiteral("0");
    TFRMSYSSETTING d;
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("系统设置"));
    EXPECT_GE(d.width(), 430);
    EXPECT_EQ(d.pc->currentWidget(), d.tssyspara);
    EXPECT_EQ(d.edpriceround->value(), 3);
    EXPECT_EQ(d.edqtyround->value(), 0);
    EXPECT_TRUE(d.rbxsd->isChecked());
    EXPECT_TRUE(d.rbnorepeat->isChecked());
    EXPECT_FALSE(d.rballowrepeat->isChecked());
    EXPECT_TRUE(d.rbxg1->isChecked());
    EXPECT_FALSE(d.cbshowdaxie->isChecked());
    EXPECT_EQ(d.edusername->text(), QStringLiteral("管理员"));

    d.edpriceround->setValue(1);
    // Saving trims the blanks but stores the apostrophe as typed.
    d.eddefaultcs->setText(QStringLiteral(" 华东'电缆 "));
    d.rbxg3->setChecked(true);
    d.rbnosavehint->setChecked(true);
    d.cbshowdaxie->setChecked(true);
    d.btnsave->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(g_messages.isEmpty());
    // One decimal is written back as the format 0.0.
    EXPECT_EQ(param("单价精度"), "0.0");
    EXPECT_EQ(param("数量精度"), "0");
    EXPECT_EQ(param("默认客户"), "华东'电缆");
    EXPECT_EQ(param("名称型号规格"), "3");
    EXPECT_EQ(param("保存成功是否提示"), "0");
    EXPECT_EQ(param("显示大写"), "1");
    // Mode 7 was shown as the no-repeat option, and saving writes that option's value.
    EXPECT_EQ(param("产品重复处理方式"), "1");  // the default shown is what is written
    EXPECT_EQ(SysParas.PriceFormat, "0.0");
}

// A wrong old password gives one error message and no hint. With the old-password field cleared
// the change goes through, writing the user name and a password that PasswordMatches accepts for
// "new", and the hint label reports it.
TEST_F(SysSettingDialogTest, PasswordChangeReportsOnTheDialog) {
    TFRMSYSSETTING d;
    d.show();
    d.pc->setCurrentWidget(d.tslogin);
    EXPECT_EQ(d.foldpw->echoMode(), QLineEdit::Password);
    d.foldpw->setText(QStringLiteral("wrong"));
    d.fnewpw1->setText(QStringLiteral("new"));
    d.fnewpw2->setText(QStringLiteral("new"));
    d.sbmodiftpassword->click();
    EXPECT_EQ(g_messages, QStringList{QStringLiteral("error:原密码有误，请正确输入原来的密码。")});
    EXPECT_TRUE(d.lHINT->text().isEmpty());

    d.foldpw->clear();
    d.edusername->setText(QStringLiteral("李四"));
    d.sbmodiftpassword->click();
    EXPECT_EQ(d.lHINT->text(), QStringLiteral("更改【用户和密码】成功"));
    EXPECT_TRUE(d.isVisible());  // the dialog stays open
    EXPECT_EQ(param("用户名"), "李四");
    EXPECT_TRUE(core::PasswordMatches(QStringLiteral("new"), param("密码")));
    // 退出 leaves the options alone but not the password already changed.
    d.btnclose->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(param("用户名"), "李四");
}

// The clear command asks first: answered no, the bill row stays; answered yes, the table is
// emptied, the button stays usable and no message follows the second question.
TEST_F(SysSettingDialogTest, InitialisationCommandRunsOnlyOnYes) {
    auto& db = platform::Database::instance();
    db.execute(QStringLiteral("INSERT INTO cqsalebill(FInterID,FEntryID,fbillno) VALUES(1,1,'XS0001')"));
    TFRMSYSSETTING d;
    d.show();
    EXPECT_EQ(d.b4->text(), QStringLiteral("清空 : 送货单据"));
    d.b4->click();
    ASSERT_EQ(g_messages.size(), 1);
    EXPECT_EQ(g_messages[0], QStringLiteral("question:确实要清空销售(送货)单据吗？\n"
                                            "注意：所有销售(送货)单据被删除后将不可恢复，谨慎操作，建议先备份！"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM cqsalebill")).toInt(), 1);
    g_answer = true;
    d.b4->click();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM cqsalebill")).toInt(), 0);
    EXPECT_TRUE(d.b4->isEnabled());
    EXPECT_EQ(g_messages.size(), 2);  // no message follows
}

}  // namespace
