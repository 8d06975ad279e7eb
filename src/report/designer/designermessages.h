#pragma once
// The designer's own message boxes: warnings captioned "警告", the save
// question captioned "注意", and the file dialogs, each replaceable by tests.
#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace report::designer {

inline const QString kWarningCaption = QStringLiteral("警告");
inline const QString kNoticeCaption = QStringLiteral("注意");
inline const QString kSelectCellWarning = QStringLiteral("请选择单元格!!!");
inline const QString kSelectCellFirst = QStringLiteral("请先选择单元格");
inline const QString kCloseFirstWarning = QStringLiteral("关闭正在编辑的文件后，才能建立新表格。");
inline const QString kCloseFileQuestion = QStringLiteral("确实要关闭文件吗？");
inline const QString kSaveQuestion =
    QStringLiteral("保存文件按“是”，不保存文件按“否”，取消本次操作按“取消”");

// A warning with the exclamation icon and an OK button.
void Warn(QWidget* parent, const QString& text);
// An information box with an OK button.
void Inform(QWidget* parent, const QString& text);
// "警告" with OK and Cancel; true on OK.
bool ConfirmOk(QWidget* parent, const QString& text);
// The save question: Yes, No or Cancel.
QMessageBox::StandardButton AskSave(QWidget* parent);

// Tests answer the boxes: the hook gets the caption and the text and returns
// the button pressed (ignored for plain messages).
using MessageHook = std::function<QMessageBox::StandardButton(const QString& caption, const QString& text)>;
void SetMessageHook(MessageHook hook);

// The file dialogs: kind is "open", "save" or "picture"; the hook returns the
// chosen path, empty for cancel.
using FileDialogHook = std::function<QString(const QString& kind, const QString& start)>;
void SetFileDialogHook(FileDialogHook hook);
QString ChooseOpenFile(QWidget* parent);
QString ChooseSaveFile(QWidget* parent, const QString& start);
QString ChoosePictureFile(QWidget* parent);

}  // namespace report::designer
