#pragma once
// Message boxes of subsystems 1 to 3: caption "Torvik(Cable)管理", Chinese buttons.
#include <QString>

class QWidget;

namespace platform {

inline const QString kMessageCaption = QStringLiteral("Torvik(Cable)管理");

void showInfo(QWidget* parent, const QString& text);     // information icon
void showError(QWidget* parent, const QString& text);    // error icon
bool askYesNo(QWidget* parent, const QString& text);     // no icon; true on 是

// Tests replace the boxes: the hook gets the kind ("info", "error", "question")
// and the text, and returns the answer for questions.
using MessageHook = bool (*)(const QString& kind, const QString& text);
void setMessageHook(MessageHook hook);

}  // namespace platform
