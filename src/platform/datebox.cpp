#include "platform/datebox.h"

#include <QLineEdit>
#include <QMouseEvent>

namespace platform {

DateBox::DateBox(QWidget* parent) : QDateEdit(parent) {
    lineEdit()->installEventFilter(this);
}

DateBox::DateBox(const QDate& date, QWidget* parent) : QDateEdit(date, parent) {
    lineEdit()->installEventFilter(this);
}

bool DateBox::eventFilter(QObject* watched, QEvent* event) {
    // On the release the click has placed the cursor; a drag that selected
    // text keeps its selection.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText()) {
        const bool handled = QDateEdit::eventFilter(watched, event);
        setSelectedSection(currentSection());
        return handled;
    }
    return QDateEdit::eventFilter(watched, event);
}

}  // namespace platform
