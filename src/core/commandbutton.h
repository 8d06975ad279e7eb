#pragma once
// The flat tool button of the windows' command bars: an icon from the style,
// the caption beside it (the icon alone when there is no caption) and a hint.
#include <QString>
#include <QStyle>

class QToolButton;
class QWidget;

namespace core {

QToolButton* commandButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                           QStyle::StandardPixmap icon);

}  // namespace core
