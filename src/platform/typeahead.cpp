#include "platform/typeahead.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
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
        // The completer puts its own filter first again whenever the box
        // gets a new model (a long list's first fill); this one must stay
        // in front of it to see Enter and the clicks.
        if (event->type() == QEvent::Show) {
            m_popup->installEventFilter(this);
            return false;
        }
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

// Completes the text in place after a typed character, as the completer
// does in its inline mode, which cannot show a list as well. Keys reach it
// straight from the list while that shows, past any event filter, so this
// is done where the key is handled.
class CompletingLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        QLineEdit::keyPressEvent(event);
        const QString typed = text();
        const QString keyText = event->text();
        if (keyText.isEmpty() || !keyText.front().isPrint() || hasSelectedText() ||
            cursorPosition() != typed.size())
            return;
        QCompleter* c = completer();
        // The completer has just filtered its items by the typed text.
        if (!c || c->completionPrefix() != typed || !c->setCurrentRow(0))
            return;
        const QString completion = c->currentCompletion();
        if (completion.size() <= typed.size() || !completion.startsWith(typed, Qt::CaseInsensitive))
            return;
        setText(completion);
        // Selected backwards, so that the cursor stays after the typed part
        // and a narrow cell keeps showing it.
        setSelection(completion.size(), typed.size() - completion.size());
    }
};

void dropDownWhileTyping(QComboBox* box, Qt::MatchFlags filter) {
    QCompleter* completer = box->completer();
    if (!completer)
        return;
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setFilterMode(filter);
    QAbstractItemView* popup = completer->popup();
    // Installed after the completer's own filter, so it sees the click first.
    popup->installEventFilter(new ClickThrough(box, popup));
}

// The list that shows and holds the receiver of a key, if it is a box's:
// the list and its box, and whether it is the box's own drop-down.
struct ShownList {
    QWidget* list = nullptr;
    QWidget* box = nullptr;
    bool dropDown = false;
};

ShownList shownListHolding(QWidget* receiver) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup || !receiver || !(receiver == popup || popup->isAncestorOf(receiver)))
        return {};
    // A completer's list stands apart from the window and hands the focus
    // on to the box (or line edit) it completes.
    if (auto* list = qobject_cast<QAbstractItemView*>(popup)) {
        QWidget* owner = list->focusProxy();
        QCompleter* completer = nullptr;
        if (auto* box = qobject_cast<QComboBox*>(owner))
            completer = box->completer();
        else if (auto* edit = qobject_cast<QLineEdit*>(owner))
            completer = edit->completer();
        if (completer && completer->popup() == list)
            return {popup, owner, false};
    }
    // A box's own drop-down is a child of the box.
    for (QWidget* w = popup->parentWidget(); w; w = w->parentWidget())
        if (auto* box = qobject_cast<QComboBox*>(w))
            return {popup, box, true};
    return {};
}

}  // namespace

QWidget* boxOfShownList(QWidget* receiver) {
    return shownListHolding(receiver).box;
}

void closeShownList(QWidget* receiver) {
    const ShownList shown = shownListHolding(receiver);
    if (shown.dropDown)
        static_cast<QComboBox*>(shown.box)->hidePopup();
    else if (shown.list)
        shown.list->hide();
}

void setDropDownWhileTyping(QComboBox* box) {
    dropDownWhileTyping(box, Qt::MatchContains);
}

void setDropDownAndCompleteWhileTyping(QComboBox* box) {
    box->setLineEdit(new CompletingLineEdit(box));  // with the box's own completer
    dropDownWhileTyping(box, Qt::MatchStartsWith);
}

}  // namespace platform
