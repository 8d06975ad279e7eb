#pragma once
// The "快捷日期" popup menu of the windows that list a range of days: its seven
// items set the window's first-day and last-day editors and then run the
// window's list command, as if its button had been clicked.
//
//   auto* pm = new core::DateShortcutMenu(dtpfrom, dtpend, [this] { sbsearchClick(); }, this);
//   pm->attachButton(spb, /*rightClickToo=*/true);   // left (and right) click pops it up
//   pm->attachContextMenu(pc);                       // right click on another widget
//   pm->apply(core::DateShortcut::Month);            // a window that opens on 今月
#include "core/dateshortcuts.h"

#include <QMenu>

#include <functional>

class QAbstractButton;
class QDateEdit;

namespace core {

class DateShortcutMenu : public QMenu {
    Q_OBJECT
public:
    DateShortcutMenu(QDateEdit* from, QDateEdit* to, std::function<void()> listCommand, QWidget* parent);

    // The button pops the menu up at the mouse position; with rightClickToo
    // a right click on it does the same.
    void attachButton(QAbstractButton* button, bool rightClickToo = false);
    // A right click on the widget pops the menu up at the mouse position.
    void attachContextMenu(QWidget* widget);
    void popupAtCursor();

    // Sets both editors to the shortcut's range of today, then runs the list command.
    void apply(DateShortcut shortcut);
    QAction* action(DateShortcut shortcut) const;

    // Test seam: where "today" comes from (default: the computer's clock).
    void setTodaySource(std::function<QDate()> today);

private:
    QDateEdit* m_from;
    QDateEdit* m_to;
    std::function<void()> m_listCommand;
    std::function<QDate()> m_today;
};

}  // namespace core
