/*
 * Makes one left click on a date box select the whole year, month or day under the cursor. Both
 * constructors install the box as an event filter on its own line edit. On a left release that
 * leaves no selection, the base filter runs first and then the section at the cursor is selected.
 * dayBox builds the standard box for a day, set to today.
 */
#include "platform/datebox.h"

#include <QLineEdit>
#include <QMouseEvent>

namespace platform {

DateBox* dayBox(QWidget* parent, const char* name) {
    auto* box = new DateBox(QDate::currentDate(), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return box;
}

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
