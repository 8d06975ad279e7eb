// Every date box of the sales windows takes typed digits after one click:
// the click selects the part of the date under the mouse (year, month or
// day), so the digits replace it instead of being refused.
#include "sales/importquote.h"
#include "sales/salebill.h"
#include "sales/salequote.h"
#include "sales/saleshoukuan.h"
#include "sales/search/searchwindow.h"
#include "sales/statements/statementwindow.h"
#include "sales/statistics/salereport.h"
#include "support/messagerecorder.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

using namespace sales;

namespace {

// Where the mouse must go to click inside the character at `index`.
QPoint pointInCharacter(QLineEdit* edit, int index) {
    const int keep = edit->cursorPosition();
    edit->setCursorPosition(index);
    const int left = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    edit->setCursorPosition(index + 1);
    const int right = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    edit->setCursorPosition(keep);
    return {(left + right) / 2, edit->height() / 2};
}

struct Window {
    const char* name;
    std::function<QWidget*()> make;
    int boxes;  // date boxes on screen
};

TEST(DateBoxes, OneClickOnAPartOfTheDateThenDigitsReplaceThatPart) {
    testsupport::ScopedDeliveredDatabase database;
    testsupport::ScopedMessageRecorder messages;
    const Window windows[] = {
        {"payment", [] { return new TfrmSaleShoukuan; }, 3},
        {"quote", [] { return new TfrmSaleQuote; }, 2},
        {"bill", [] { return new TfrmSaleBill; }, 1},
        {"document search", [] { return new Tfrmsalebillmanagement; }, 2},
        {"statistics", [] { return new TfrmSaleReport; }, 2},
        {"quote import", [] { return new TfrmImportQuote; }, 2},
        {"statement", [] { return new TfrmSaleReportShoukuanDetail; }, 2},
    };
    struct Part {
        int index;  // a character of that part in "yyyy-MM-dd"
        const char* typed;
        const char* expected;  // from 2026-03-10
    };
    const Part parts[] = {
        {2, "2031", "2031-03-10"},
        {5, "07", "2026-07-10"},
        {9, "25", "2026-03-25"},
        {8, "4", "2026-03-04"},
    };
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        std::unique_ptr<QWidget> w(window.make());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        int shown = 0;
        for (QDateEdit* box : w->findChildren<QDateEdit*>()) {
            SCOPED_TRACE(box->objectName().toStdString());
            if (!box->isVisibleTo(w.get()))
                continue;
            ++shown;
            ASSERT_EQ(box->displayFormat(), QStringLiteral("yyyy-MM-dd"));
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            for (const Part& part : parts) {
                SCOPED_TRACE(part.typed);
                box->setDate(QDate(2026, 3, 10));
                QTest::mouseClick(edit, Qt::LeftButton, {}, pointInCharacter(edit, part.index));
                QTest::keyClicks(edit, QString::fromLatin1(part.typed));
                EXPECT_EQ(box->date().toString(Qt::ISODate).toStdString(), part.expected);
            }
        }
        EXPECT_EQ(shown, window.boxes);
    }
}

}  // namespace
