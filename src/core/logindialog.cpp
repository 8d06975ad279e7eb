/*
 * Builds a fixed-size frameless login dialog from absolutely placed labels, edits and flat
 * buttons, and checks the password when the login button is clicked. showEvent fills in the user
 * name, version and optional picture each time the dialog appears, and paintEvent draws the band
 * and border a frameless window lacks. keyPressEvent swallows Enter, so only a click or the login
 * accelerator reaches btnLoginClick. That method accepts on a correct password and otherwise
 * reports the error and keeps the dialog open.
 */
#include "core/logindialog.h"

#include "core/password.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/launcher.h"
#include "platform/messages.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

// A pointSize of 0 keeps the inherited size; the label has a parent, so the dialog owns and
// deletes it.
QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& geometry, bool bold = false,
                  int pointSize = 0) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(bold);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    label->setFont(font);
    label->setGeometry(geometry);
    return label;
}

// The frame's "buttons" are flat, borderless and never take the focus, so
// neither Enter nor Space can trigger them; the accelerator and a click can.
QPushButton* makeLinkButton(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    button->setGeometry(geometry);
    return button;
}

// The hints ask input methods not to predict or keep what is typed.
QLineEdit* makeEdit(QWidget* parent, const QRect& geometry) {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setGeometry(geometry);
    edit->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    return edit;
}

}  // namespace

TFRMLOGIN::TFRMLOGIN(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FRMLOGIN"));
    setWindowTitle(QStringLiteral("登录  -  行业软件 专业品质"));
    setFixedSize(379, 212);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // Empty here; showEvent sets the picture when the file exists, and scaled contents stretch it
    // to 105 x 55.
    ilogin = new QLabel(this);
    ilogin->setObjectName(QStringLiteral("ilogin"));
    ilogin->setGeometry(0, 0, 105, 55);
    ilogin->setScaledContents(true);

    makeLabel(this, QStringLiteral("Torvik"), QRect(115, 8, 120, 24), true, 14);
    makeLabel(this, QStringLiteral("电缆Veltrano - 销售版"), QRect(115, 32, 170, 18), true);
    makeLabel(this, QStringLiteral("业务的自我管理工具"), QRect(238, 56, 130, 16));

    auto* lveskor = makeLinkButton(this, QStringLiteral("Torvik软件"), QRect(290, 6, 84, 18));
    lveskor->setObjectName(QStringLiteral("lveskor"));
    // Turns the bold font from makeLinkButton back to regular and underlined, so this button looks
    // like a web link.
    QFont linkFont = lveskor->font();
    linkFont.setBold(false);
    linkFont.setUnderline(true);
    lveskor->setFont(linkFont);
    connect(lveskor, &QPushButton::clicked, this, [] { platform::openWebSite(); });

    auto* label7 = makeLabel(this, QStringLiteral("用户(&U):"), QRect(70, 84, 60, 20));
    edUser = makeEdit(this, QRect(132, 84, 150, 20));
    edUser->setObjectName(QStringLiteral("edUser"));
    QFont userFont = edUser->font();
    userFont.setBold(true);
    edUser->setFont(userFont);
    // The user name is shown, not typed; being disabled, the edit cannot take the focus, which is
    // left for the password edit.
    edUser->setReadOnly(true);
    edUser->setEnabled(false);
    label7->setBuddy(edUser);

    auto* label5 = makeLabel(this, QStringLiteral("密码(&P):"), QRect(70, 112, 60, 20));
    edPassword = makeEdit(this, QRect(132, 112, 150, 20));
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setEchoMode(QLineEdit::Password);
    // No frame, so a tinted field and an underline show where to type; "#" masks.
    edPassword->setStyleSheet(QStringLiteral(
        "QLineEdit { lineedit-password-character: 35; background: #eef3fa;"
        " border: none; border-bottom: 1px solid #7890b0; }"));
    // The buddy lets the label's accelerator move the focus to the password edit.
    label5->setBuddy(edPassword);

    makeLabel(this, QStringLiteral("初次使用无须密码"), QRect(132, 136, 150, 16));
    // Empty until showEvent puts the version in.
    lver = makeLabel(this, QString(), QRect(8, 188, 90, 18), true);
    lver->setObjectName(QStringLiteral("lver"));
    makeLabel(this, QStringLiteral("行业软件  专业品质  量体裁衣  贴身服务"), QRect(8, 160, 250, 16));

    btnLogin = makeLinkButton(this, QStringLiteral("登录(&L)"), QRect(236, 184, 64, 22));
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnclose = makeLinkButton(this, QStringLiteral("退出(&E)"), QRect(304, 184, 64, 22));
    btnclose->setObjectName(QStringLiteral("btnclose"));
    connect(btnLogin, &QPushButton::clicked, this, &TFRMLOGIN::btnLoginClick);
    // Leaving through this button rejects, the same as Esc or closing the window.
    connect(btnclose, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs on every show, so SysParas values changed before a later show appear; a missing picture
// leaves the label blank.
void TFRMLOGIN::showEvent(QShowEvent* event) {
    edUser->setText(SysParas.UserName);
    lver->setText(SysParas.Version);
    const QString picture = QDir(SysParas.AppPath).filePath(QStringLiteral("login.jpg"));
    if (QFile::exists(picture))
        ilogin->setPixmap(QPixmap(picture));
    edPassword->setFocus();
    QDialog::showEvent(event);
}

void TFRMLOGIN::paintEvent(QPaintEvent* event) {
    // Stands in for the dialog's background picture: a light band behind the
    // title and a thin frame, since the window has no border of its own.
    QPainter painter(this);
    QLinearGradient band(0, 0, 0, 76);
    band.setColorAt(0, QColor(232, 240, 250));
    band.setColorAt(1, Qt::white);
    painter.fillRect(QRect(0, 0, width(), 76), band);
    painter.setPen(QColor(120, 144, 176));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // Separates the footer row holding the version and the two buttons.
    painter.drawLine(8, 180, width() - 9, 180);
    QDialog::paintEvent(event);
}

void TFRMLOGIN::keyPressEvent(QKeyEvent* event) {
    // Enter must not log in (nor fall through to a default button).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Other keys keep QDialog's handling, so Esc still rejects.
    QDialog::keyPressEvent(event);
}

// A database error from the check shows its own message and leaves the dialog open; a wrong
// password shows an error and returns the focus to the field for another try.
void TFRMLOGIN::btnLoginClick() {
    bool ok = false;
    try {
        ok = core::CheckLoginPassword(edPassword->text());
    } catch (const platform::SqlError& error) {
        platform::showError(this, error.message());
        return;
    }
    if (ok) {
        accept();
        return;
    }
    platform::showError(this, QStringLiteral(" 密码不正确. "));
    edPassword->setFocus();
}
