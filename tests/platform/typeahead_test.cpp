// A box whose matches drop down while typing: clicking another control while
// the matches show moves the focus there, so the next keys do not land in the
// box; a click on a match still chooses it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "platform/typeahead.h"

namespace {

struct TypeAheadForm : ::testing::Test {
    QWidget form;
    QComboBox* box = new QComboBox(&form);
    QLineEdit* amount = new QLineEdit(&form);
    QToolButton* save = new QToolButton(&form);  // a command button that takes no focus

    void SetUp() override {
        auto* row = new QHBoxLayout(&form);
        row->addWidget(box);
        row->addWidget(amount);
        save->setFocusPolicy(Qt::NoFocus);
        form.setFocusPolicy(Qt::StrongFocus);  // as a child window's frame does
        row->addWidget(save);
        box->setEditable(true);
        box->addItems({"East Power Co", "South Cable Trade"});
        box->setCurrentIndex(-1);
        platform::setDropDownWhileTyping(box);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        box->setFocus();
        QTest::keyClicks(box->lineEdit(), "Cable");
        popup = box->completer()->popup();
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
    }
    // The window system hands every click to the open popup, wherever it is.
    void clickThroughPopup(QPoint global) {
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {},
                          popup->windowHandle()->mapFromGlobal(global));
    }
    QAbstractItemView* popup = nullptr;
};

TEST_F(TypeAheadForm, ClickOnAnotherControlMovesTheFocusThere) {
    clickThroughPopup(amount->mapToGlobal(amount->rect().center()));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(amount->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), "100");
    EXPECT_EQ(box->currentText(), QStringLiteral("Cable"));
    EXPECT_EQ(amount->text(), QStringLiteral("100"));
}

TEST_F(TypeAheadForm, ClickOnAControlWithoutFocusLeavesItInTheBox) {
    clickThroughPopup(save->mapToGlobal(save->rect().center()));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(box->hasFocus());
}

TEST_F(TypeAheadForm, ClickOnAMatchStillChoosesIt) {
    const QRect first = popup->visualRect(popup->model()->index(0, 0));
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(box->currentText(), QStringLiteral("South Cable Trade"));
    EXPECT_TRUE(box->hasFocus());
}

}  // namespace
