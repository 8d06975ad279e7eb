/*
 * Drives combo boxes and popups with simulated keys. One helper types into a box and waits for its
 * completer's list to show with exactly one match; the others send each typed character to the
 * showing popup or else to the focused widget.
 */
#include "support/dropdowncheck.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>

namespace testsupport {

void expectListDropsDownWhileTyping(QComboBox* box, const QString& typed) {
    box->setFocus();
    // The keys go to the box's line edit, where the completer listens, after the box has taken the
    // focus.
    QTest::keyClicks(box->lineEdit(), typed);
    QCompleter* completer = box->completer();
    ASSERT_NE(completer, nullptr) << typed.toStdString();
    // Inline completion has no list at all; the matches must show in one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return completer->popup() && completer->popup()->isVisible(); }, 500))
        << typed.toStdString();
    EXPECT_EQ(completer->completionCount(), 1) << typed.toStdString();
    // The list is hidden because keyTarget() prefers an active popup, so a list left showing would
    // take the keys of later steps.
    if (completer->popup())
        completer->popup()->hide();
}

QWidget* keyTarget() {
    QWidget* popup = QApplication::activePopupWidget();
    return popup ? popup : QApplication::focusWidget();
}

void typeKeys(const QString& text) {
    for (const QChar c : text) {
        QWidget* to = keyTarget();
        ASSERT_NE(to, nullptr);
        // Characters below 0x80 go through keyClicks, which maps them to key codes; any other
        // character goes as bare text with Qt::Key_unknown.
        if (c.unicode() < 0x80)
            QTest::keyClicks(to, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, to, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

QAbstractItemView* listOf(const QComboBox* box) {
    return box && box->completer() ? box->completer()->popup() : nullptr;
}

}  // namespace testsupport
