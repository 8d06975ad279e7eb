// A box whose matches drop down while typing: clicking another control while
// the matches show moves the focus there, so the next keys do not land in the
// box; a click on a match still chooses it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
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

// The windows move to the next control on Enter; with the matches showing
// the first Enter does so too, keeping what was typed or taking the match
// the user went down to.
TEST_F(TypeAheadForm, EnterMovesOnAtOnceWithTheTypedTextOrTheChosenMatch) {
    struct EnterMovesOn : QObject {
        QLineEdit* next = nullptr;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Return)
                return false;
            next->setFocus();
            return true;
        }
    } walk;
    walk.next = amount;
    box->installEventFilter(&walk);

    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(amount->hasFocus());
    EXPECT_EQ(box->currentText(), QStringLiteral("Cable"));

    box->setFocus();
    box->setEditText(QString());
    QTest::keyClicks(box->lineEdit(), "Cable");
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_TRUE(amount->hasFocus());
    EXPECT_EQ(box->currentText(), QStringLiteral("South Cable Trade"));
}

TEST_F(TypeAheadForm, ClickOnAMatchStillChoosesIt) {
    const QRect first = popup->visualRect(popup->model()->index(0, 0));
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(box->currentText(), QStringLiteral("South Cable Trade"));
    EXPECT_TRUE(box->hasFocus());
}

}  // namespace
