/*
 * Shows information, error and yes/no message boxes with the shared caption and Chinese button
 * labels. Once a hook is set, each call instead hands its kind and text to the hook and shows
 * nothing.
 */
#include "platform/messages.h"

#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {
// Null until setMessageHook is called; setting it back to nullptr brings back the real boxes.
MessageHook g_hook = nullptr;

int runBox(QWidget* parent, QMessageBox::Icon icon, const QString& text, bool question) {
    QMessageBox box(icon, kMessageCaption, text, QMessageBox::NoButton, parent);
    if (question) {
        box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
        // With 否 as both default and escape button, Enter, Esc and closing the box all answer no.
        box.setDefaultButton(no);
        box.setEscapeButton(no);
        box.exec();
        return box.buttonRole(box.clickedButton()) == QMessageBox::YesRole ? 1 : 0;
    }
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.exec();
    return 1;
}
}  // namespace

void setMessageHook(MessageHook hook) {
    g_hook = hook;
}

void showInfo(QWidget* parent, const QString& text) {
    if (g_hook) {
        g_hook(QStringLiteral("info"), text);
        return;
    }
    runBox(parent, QMessageBox::Information, text, false);
}

void showError(QWidget* parent, const QString& text) {
    if (g_hook) {
        g_hook(QStringLiteral("error"), text);
        return;
    }
    runBox(parent, QMessageBox::Critical, text, false);
}

bool askYesNo(QWidget* parent, const QString& text) {
    if (g_hook)
        return g_hook(QStringLiteral("question"), text);
    return runBox(parent, QMessageBox::NoIcon, text, true) == 1;
}

}  // namespace platform
