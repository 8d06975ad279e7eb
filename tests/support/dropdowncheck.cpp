#include "support/dropdowncheck.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>

namespace testsupport {

void expectListDropsDownWhileTyping(QComboBox* box, const QString& typed) {
    box->setFocus();
    QTest::keyClicks(box->lineEdit(), typed);
    QCompleter* completer = box->completer();
    ASSERT_NE(completer, nullptr) << typed.toStdString();
    // Inline completion has no list at all; the matches must show in one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return completer->popup() && completer->popup()->isVisible(); }, 500))
        << typed.toStdString();
    EXPECT_EQ(completer->completionCount(), 1) << typed.toStdString();
    if (completer->popup())
        completer->popup()->hide();
}

}  // namespace testsupport
