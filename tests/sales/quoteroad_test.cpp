// The main road of a quote through the real windows: the navigation button
// opens the quote window, two products are picked in the product picker,
// quantities and prices are typed into the grid, the quote is saved, the
// window closed and the stored quote opened again. With VELTRANO_SHOTS set to
// a folder, each step leaves a picture of the main window there.
#include "sales/recentpricepanel.h"
#include "sales/salequote.h"
#include "sales/windows.h"

#include "core/mainwindow.h"
#include "core/sysparas.h"
#include "masterdata/windows.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/messages.h"
#include "support/messagerecorder.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// The recorder keeps each message the windows show; the test reads the last one after saving.
QStringList& roadMessages() {
    return testsupport::ScopedMessageRecorder::said();
}

// Does nothing unless the screenshot folder variable is set. The short wait processes pending
// events before the main window is grabbed.
void shot(QWidget* w, const char* name) {
    const QString dir = qEnvironmentVariable("VELTRANO_SHOTS");
    if (dir.isEmpty())
        return;
    QTest::qWait(200);
    w->grab().save(QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

// Types text into whatever has the focus, as the keyboard would.
void typeKeys(const QString& text) {
    // Each key goes to the widget that has focus at that moment, looked up per key. toLatin1
    // limits this to Latin-1 characters, which the digits and dot typed here are.
    for (const QChar ch : text)
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
}

// Selects the cell, focuses the table and types. Return then goes to whatever holds focus after
// typing, which commits the entry before the test reads computed cells.
void typeIntoCell(platform::GridView* grid, int col, int row, const QString& text) {
    grid->setCurrentCell(col, row);
    grid->table()->setFocus();
    typeKeys(text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Returns null when no subwindow is active or the active one is not a quote window.
sales::TfrmSaleQuote* activeQuote(TfrmMain& main) {
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    return sub ? qobject_cast<sales::TfrmSaleQuote*>(sub->widget()) : nullptr;
}

TEST(SaleQuoteRoad, PickTypeSaveCloseAndReopenThroughTheMainWindow) {
    testsupport::ScopedDeliveredDatabase database;
    testsupport::ScopedMessageRecorder recorder;
    // Turning the save success hint on makes a save show an info message, which the test checks
    // after F3.
    SysParas.SaveSuccessHint = QStringLiteral("1");
    masterdata::registerWindows();
    sales::registerWindows();
    // The login step is replaced so the main window shows without asking; it is reset after the
    // inner scope.
    TfrmMain::setLoginStep([] { return true; });
    {
        // The inner scope destroys main and its subwindows before the login step is reset.
        TfrmMain main;
        main.resize(1200, 800);
        main.show();  // shows itself once the login step has run from the event loop
        // Visible, then exposed, then active: the key clicks later go to the focus widget, which
        // needs an active window.
        ASSERT_TRUE(QTest::qWaitFor([&main] { return main.isVisible(); }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

        auto* bquote = main.findChild<QToolButton*>(QStringLiteral("bquote"));
        ASSERT_NE(bquote, nullptr);
        bquote->click();
        // Clicking the navigation button makes the new quote window the active subwindow.
        sales::TfrmSaleQuote* quote = activeQuote(main);
        ASSERT_NE(quote, nullptr);
        main.mdiArea()->activeSubWindow()->showMaximized();
        shot(&main, "1-opened");

        quote->edcs->setEditText(QStringLiteral("华东电力设备公司"));
        // The search box opens the picker with the products found.
        quote->edsearch->setText(QStringLiteral("YJV"));
        quote->sbsearch->click();
        // lastPicker returns the picker opened by the search; double-clicking its rows 1 and 2
        // picks two products.
        QWidget* picker = quote->lastPicker();
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
        auto* pickerGrid = picker->findChild<platform::GridView*>(QStringLiteral("advgrid"));
        ASSERT_NE(pickerGrid, nullptr);
        // At least two found rows are needed for the two double-clicks below.
        ASSERT_GE(pickerGrid->model()->lastDataRow(), 2);
        if (!qEnvironmentVariableIsEmpty("VELTRANO_SHOTS"))
            picker->grab().save(QDir(qEnvironmentVariable("VELTRANO_SHOTS"))
                                    .filePath(QStringLiteral("2-picker.png")));
        for (int row : {1, 2}) {
            QTableView* table = pickerGrid->table();
            // Grid rows start at 1 while the view model's rows start at 0, hence row - 1.
            const QRect r = table->visualRect(table->model()->index(row - 1, 4));
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, r.center());
        }
        // Events are processed so the picked lines reach the quote grid before the picker closes.
        QTest::qWait(50);
        QCoreApplication::processEvents();
        picker->close();
        // Activating the main window again lets the typing below reach the quote grid.
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));

        platform::GridModel* lines = quote->gridModel;
        ASSERT_GE(lines->lastDataRow(), 2);
        EXPECT_FALSE(lines->cell(sales::QcModel, 1).isEmpty());
        EXPECT_FALSE(lines->cell(sales::QcModel, 2).isEmpty());
        EXPECT_FALSE(lines->cell(sales::QcStructCost, 1).isEmpty());

        typeIntoCell(quote->advgrid, sales::QcQty, 1, QStringLiteral("100"));
        typeIntoCell(quote->advgrid, sales::QcPrice, 1, QStringLiteral("12.5"));
        typeIntoCell(quote->advgrid, sales::QcQty, 2, QStringLiteral("20"));
        typeIntoCell(quote->advgrid, sales::QcPrice, 2, QStringLiteral("3"));
        // The price is shown with two decimals after entry. Amounts are quantity times price, 100
        // × 12.5 = 1250 and 20 × 3 = 60, and the total 1310 is their sum.
        EXPECT_EQ(lines->cell(sales::QcPrice, 1), "12.50");
        EXPECT_EQ(lines->cell(sales::QcAmount, 1), "1250.00");
        EXPECT_EQ(lines->cell(sales::QcAmount, 2), "60.00");
        EXPECT_EQ(quote->pamount->text(), "1310.00");
        shot(&main, "3-typed");

        // F3 is sent to the focused widget and saves the quote.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        ASSERT_FALSE(roadMessages().empty());
        EXPECT_EQ(roadMessages().back(), QStringLiteral("info:销售(报价)单保存成功。"));
        EXPECT_EQ(quote->pResult->text(), QStringLiteral(" 销售(报价)单 - 编辑"));
        const QString id = quote->FCurrentID;
        const QString number = quote->edBillNo->text();
        // An unsaved quote has key "0", so any other key shows the save stored it.
        EXPECT_NE(id, "0");
        shot(&main, "4-saved");

        main.mdiArea()->activeSubWindow()->close();
        QCoreApplication::processEvents();
        // No subwindow may remain, so closing the saved quote must not stop on a prompt.
        EXPECT_EQ(main.mdiArea()->subWindowList().size(), 0);

        // Opened again the way the search window opens a stored quote.
        auto* again = new sales::TfrmSaleQuote;
        // FCurrentID is set before ApplyDocumentMode, so the window loads the stored quote instead
        // of starting a new one.
        again->FCurrentID = id;
        again->ApplyDocumentMode();
        main.AddMDIChild(again, QStringLiteral("quote"));
        main.mdiArea()->activeSubWindow()->showMaximized();
        EXPECT_EQ(again->edBillNo->text(), number);
        EXPECT_EQ(again->pResult->text(), QStringLiteral(" 销售(报价)单 - 编辑"));
        EXPECT_EQ(again->gridModel->lastDataRow(), 2);
        EXPECT_EQ(again->gridModel->cell(sales::QcAmount, 1), "1250.00");
        EXPECT_EQ(again->pamount->text(), "1310.00");
        // Entering a line shows the product's earlier prices.
        again->advgrid->setCurrentCell(sales::QcPrice, 1);
        EXPECT_EQ(again->pjinqijiage->gridprice()->cell(2, 1), "12.5");
        EXPECT_EQ(again->pjinqijiage->gridprice()->cell(1, 6), QStringLiteral("价格比率: 0.00%"));
        shot(&main, "5-reopened");
        main.mdiArea()->closeAllSubWindows();
    }
    TfrmMain::setLoginStep({});
}

}  // namespace
