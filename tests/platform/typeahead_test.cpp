// A box whose matches drop down while typing: clicking another control while
// the matches show moves the focus there, so the next keys do not land in the
// box; a click on a match still chooses it. All of it holds whether the
// items were added before or the box got a model of its own afterwards, as a
// long list's first fill gives it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>
#include <QTest>
#include <QToolButton>

#include "platform/typeahead.h"

namespace {

enum class Fill { ItemsFirst, ModelAfterwards };

struct TypeAheadForm : ::testing::TestWithParam<Fill> {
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
        const QStringList items{"East Power Co", "South Cable Trade"};
        if (GetParam() == Fill::ItemsFirst) {
            box->addItems(items);
            platform::setDropDownWhileTyping(box);
        } else {
            platform::setDropDownWhileTyping(box);
            box->setModel(new QStringListModel(items, box));
        }
        box->setCurrentIndex(-1);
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

TEST_P(TypeAheadForm, ClickOnAnotherControlMovesTheFocusThere) {
    clickThroughPopup(amount->mapToGlobal(amount->rect().center()));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(amount->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), "100");
    EXPECT_EQ(box->currentText(), QStringLiteral("Cable"));
    EXPECT_EQ(amount->text(), QStringLiteral("100"));
}

TEST_P(TypeAheadForm, ClickOnAControlWithoutFocusLeavesItInTheBox) {
    clickThroughPopup(save->mapToGlobal(save->rect().center()));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(box->hasFocus());
}

// The windows move to the next control on Enter; with the matches showing
// the first Enter does so too, keeping what was typed or taking the match
// the user went down to.
TEST_P(TypeAheadForm, EnterMovesOnAtOnceWithTheTypedTextOrTheChosenMatch) {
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

TEST_P(TypeAheadForm, ClickOnAMatchStillChoosesIt) {
    const QRect first = popup->visualRect(popup->model()->index(0, 0));
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(box->currentText(), QStringLiteral("South Cable Trade"));
    EXPECT_TRUE(box->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Fills, TypeAheadForm, ::testing::Values(Fill::ItemsFirst, Fill::ModelAfterwards),
                         [](const auto& info) {
                             return info.param == Fill::ItemsFirst ? "ItemsFirst" : "ModelAfterwards";
                         });

}  // namespace
