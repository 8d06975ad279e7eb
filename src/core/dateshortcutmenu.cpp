/*
 * A popup menu whose items, one per date shortcut, write the shortcut's range for today into two
 * date editors and then run a list command. The constructor builds the items, the attach methods
 * route clicks to popupAtCursor, and each item's trigger ends in apply, which reads today from a
 * replaceable source.
 */
#include "core/dateshortcutmenu.h"

#include <QAbstractButton>
#include <QCursor>
#include <QDateEdit>

namespace core {

DateShortcutMenu::DateShortcutMenu(QDateEdit* from, QDateEdit* to, std::function<void()> listCommand,
                                   QWidget* parent)
    : QMenu(parent), m_from(from), m_to(to), m_listCommand(std::move(listCommand)),
      m_today([] { return QDate::currentDate(); }) {
    setObjectName(QStringLiteral("pm"));
    // Items follow kDateShortcuts, so the menu order is that array's order; each item carries its
    // object name so that action() can find it later.
    for (DateShortcut s : kDateShortcuts) {
        QAction* a = addAction(dateShortcutCaption(s));
        a->setObjectName(dateShortcutObjectName(s));
        connect(a, &QAction::triggered, this, [this, s] { apply(s); });
    }
}

void DateShortcutMenu::attachButton(QAbstractButton* button, bool rightClickToo) {
    connect(button, &QAbstractButton::clicked, this, &DateShortcutMenu::popupAtCursor);
    if (rightClickToo)
        attachContextMenu(button);
}

void DateShortcutMenu::attachContextMenu(QWidget* widget) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this, &DateShortcutMenu::popupAtCursor);
}

void DateShortcutMenu::popupAtCursor() {
    popup(QCursor::pos());
}

void DateShortcutMenu::apply(DateShortcut shortcut) {
    const DateRange r = dateShortcutRange(shortcut, m_today());
    m_from->setDate(r.from);
    m_to->setDate(r.to);
    // An empty list command is allowed: the editors are still set.
    if (m_listCommand)
        m_listCommand();
}

QAction* DateShortcutMenu::action(DateShortcut shortcut) const {
    return findChild<QAction*>(dateShortcutObjectName(shortcut), Qt::FindDirectChildrenOnly);
}

void DateShortcutMenu::setTodaySource(std::function<QDate()> today) {
    // Passing an empty function puts the computer's clock back as the source of today.
    m_today = today ? std::move(today) : [] { return QDate::currentDate(); };
}

}  // namespace core
