/*
 * Builds one flat tool button for a command bar, named so it can be found by object name, with the
 * parent's style icon; `parent` must not be null.
 */
#include "core/commandbutton.h"

#include <QToolButton>

namespace core {

QToolButton* commandButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                           QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

}  // namespace core
