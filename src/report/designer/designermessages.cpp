/*
 * Shows the designer's message boxes and file dialogs, or hands them to hooks that tests install.
 * Each public message function goes through box, which asks the message hook first and shows a
 * real QMessageBox only when no hook is set. Both hooks live in function-local statics, created on
 * first use and shared by every call until replaced. Setting an empty std::function restores the
 * real dialogs.
 */
#include "report/designer/designermessages.h"

#include <QFileDialog>
#include <QPushButton>

namespace report::designer {

namespace {

MessageHook& messageHook() {
    static MessageHook hook;
    return hook;
}

FileDialogHook& fileHook() {
    static FileDialogHook hook;
    return hook;
}

// The hook's answer is returned as is. When exec() gives 0, the fallback is returned. Only the
// buttons present in the box get Chinese labels, because button() yields null for the rest.
QMessageBox::StandardButton box(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton fallback) {
    if (messageHook())
        return messageHook()(caption, text);
    QMessageBox b(icon, caption, text, buttons, parent);
    const std::pair<QMessageBox::StandardButton, const char*> names[] = {
        {QMessageBox::Ok, "确定"}, {QMessageBox::Cancel, "取消"}, {QMessageBox::Yes, "是"}, {QMessageBox::No, "否"}};
    for (const auto& [button, name] : names)
        if (QAbstractButton* w = b.button(button))
            w->setText(QString::fromUtf8(name));
    const int answer = b.exec();
    return answer == 0 ? fallback : QMessageBox::StandardButton(answer);
}

}  // namespace

void Warn(QWidget* parent, const QString& text) {
    box(parent, QMessageBox::Warning, kWarningCaption, text, QMessageBox::Ok, QMessageBox::Ok);
}

void Inform(QWidget* parent, const QString& text) {
    box(parent, QMessageBox::Information, kNoticeCaption, text, QMessageBox::Ok, QMessageBox::Ok);
}

// True only for OK; Cancel, or a box closed without a choice, gives false.
bool ConfirmOk(QWidget* parent, const QString& text) {
    return box(parent, QMessageBox::Warning, kWarningCaption, text, QMessageBox::Ok | QMessageBox::Cancel,
               QMessageBox::Cancel) == QMessageBox::Ok;
}

// Cancel is the fallback, so a box closed without a choice counts as cancelling the operation.
QMessageBox::StandardButton AskSave(QWidget* parent) {
    return box(parent, QMessageBox::Question, kNoticeCaption, kSaveQuestion,
               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
}

void SetMessageHook(MessageHook hook) { messageHook() = std::move(hook); }
void SetFileDialogHook(FileDialogHook hook) { fileHook() = std::move(hook); }

// With a hook set, the hook gets the kind "open" and an empty start path, and its result is
// returned without any dialog.
QString ChooseOpenFile(QWidget* parent) {
    if (fileHook())
        return fileHook()(QStringLiteral("open"), QString());
    return QFileDialog::getOpenFileName(parent, QStringLiteral("打开Vellora文件"), QString(),
                                        QStringLiteral("Vellora Files (*.vlt);;All Files (*)"));
}

QString ChooseSaveFile(QWidget* parent, const QString& start) {
    if (fileHook())
        return fileHook()(QStringLiteral("save"), start);
    QFileDialog dialog(parent, QStringLiteral("保存Vellora文件"), start,
                       QStringLiteral("Vellorafile (*.vlt);;All Files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets .vlt appended.
    dialog.setDefaultSuffix(QStringLiteral("vlt"));
    if (!start.isEmpty())
        dialog.selectFile(start);
    // Returns empty on cancel or when nothing is selected; otherwise it returns the first selected
    // path.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                    : QString();
}

QString ChoosePictureFile(QWidget* parent) {
    if (fileHook())
        return fileHook()(QStringLiteral("picture"), QString());
    return QFileDialog::getOpenFileName(
        parent, QString(), QString(),
        QStringLiteral("Bitmaps (*.bmp *.jpg *.jpeg *.ico);;*.bmp (*.bmp);;*.jpg (*.jpg);;*.jpeg (*.jpeg);;*.ico (*.ico)"));
}

}  // namespace report::designer
