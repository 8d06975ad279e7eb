/*
 * The system settings dialog, with three tabs (parameters, login, initialisation) built in the
 * constructor. Each radio button carries, as a property, the parameter value it stands for. On the
 * first show the controls are filled from SysParas through core::OptionsFromSysParas. Save
 * collects them into a SysOptions for core::SaveSysOptions, which may refuse and point back at a
 * decimals box. The password change and the initialisation buttons act at once, independently of
 * Save, each run through platform::runGuarded.
 */
#include "core/syssettingdialog.h"

#include "core/syssettings.h"
#include "core/sysparas.h"
#include "platform/eventguard.h"
#include "platform/messages.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Name of the dynamic property on each radio button that holds the stored value the button stands
// for, such as "1", "2" or "0".
const char* const kValue = "storedValue";

// Sets the object name and returns the same pointer, so that creating, naming and assigning a
// widget fit in one expression.
template <typename T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Decimal-place boxes accept 0 to 9 digits, and values outside that range are clamped when set.
QSpinBox* decimalsBox(const char* name) {
    auto* box = named(new QSpinBox, name);
    box->setRange(0, 9);
    box->setFixedWidth(44);
    return box;
}

}  // namespace

// CustomizeWindowHint turns off the default title-bar buttons, so only the listed hints (title,
// system menu, close) are shown.
TFRMSYSSETTING::TFRMSYSSETTING(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FRMSYSSETTING"));
    setWindowTitle(QStringLiteral("系统设置"));

    pc = named(new QTabWidget, "pc");
    pc->setDocumentMode(true);
    tssyspara = named(new QWidget, "tssyspara");
    tslogin = named(new QWidget, "tslogin");
    tschushihua = named(new QWidget, "tschushihua");
    pc->addTab(tssyspara, QStringLiteral("系统参数"));
    pc->addTab(tslogin, QStringLiteral("登录项"));
    pc->addTab(tschushihua, QStringLiteral("初始化"));
    // The page builders lay out into tssyspara, tslogin and tschushihua, so these widgets must
    // exist first.
    buildOptionsPage();
    buildLoginPage();
    buildInitPage();

    lHINT = named(new QLabel, "lHINT");
    QPalette red = lHINT->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lHINT->setPalette(red);
    btnsave = named(new QPushButton(QStringLiteral("确定(&Y)")), "btnsave");
    btnclose = named(new QPushButton(QStringLiteral("退出(&C)")), "btnclose");
    // With auto-default off, Enter in a line edit or spin box does not press Save or Exit.
    for (QPushButton* b : {btnsave, btnclose})
        b->setAutoDefault(false);
    connect(btnsave, &QPushButton::clicked, this, [this] {
        platform::runGuarded([this] {
            btnsaveClick();
            return true;
        });
    });
    // Exit discards the parameter page without saving; a password change already applied with its
    // own button is not undone.
    connect(btnclose, &QPushButton::clicked, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lHINT, 1);
    bottom->addWidget(btnsave);
    bottom->addWidget(btnclose);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addWidget(pc, 1);
    column->addLayout(bottom);

    // The frame of the dialog is fixed; it grows only where the font needs it.
    setFixedSize(sizeHint().expandedTo(QSize(430, 292)));
}

void TFRMSYSSETTING::buildOptionsPage() {
    auto* grid = new QGridLayout(tssyspara);
    grid->setContentsMargins(8, 6, 8, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    int row = 0;
    // Puts the caption right-aligned in column 0 and the control in column 1, then advances the
    // shared row counter; the buddy lets the caption's mnemonic move the focus to the control.
    auto addRow = [&](const QString& caption, QWidget* control) {
        auto* label = new QLabel(caption);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
        ++row;
    };
    // A group's buttons lie on their own panel, so exactly one of them is checked.
    auto group = [&](const QString& caption, std::initializer_list<std::pair<QRadioButton**, const char*>> buttons,
                     std::initializer_list<const char*> values) {
        auto* panel = new QWidget;
        auto* line = new QHBoxLayout(panel);
        line->setContentsMargins(0, 0, 0, 0);
        auto* buttonGroup = new QButtonGroup(panel);
        // Values are paired with buttons by position, one value per button, so each call passes as
        // many values as buttons.
        auto value = values.begin();
        for (const auto& [target, name] : buttons) {
            *target = new QRadioButton;
            (*target)->setObjectName(QString::fromLatin1(name));
            (*target)->setProperty(kValue, QString::fromLatin1(*value++));
            buttonGroup->addButton(*target);
            line->addWidget(*target);
        }
        line->addStretch();
        (*buttons.begin()->first)->setChecked(true);  // the first is the default
        addRow(caption, panel);
        // The Choice keeps the first value, which checkedValue returns if no button in the group
        // is checked.
        return Choice{buttonGroup, QString::fromLatin1(*values.begin())};
    };

    edqtyround = decimalsBox("edqtyround");
    addRow(QStringLiteral("送货单中，数量列的小数位数:"), edqtyround);
    edpriceround = decimalsBox("edpriceround");
    addRow(QStringLiteral("单价列的小数位数:"), edpriceround);
    eddefaultcs = named(new QLineEdit, "eddefaultcs");
    addRow(QStringLiteral("开销售单时，默认的客户名称:"), eddefaultcs);
    cbshowdaxie = named(new QCheckBox(QStringLiteral("是否显示大写金额")), "cbshowdaxie");
    addRow(QStringLiteral("销售单界面是否显示大写金额:"), cbshowdaxie);

    // The first button of each group here stores "1" and the second "2"; checkValue and
    // SaveSysOptions work with these strings.
    m_source = group(QStringLiteral("录入单据时,产品名称、型号、规格列取数来源于:"),
                     {{&rbcpk, "rbcpk"}, {&rbxsd, "rbxsd"}}, {"1", "2"});
    rbcpk->setText(QStringLiteral("产品库"));
    rbxsd->setText(QStringLiteral("销售单"));
    m_duplicate = group(QStringLiteral("产品库中,[型号+规格]重复时的处理方式:"),
                        {{&rbnorepeat, "rbnorepeat"}, {&rballowrepeat, "rballowrepeat"}}, {"1", "2"});
    rbnorepeat->setText(QStringLiteral("不允许重复"));
    rballowrepeat->setText(QStringLiteral("提示,但允许重复"));
    // A three-button group stores "1", "2" and "3" in button order.
    m_rule = group(QStringLiteral("保存时,名称型号规格录入选项:"),
                   {{&rbxg1, "rbxg1"}, {&rbxg2, "rbxg2"}, {&rbxg3, "rbxg3"}}, {"1", "2", "3"});
    rbxg1->setText(QStringLiteral("型号规格必录其一"));
    rbxg2->setText(QStringLiteral("型号规格必录"));
    rbxg3->setText(QStringLiteral("名称型号规格必录其一"));
    // This group and the two after it store "1" for the first button and "0" for the second,
    // unlike the "1"/"2" pairs above.
    m_saveHint = group(QStringLiteral("单据保存成功时，提示方式:"),
                       {{&rbsavehint, "rbsavehint"}, {&rbnosavehint, "rbnosavehint"}}, {"1", "0"});
    rbsavehint->setText(QStringLiteral("提示"));
    rbnosavehint->setText(QStringLiteral("不提示"));
    m_billCost = group(QStringLiteral("送货单保存时，如个人成本为零，则取单价列值:"),
                       {{&rbzeroprice_yes, "rbzeroprice_yes"}, {&rbzeroprice_no, "rbzeroprice_no"}}, {"1", "0"});
    rbzeroprice_yes->setText(QStringLiteral("是"));
    rbzeroprice_no->setText(QStringLiteral("否"));
    m_quoteCost = group(QStringLiteral("报价单录入产品时，自动取最近一次的个人成本价:"),
                        {{&rbautogetgrcb_yes, "rbautogetgrcb_yes"}, {&rbautogetgrcb_no, "rbautogetgrcb_no"}},
                        {"1", "0"});
    rbautogetgrcb_yes->setText(QStringLiteral("是"));
    rbautogetgrcb_no->setText(QStringLiteral("否"));
    // The stretch row below the last control keeps the rows packed at the top, and column 1 takes
    // the extra width.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
}

void TFRMSYSSETTING::buildLoginPage() {
    auto* column = new QVBoxLayout(tslogin);
    column->setContentsMargins(24, 12, 24, 8);
    auto* userRow = new QHBoxLayout;
    auto* userLabel = new QLabel(QStringLiteral("用户:"));
    edusername = named(new QLineEdit, "edusername");
    userLabel->setBuddy(edusername);
    userRow->addWidget(userLabel);
    userRow->addWidget(edusername, 1);
    column->addLayout(userRow);

    gblogin = named(new QGroupBox(QStringLiteral("更改密码")), "gblogin");
    auto* form = new QGridLayout(gblogin);
    // Builds one captioned password edit in the group box's grid at the given row and returns it
    // for the matching member.
    auto passwordRow = [&](int row, const QString& caption, const char* name) {
        auto* edit = named(new QLineEdit, name);
        // The old and new passwords are not shown on the screen.
        edit->setEchoMode(QLineEdit::Password);
        // These hints ask input methods not to remember or suggest what is typed.
        edit->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
        auto* label = new QLabel(caption);
        label->setBuddy(edit);
        form->addWidget(label, row, 0);
        form->addWidget(edit, row, 1);
        return edit;
    };
    foldpw = passwordRow(0, QStringLiteral("原密码:"), "foldpw");
    fnewpw1 = passwordRow(1, QStringLiteral("新密码:"), "fnewpw1");
    fnewpw2 = passwordRow(2, QStringLiteral("重输入:"), "fnewpw2");
    sbmodiftpassword = named(new QPushButton(QStringLiteral("应用(&A)")), "sbmodiftpassword");
    sbmodiftpassword->setAutoDefault(false);
    form->addWidget(sbmodiftpassword, 3, 1, Qt::AlignRight);
    // Apply acts immediately and on its own, without waiting for Save.
    connect(sbmodiftpassword, &QPushButton::clicked, this, [this] {
        platform::runGuarded([this] {
            sbmodiftpasswordClick();
            return true;
        });
    });
    column->addWidget(gblogin);
    column->addStretch();
}

void TFRMSYSSETTING::buildInitPage() {
    auto* column = new QVBoxLayout(tschushihua);
    column->setContentsMargins(24, 12, 24, 8);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    column->addLayout(grid);

    const QString backupHint = QStringLiteral("谨慎操作，建议先备份！");
    // One row per initialisation button: its member, name, caption, grid cell, confirmation
    // question and the command it runs.
    struct Init {
        QPushButton** button;
        const char* name;
        const char* caption;
        int row;
        int col;
        QString question;
        core::InitCommand command;
    };
    // The grid cells, not the b-numbers, decide the layout: products, customers, contacts and
    // materials fill the left column; quotes, bills, payments and numbering fill the right.
    const Init inits[] = {
        {&b1, "b1", "清空 : 产品列表", 0, 0,
         QStringLiteral("确实要清空产品列表吗？\n注意：所有产品资料被删除后将不可恢复，") + backupHint,
         core::InitCommand::ClearProducts},
        {&b2, "b2", "清空 : 客户列表", 1, 0,
         QStringLiteral("确实要清空客户列表吗？\n注意：所有客户资料被删除后将不可恢复，") + backupHint,
         core::InitCommand::ClearCustomers},
        {&b3, "b3", "清空 : 联  系  人", 2, 0,
         QStringLiteral("确实要清空联系人列表吗？\n注意：所有联系人被删除后将不可恢复，") + backupHint,
         core::InitCommand::ClearContacts},
        {&b6, "b6", "清空 : 原材价格", 3, 0,
         QStringLiteral("确实要清空原材价格吗？\n注意：所有原材料及其价格被删除后将不可恢复，\n"
                        "！！！同时，此操作将删除所有的电缆产品消耗定额数据！！！。 \n") +
             backupHint,
         core::InitCommand::ClearMaterials},
        {&b7, "b7", "清空 : 报价单据", 0, 1,
         QStringLiteral("确实要清空报价单据吗？\n注意：所有报价单据被删除后将不可恢复，") + backupHint,
         core::InitCommand::ClearQuotes},
        {&b4, "b4", "清空 : 送货单据", 1, 1,
         QStringLiteral("确实要清空销售(送货)单据吗？\n注意：所有销售(送货)单据被删除后将不可恢复，") + backupHint,
         core::InitCommand::ClearBills},
        {&b8, "b8", "清空 : 收款单据", 2, 1,
         QStringLiteral("确实要清空收款单据吗？\n注意：所有收款单据被删除后将不可恢复，") + backupHint,
         core::InitCommand::ClearPayments},
        {&b5, "b5", "重置 : 单据编号", 3, 1,
         QStringLiteral("确实要重置单据编号吗？\n注意：所有单据将从【1】重新开始编号，") + backupHint,
         core::InitCommand::ResetNumbering},
    };
    for (const Init& i : inits) {
        auto* button = named(new QPushButton(QString::fromUtf8(i.caption)), i.name);
        button->setAutoDefault(false);
        *i.button = button;
        grid->addWidget(button, i.row, i.col);
        // The question and command are copied into locals so that the lambda captures values, not
        // the table entry, which is gone once the constructor returns.
        const QString question = i.question;
        // The command travels as an int through the capture and is cast back to InitCommand in
        // runInitButton.
        const int command = static_cast<int>(i.command);
        connect(button, &QPushButton::clicked, this,
                [this, button, question, command] { runInitButton(button, question, command); });
    }
    auto* warning = new QLabel(QStringLiteral("==以上操作不可逆，被清除后的数据不可恢复==\n"
                                              "==删除前，请再次确认是否有必要删除==\n"
                                              "==请谨慎进行以上操作=="));
    warning->setAlignment(Qt::AlignCenter);
    column->addSpacing(8);
    column->addWidget(warning);
    column->addStretch();
}

void TFRMSYSSETTING::showEvent(QShowEvent* event) {
    // Only the first non-spontaneous show fills the controls, so reopening the same dialog object
    // shows the values as the user left them rather than reloading SysParas.
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

// For example, with rbnosavehint checked, m_saveHint yields "0".
QString TFRMSYSSETTING::checkedValue(const Choice& choice) const {
    QAbstractButton* checked = choice.group->checkedButton();
    return checked ? checked->property(kValue).toString() : choice.defaultValue;
}

// In an exclusive group, checking one button unchecks the others; a value that no button carries
// checks nothing and leaves the current choice.
void TFRMSYSSETTING::checkValue(const Choice& choice, const QString& value) {
    for (QAbstractButton* b : choice.group->buttons())
        if (b->property(kValue).toString() == value)
            b->setChecked(true);
}

// Each show starts on the parameter tab; the user name is read from SysParas directly, and the
// rest comes from the converted options.
void TFRMSYSSETTING::FormShow() {
    pc->setCurrentIndex(0);
    const core::SysOptions o = core::OptionsFromSysParas(SysParas);
    eddefaultcs->setText(o.defaultCustomer);
    edusername->setText(SysParas.UserName);
    // A decimals text that is not a number gives 0 from toInt.
    edpriceround->setValue(o.priceDecimals.toInt());
    edqtyround->setValue(o.qtyDecimals.toInt());
    cbshowdaxie->setChecked(o.showCapitals);
    checkValue(m_source, o.billColumnSource);
    checkValue(m_duplicate, o.duplicateProductMode);
    checkValue(m_rule, o.nameModelSpecRule);
    checkValue(m_saveHint, o.saveSuccessHint);
    checkValue(m_quoteCost, o.quoteAutoPersonalCost);
    checkValue(m_billCost, o.billAutoPersonalCost);
}

void TFRMSYSSETTING::btnsaveClick() {
    core::SysOptions o;
    // cleanText gives the spin box's number as text, e.g. "2", without prefix or suffix.
    o.priceDecimals = edpriceround->cleanText();
    o.qtyDecimals = edqtyround->cleanText();
    o.defaultCustomer = eddefaultcs->text();
    o.showCapitals = cbshowdaxie->isChecked();
    o.billColumnSource = checkedValue(m_source);
    o.duplicateProductMode = checkedValue(m_duplicate);
    o.nameModelSpecRule = checkedValue(m_rule);
    o.saveSuccessHint = checkedValue(m_saveHint);
    o.quoteAutoPersonalCost = checkedValue(m_quoteCost);
    o.billAutoPersonalCost = checkedValue(m_billCost);
    // A refusal names the field to return to: PriceDecimals selects the price box, and any other
    // field selects the quantity box.
    const core::SettingsRefusal refusal = core::SaveSysOptions(o);
    if (refusal) {
        platform::showInfo(this, refusal.message);
        pc->setCurrentWidget(tssyspara);
        QSpinBox* box =
            refusal.field == core::SettingsRefusal::Field::PriceDecimals ? edpriceround : edqtyround;
        box->setFocus();
        box->selectAll();
        return;
    }
    // The dialog closes with accept only when nothing was refused.
    accept();
}

void TFRMSYSSETTING::sbmodiftpasswordClick() {
    using F = core::SettingsRefusal::Field;
    const core::SettingsRefusal refusal =
        core::ChangeUserAndPassword(edusername->text(), foldpw->text(), fnewpw1->text(), fnewpw2->text());
    if (refusal) {
        platform::showError(this, refusal.message);
        // UserName goes to the user edit, NewPassword to the first new-password edit, and any
        // other field to the old-password edit.
        QLineEdit* edit = refusal.field == F::UserName      ? edusername
                          : refusal.field == F::NewPassword ? fnewpw1
                                                            : foldpw;
        edit->setFocus();
        return;
    }
    // On success only the hint label changes; the password edits keep their text.
    lHINT->setText(QStringLiteral("更改【用户和密码】成功"));
}

void TFRMSYSSETTING::runInitButton(QPushButton* button, const QString& question, int command) {
    // Nothing runs unless the user confirms the question.
    if (!platform::askYesNo(this, question))
        return;
    button->setEnabled(false);
    // The guard re-enables the button on every way out of this method, so it is disabled only
    // while the command runs.
    const auto enableAgain = qScopeGuard([button] { button->setEnabled(true); });
    platform::runGuarded([command] {
        core::RunInitCommand(static_cast<core::InitCommand>(command));
        return true;
    });
}
