// The payment window on the offscreen platform: the amounts owed shown on
// leaving the boxes, copying one into the amount, the list of the month with
// its sum, opening a listed payment, saving with its refresh, refusals, 新增,
// and opening a stored payment from elsewhere.
#include "sales/saleshoukuan.h"

#include "core/dateshortcutmenu.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/messages.h"
#include "sales/documentopener.h"
#include "support/messagerecorder.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace sales;

namespace {

using Message = testsupport::RecordedMessage;
using testsupport::ScopedMessageRecorder;
std::vector<Message>& messages() {
    return ScopedMessageRecorder::messages();
}
// The recorder's answer flag, passed by reference: whatever a test stores here is what the next
// question box returns, so false declines an edit and true accepts it.
bool& g_answer = ScopedMessageRecorder::answer();

platform::Database& db() {
    return platform::Database::instance();
}

// Builds the given day of the current month as four-digit year, two-digit month and day. Payments
// 7 and 8 are dated this way so they always fall inside the month the window lists, whatever day
// the test runs.
QString today(int dayOfMonth) {
    const QDate d = QDate::currentDate();
    return QDate(d.year(), d.month(), dayOfMonth).toString(QStringLiteral("yyyy-MM-dd"));
}

// Each test gets a fresh delivered database, a message recorder and a shown payment window. The
// window is created last in SetUp and released in TearDown, so it never outlives the recorder or
// the database it reads.
class SaleShoukuanWindow : public ::testing::Test {
protected:
    testsupport::ScopedDeliveredDatabase database;
    ScopedMessageRecorder recorder;
    std::unique_ptr<TfrmSaleShoukuan> w;

    void SetUp() override {
        // A save that succeeds then reports itself with a message box, which
        // SaveRefreshesListAndAmountsThenNewEmptiesTheForm expects to see.
        SysParas.SaveSuccessHint = QStringLiteral("1");
        // The customer is billed 1000 + 500 + 100 = 1600 in all. Contract HT-2 and invoice FP-2
        // carry 600, spread over the two entries of bill XS2.
        db().execute(QStringLiteral(
            "INSERT INTO cqsalebill(FInterID,FEntryID,fbillno,FDate,fcs,fcontractno,fchepai,famount) VALUES"
            "(1,1,'XS1','2026-01-05','华东电力','HT-1','FP-1',1000),"
            "(2,1,'XS2','2026-01-06','华东电力','HT-2','FP-2',500),"
            "(2,2,'XS2','2026-01-06','华东电力','HT-2','FP-2',100)"));
        // The placeholders are bound in order: payment 7 gets day 2 and payment 8 day 1, so the
        // list sorted by date shows 8 before 7. Payment 9 lies outside the month but still counts
        // against the customer's balance.
        db().execute(QStringLiteral("INSERT INTO cqsaleshoukuan(finterid,fdate,fbillno,fcs,fcontractno,"
                                    "FInvoiceNo,famount,fzhidan) VALUES"
                                    "(7,?,'SK7','华东电力','HT-2','FP-2',600,'张三'),"
                                    "(8,?,'SK8','A客户','','',25.25,''),"
                                    "(9,'2020-01-01','SK9','华东电力','','',1,'')"),
                     {today(2), today(1)});
        w = std::make_unique<TfrmSaleShoukuan>();
        // Without this, closing the window would make Qt delete it while the unique_ptr still owns
        // it, and TearDown would delete it a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
    }
    void TearDown() override { w.reset(); }
    platform::GridModel& grid() { return *w->gridModel; }
    QStringList texts() const { return ScopedMessageRecorder::texts(); }
};

TEST_F(SaleShoukuanWindow, OpensNewWithTheMonthsPaymentsAndTheirSum) {
    EXPECT_EQ(w->pResult->text(), QStringLiteral(" 销售回款单 - 新增"));
    EXPECT_EQ(w->FCurrentID, "0");
    EXPECT_EQ(w->edBillNo->text(), SysParas.ReceiptPrefix + "0001");
    EXPECT_GE(w->width(), DocumentFrame::kMinWidth);
    EXPECT_EQ(w->dtpfrom->date().day(), 1);
    // The end box holds the last day of the month. For example, on day 10 of a 31-day month, 31 -
    // 10 = 21 days are added, giving day 31.
    EXPECT_EQ(w->dtpto->date(), QDate::currentDate().addDays(QDate::currentDate().daysInMonth() -
                                                              QDate::currentDate().day()));
    // Two payments of this month, by date; the footer sums the amounts.
    ASSERT_TRUE(grid().footerVisible());
    EXPECT_EQ(grid().dataRowCount(), 2);
    // Column 1 holds the payment key, and rows follow the date order, so payment 8 (day 1) comes
    // before payment 7 (day 2).
    EXPECT_EQ(grid().cell(1, 1), "8");
    EXPECT_EQ(grid().cell(1, 2), "7");
    // 600 + 25.25 = 625.25; payment 9 is outside the range and is left out of the sum.
    EXPECT_EQ(grid().cell(8, grid().footerRow()), "625.25");
    EXPECT_EQ(grid().headerHint(3), QStringLiteral("双击修改某笔回款"));
    EXPECT_EQ(w->edzhidan->findText(QStringLiteral("张三")), 0);

    // A day without payments: one empty row, the footer at 0.00.
    w->dtpfrom->setDate(QDate(2019, 1, 1));
    w->dtpto->setDate(QDate(2019, 1, 1));
    w->sbsearchClick();
    // A range with no payments still keeps one blank data row rather than none, and the footer
    // reads 0.00.
    EXPECT_EQ(grid().dataRowCount(), 1);
    EXPECT_EQ(grid().cell(1, 1), "");
    EXPECT_EQ(grid().cell(8, grid().footerRow()), "0.00");
}

// The labels between the list's date boxes keep their whole text and some
// room on either side, so "到" is not pressed against the boxes.
TEST_F(SaleShoukuanWindow, ListBarLabelsAreNotCutOrTouched) {
    // Label geometry is only settled once the window is laid out and exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QWidget* bar = w->dtpfrom->parentWidget();
    int checked = 0;
    for (QLabel* label : bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->text() != QStringLiteral("从") && label->text() != QStringLiteral("到"))
            continue;
        SCOPED_TRACE(label->text().toStdString());
        ++checked;
        EXPECT_GE(label->width(), label->sizeHint().width());
        const QRect rect = label->geometry();
        for (QWidget* other : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Only widgets that overlap the label vertically can be beside it; those wholly above
            // or below are skipped.
            if (other == label || !other->isVisible() || other->geometry().bottom() < rect.top() ||
                other->geometry().top() > rect.bottom())
                continue;  // not beside it
            // The label is widened by 2 pixels on each side, so any neighbour closer than that
            // counts as touching.
            const QRect apart = rect.adjusted(-2, 0, 2, 0);
            EXPECT_FALSE(apart.intersects(other->geometry())) << other->objectName().toStdString();
        }
    }
    // Both labels must have been found; otherwise the loop could pass without checking anything.
    EXPECT_EQ(checked, 2);
}

TEST_F(SaleShoukuanWindow, LeavingTheBoxesShowsWhatIsOwedAndFillsTheLists) {
    // The surrounding spaces are dropped before the lookup, because the balance still comes out
    // for 华东电力.
    w->edcs->setEditText(QStringLiteral(" 华东电力 "));
    w->edcsExit();
    // Only payments 7 and 9 belong to this customer; payment 8 is another customer's.
    EXPECT_EQ(w->pcs->text(), "999.00");  // 1600 - 601
    // HT-2 and FP-2 are settled exactly.
    ASSERT_EQ(w->edcontractno->count(), 1);
    EXPECT_EQ(w->edcontractno->itemText(0), "HT-1");
    ASSERT_EQ(w->edInvoiceNo->count(), 1);
    EXPECT_EQ(w->edInvoiceNo->itemText(0), "FP-1");
    EXPECT_EQ(w->edcontractno->currentText(), "");  // typed texts stay

    w->edcontractno->setEditText(QStringLiteral("HT-2"));
    w->edcontractnoExit();
    EXPECT_EQ(w->pht->text(), "0.00");
    // XS2 is offered although HT-2 is settled, and only once although it has two entries.
    ASSERT_EQ(w->edoutstockno->count(), 1);  // settled or not
    EXPECT_EQ(w->edoutstockno->itemText(0), "XS2");

    w->edInvoiceNo->setEditText(QStringLiteral("FP-1"));
    w->edInvoiceNoExit();
    EXPECT_EQ(w->pfp->text(), "1000.00");
    // Leaving the invoice box neither refills the contract list nor replaces the contract typed
    // earlier.
    ASSERT_EQ(w->edcontractno->count(), 1);
    EXPECT_EQ(w->edcontractno->currentText(), "HT-2");

    // An empty box changes nothing.
    w->edcs->setEditText(QString());
    w->edcsExit();
    EXPECT_EQ(w->pcs->text(), "999.00");

    // Double-clicks copy a panel's text; an empty panel leaves the amount.
    QTest::mouseDClick(w->pfp, Qt::LeftButton);
    EXPECT_EQ(w->edamount->text(), "1000.00");
    // The handler is called directly here; a negative panel text is copied unchanged.
    w->pcs->setText(QStringLiteral("-50.00"));
    w->pcsDblClick();
    EXPECT_EQ(w->edamount->text(), "-50.00");
    w->pht->clear();
    w->phtDblClick();
    EXPECT_EQ(w->edamount->text(), "-50.00");
}

TEST_F(SaleShoukuanWindow, LeavingTheCustomerBoxByTabRunsTheLookup) {
    // Key presses and focus moves are only delivered once the window is active.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->edcs->setFocus();
    w->edcs->setEditText(QStringLiteral("华东电力"));
    QTest::keyClick(w->edcs, Qt::Key_Tab);
    EXPECT_EQ(w->pcs->text(), "999.00");
    // Enter moves on like Tab.
    w->edamount->setFocus();
    // Return moves the focus on like Tab, which here lands on the invoice box after the amount.
    QTest::keyClick(w->edamount, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->edInvoiceNo);
}

TEST_F(SaleShoukuanWindow, SaveRefreshesListAndAmountsThenNewEmptiesTheForm) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // The focus is on a box of the window so that the F3 key press reaches the window's shortcut.
    w->edamount->setFocus();
    w->edcs->setEditText(QStringLiteral("华东电力"));
    w->edamount->setText(QStringLiteral("99"));
    w->edcontractno->setEditText(QStringLiteral("HT-1"));
    w->edzhidan->setEditText(QStringLiteral("李四"));
    w->edmemo->setText(QStringLiteral("预付"));
    QTest::keyClick(w->edamount, Qt::Key_F3);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("销售回款单保存成功。")});
    // The new payment takes key 10, the next one after stored keys 7, 8 and 9.
    EXPECT_EQ(w->FCurrentID, "10");
    EXPECT_EQ(w->pResult->text(), QStringLiteral(" 销售回款单 - 编辑"));
    EXPECT_EQ(w->edBillNo->text(), SysParas.ReceiptPrefix + "0001");
    EXPECT_EQ(grid().dataRowCount(), 3);
    // 999 - 99 = 900 owed by the customer; for contract HT-1 it is 1000 - 99 = 901.
    EXPECT_EQ(w->pcs->text(), "900.00");
    EXPECT_EQ(w->pht->text(), "901.00");

    w->spnewbill->click();
    EXPECT_EQ(w->FCurrentID, "0");
    // The saved payment used the number ending 0001, so the next new form gets 0002.
    EXPECT_EQ(w->edBillNo->text(), SysParas.ReceiptPrefix + "0002");
    for (QComboBox* c : {w->edcontractno, w->edzhidan})
        EXPECT_EQ(c->currentText(), "");
    EXPECT_EQ(w->edamount->text(), "");
    EXPECT_EQ(w->edmemo->text(), "");
    EXPECT_EQ(w->pcs->text(), "900.00");  // the panels keep their contents
    // 新增 reads the maker names again, so the name saved with the last payment is offered.
    EXPECT_NE(w->edzhidan->findText(QStringLiteral("李四")), -1);  // names read again
}

TEST_F(SaleShoukuanWindow, RefusedSaveShowsTheMessageAndMovesTheFocus) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->edcs->setEditText(QStringLiteral("华东电力"));
    w->edamount->setText(QStringLiteral("十元"));
    // The focus starts elsewhere, so the move back to the refused box can be seen.
    w->edmemo->setFocus();
    EXPECT_FALSE(w->SaveShoukuan());
    EXPECT_EQ(texts(), QStringList{QStringLiteral("【收款金额】输入有误！")});
    EXPECT_EQ(QApplication::focusWidget(), w->edamount);
    EXPECT_EQ(w->FCurrentID, "0");

    messages().clear();
    w->edcs->setEditText(QString());
    w->edmemo->setFocus();
    // Preview saves first, and here the save is refused for the empty customer, so no preview
    // runs.
    w->sppreviewbill->click();  // a refused save stops the preview
    EXPECT_EQ(texts(), QStringList{QStringLiteral("必须输入【客户名称】！")});
    EXPECT_EQ(QApplication::focusWidget(), w->edcs);
}

TEST_F(SaleShoukuanWindow, DoubleClickOnAListedPaymentOpensItAfterYes) {
    g_answer = false;
    // Column 2 of data row 2 is payment 7. With the answer set to no, the form stays a new one.
    w->advgridDblClickCell(2, 2);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("确实要对此回款单进行编辑吗？")});
    EXPECT_EQ(w->FCurrentID, "0");

    g_answer = true;
    messages().clear();
    w->advgridDblClickCell(2, 2);
    EXPECT_EQ(w->FCurrentID, "7");
    EXPECT_EQ(w->pResult->text(), QStringLiteral(" 销售回款单 - 编辑"));
    EXPECT_EQ(w->edBillNo->text(), "SK7");
    EXPECT_EQ(w->edamount->text(), "600");
    EXPECT_EQ(w->edcontractno->currentText(), "HT-2");
    EXPECT_EQ(w->edzhidan->currentText(), QStringLiteral("张三"));
    // The three look-ups ran for the loaded payment.
    EXPECT_EQ(w->pcs->text(), "999.00");
    EXPECT_EQ(w->pht->text(), "0.00");
    EXPECT_EQ(w->pfp->text(), "0.00");

    // The footer and an empty row open nothing.
    messages().clear();
    // The footer row asks no question and opens nothing.
    w->advgridDblClickCell(1, grid().footerRow());
    EXPECT_TRUE(messages().empty());
}

TEST_F(SaleShoukuanWindow, OpenerShowsTheStoredPaymentInANewWindow) {
    registerPaymentWindow();
    // The key is passed with spaces around it and still finds payment 8.
    DocumentFrame* a = OpenStoredDocument(DocumentType::Payment, QStringLiteral(" 8 "));
    ASSERT_NE(a, nullptr);
    auto* p = qobject_cast<TfrmSaleShoukuan*>(a);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p, w.get());
    EXPECT_EQ(p->FCurrentID, "8");
    EXPECT_EQ(p->edcs->currentText(), QStringLiteral("A客户"));
    EXPECT_EQ(p->edamount->text(), "25.25");
    // The window the opener returns is freed by the test itself.
    delete a;

    // A payment deleted meanwhile opens as a new one, with a message.
    messages().clear();
    DocumentFrame* gone = OpenStoredDocument(DocumentType::Payment, QStringLiteral("404"));
    EXPECT_EQ(gone->FCurrentID, "0");
    // A key with no stored payment gives exactly one message and a form with key 0.
    EXPECT_EQ(messages().size(), 1u);
    delete gone;
}

}  // namespace
