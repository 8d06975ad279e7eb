// The road of a delivery through the real windows: a contract quote is
// stored, the navigation button opens the bill window, 引入 opens the import
// dialog, two lines are ticked and taken over, the bill is saved with F3,
// the quote learns what was delivered, a quantity is changed and saved
// again, the bill is opened again the way the search window opens it and is
// finally deleted, which gives the quote its quantities back.
#include "sales/billstore.h"
#include "sales/documentopener.h"
#include "sales/importquote.h"
#include "sales/quotestore.h"
#include "sales/salebill.h"
#include "sales/windows.h"

#include "core/mainwindow.h"
#include "core/sysparas.h"
#include "masterdata/windows.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/messages.h"
#include "support/messagerecorder.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace sales;

// The recorder collects every message shown during the test; the last entry is checked after each
// save.
QStringList& roadMessages() {
    return testsupport::ScopedMessageRecorder::said();
}

// Reads the delivered quantity that a saved bill has written back onto one quote line, found by
// the quote's interId (as a number) and its entry.
double outQty(const QString& quote, int entry) {
    return platform::Database::instance()
        .scalar(QStringLiteral("SELECT FOutQty FROM cqsalequote WHERE FInterID=? AND FEntryID=?"),
                {quote.toLongLong(), entry})
        .toDouble();
}

// Selects the cell, focuses the table and types each character as a key click on whatever widget
// holds focus, so the first key opens the cell editor and Return commits it; only Latin-1 text can
// be typed this way.
void typeIntoCell(platform::GridView* grid, int col, int row, const QString& text) {
    grid->setCurrentCell(col, row);
    grid->table()->setFocus();
    for (const QChar ch : text)
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

TEST(SaleBillRoad, ImportSaveEditReopenAndDeleteThroughTheWindows) {
    testsupport::ScopedDeliveredDatabase database;
    testsupport::ScopedMessageRecorder recorder;
    // The save hint makes F3 report success through a message, and the formats make quantities
    // show as "500" and amounts as "8500.00".
    SysParas.SaveSuccessHint = QStringLiteral("1");
    SysParas.QtyFormat = QStringLiteral("0");
    SysParas.PriceFormat = QStringLiteral("0.00");

    QuoteDocument q;
    q.header.customer = QStringLiteral("华东电力设备公司");
    q.header.contractNo = QStringLiteral("HT-2026-01");
    q.header.billNo = NextQuoteNumber();
    q.header.date = QDate::currentDate();
    // Three quote lines of 500 metres each at 8.5.
    for (const char* model : {"YJV", "KVV", "BV"}) {
        QuoteLine l;
        l[QcModel] = QString::fromLatin1(model);
        l[QcSpec] = QStringLiteral("3*95");
        l[QcQty] = QStringLiteral("500");
        l[QcPrice] = QStringLiteral("8.5");
        q.lines.push_back(l);
    }
    const QuoteSaveResult stored = SaveQuoteDocument(q, QStringLiteral("1"));
    ASSERT_TRUE(stored.saved());
    const QString quote = stored.interId;

    masterdata::registerWindows();
    registerWindows();
    // The login step is replaced by one that always succeeds, so the main window opens without a
    // login; it is reset after the block, once the main window is destroyed.
    TfrmMain::setLoginStep([] { return true; });
    {
        TfrmMain main;
        main.resize(1200, 800);
        main.show();
        ASSERT_TRUE(QTest::qWaitFor([&main] { return main.isVisible(); }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

        // The navigation button opens the bill window as the active MDI child.
        main.findChild<QToolButton*>(QStringLiteral("boutstock"))->click();
        QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        auto* bill = qobject_cast<TfrmSaleBill*>(sub->widget());
        ASSERT_NE(bill, nullptr);
        EXPECT_EQ(bill->pResult->text(), QStringLiteral(" 销售(送货)单 - 新增"));

        // The dialog is modal: it is worked from the event loop it runs.
        bool dialogSeen = false;
        // The zero-delay timer is queued before the click, so it fires inside the modal loop the
        // click starts; if no import dialog is active it does nothing, and dialogSeen stays false.
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<TfrmImportQuote*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            dialogSeen = true;
            QTest::qWaitForWindowExposed(dlg);
            platform::GridModel& g = *dlg->gridModel;
            // Three lines of one quote, its subtotal and the footer.
            EXPECT_EQ(g.gridRowCount(), 6);
            // Ticking column 3 of rows 1 and 3 takes over the YJV and BV lines, so BV becomes the
            // bill's second line.
            g.setChecked(3, 1, true);
            g.setChecked(3, 3, true);
            dlg->spImport->click();
        });
        bill->spImport->click();
        ASSERT_TRUE(dialogSeen);
        // The main window is activated again after the dialog closes, so the key clicks below
        // reach the bill window.
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        platform::GridModel* lines = bill->gridModel;
        ASSERT_EQ(lines->lastDataRow(), 2);
        EXPECT_EQ(bill->edcs->currentText(), QStringLiteral("华东电力设备公司"));
        EXPECT_EQ(lines->cell(BcModel, 2), "BV");
        EXPECT_EQ(lines->cell(BcQty, 2), "500");
        // 2 lines × 500 × 8.5 = 8500.00.
        EXPECT_EQ(bill->pamount->text(), "8500.00");

        // 120 × 8.5 = 1020.00.
        typeIntoCell(bill->advgrid, BcQty, 1, QStringLiteral("120"));
        EXPECT_EQ(lines->cell(BcAmount, 1), "1020.00");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        ASSERT_FALSE(roadMessages().empty());
        EXPECT_EQ(roadMessages().back(), QStringLiteral("info:销售(送货)单保存成功。"));
        EXPECT_EQ(bill->pResult->text(), QStringLiteral(" 销售(送货)单 - 编辑"));
        // After F3 the first line has delivered 120, the unticked second line nothing, and the
        // third its full 500.
        EXPECT_DOUBLE_EQ(outQty(quote, 1), 120);
        EXPECT_DOUBLE_EQ(outQty(quote, 2), 0);
        EXPECT_DOUBLE_EQ(outQty(quote, 3), 500);
        const QString id = bill->FCurrentID;

        // A second save of the same bill keeps its id and replaces the delivered 500 with 450
        // rather than adding to it.
        typeIntoCell(bill->advgrid, BcQty, 2, QStringLiteral("450"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        EXPECT_EQ(bill->FCurrentID, id);
        EXPECT_DOUBLE_EQ(outQty(quote, 3), 450);
        // Events are processed so the closed windows are really gone before the bill is reopened;
        // the count of one sub-window then shows the reopen added exactly one.
        main.mdiArea()->closeAllSubWindows();
        QCoreApplication::processEvents();

        // Opened again as the search window opens a stored bill.
        DocumentFrame* again = OpenStoredDocument(DocumentType::Bill, id);
        auto* reopened = qobject_cast<TfrmSaleBill*>(again);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->gridModel->cell(BcQty, 2), "450");
        EXPECT_EQ(reopened->gridModel->cell(BcQuoteInterID, 2), quote);
        EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);

        // Deleting the bill gives each quote line its delivered quantity back, to 0.
        DeleteBillDocument(id);
        for (int entry : {1, 2, 3})
            EXPECT_DOUBLE_EQ(outQty(quote, entry), 0) << entry;
        // The reopened window is closed while the main window still exists.
        main.mdiArea()->closeAllSubWindows();
    }
    TfrmMain::setLoginStep({});
}

}  // namespace
