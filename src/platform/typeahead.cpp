#include "platform/typeahead.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace platform {

namespace {

class ClickThrough : public QObject {
public:
    ClickThrough(QComboBox* box, QAbstractItemView* popup) : QObject(popup), m_box(box), m_popup(popup) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_popup || !m_box)
            return false;
        if (event->type() == QEvent::KeyPress)
            return enterPressed(static_cast<QKeyEvent*>(event));
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (m_popup->rect().contains(m_popup->mapFromGlobal(at)))
            return false;
        m_popup->hide();
        QWidget* target = QApplication::widgetAt(at);
        // Only controls of the box's own window; a click elsewhere just closes.
        if (target && target->window() == m_box->window() && target != m_box &&
            !m_box->isAncestorOf(target)) {
            // Up to the control the click belongs to (a grid for its cell), but
            // never to a panel or window that holds the box as well.
            QWidget* focus = target;
            while (focus && !focus->isAncestorOf(m_box) && !(focus->focusPolicy() & Qt::ClickFocus))
                focus = focus->parentWidget();
            if (focus && !focus->isAncestorOf(m_box) && focus->isEnabled())
                focus->setFocus(Qt::MouseFocusReason);
        }
        return true;
    }

private:
    // Enter takes the highlighted match, if any, and then does what Enter does
    // in the box (the windows move to the next control), at the first press.
    bool enterPressed(QKeyEvent* key) {
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        const QModelIndex current = m_popup->currentIndex();
        if (current.isValid() && m_popup->selectionModel()->isSelected(current)) {
            const QString text = current.data().toString();
            const int item = m_box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
            if (item >= 0)
                m_box->setCurrentIndex(item);
            m_box->setEditText(text);
        }
        m_popup->hide();
        QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(m_box, &again);
        return true;
    }

    QPointer<QComboBox> m_box;
    QAbstractItemView* m_popup;
};

}  // namespace

void setDropDownWhileTyping(QComboBox* box) {
    QCompleter* completer = box->completer();
    if (!completer)
        return;
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setFilterMode(Qt::MatchContains);
    QAbstractItemView* popup = completer->popup();
    // Installed after the completer's own filter, so it sees the click first.
    popup->installEventFilter(new ClickThrough(box, popup));
}

}  // namespace platform
