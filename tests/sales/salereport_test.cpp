// The statistics window on the small database: every page and choice shows
// what the listing tool prints, the document behind a line opens, the
// statement buttons hand over key and days, the filter list follows the
// receivables choice, and the export writes the active page.
#include <gtest/gtest.h>

#include "core/dateshortcutmenu.h"
#include "core/datafunctions.h"
#include "core/gridexport.h"
#include "core/listing/listingtext.h"
#include "core/windowregistry.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "sales/salebill.h"
#include "sales/statements/statementwindow.h"
#include "sales/statistics/salereport.h"
#include "sales/statistics/statisticsreports.h"
#include "sales/statisticsfixture.h"
#include "sales/windows.h"

#include <QApplication>
#include <QHeaderView>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>

namespace {

using sales::TfrmSaleReport;

// The grid as the listing tool prints it: visible columns, buttons by caption.
QString gridText(const platform::GridModel& g) {
    // Builds one tab-joined line per grid row, header row included. Hidden columns are skipped
    // except column 0, which is always kept, and a cell with a button contributes its caption
    // instead of its text.
    QString out;
    for (int row = 0; row < g.gridRowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < g.gridColCount(); ++col) {
            if (col > 0 && g.isColHidden(col))
                continue;
            cells << (g.hasButton(col, row) ? g.buttonCaption(col, row) : g.cell(col, row));
        }
        out += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return out;
}

// Each test opens one statistics window on the fixture's data and deletes it, together with any
// bill or statement windows it opened, in TearDown.
class StatisticsWindow : public ::testing::Test {
protected:
    testsupport::StatisticsFixture m_fixture;
    TfrmSaleReport* w = nullptr;

    void SetUp() override {
        sales::registerWindows();
        w = new TfrmSaleReport;
        w->show();
        // The days are set after show, so every search in these tests covers March 2024 unless a
        // test sets them again.
        w->dtpfrom->setDate(QDate(2024, 3, 1));
        w->dtpend->setDate(QDate(2024, 3, 31));
    }
    void TearDown() override {
        delete w;
        // Deleting one window may delete others it owns: hold them guarded.
        QList<QPointer<QWidget>> opened;
        // The tests open bill windows, statement windows and the fake statements of the button
        // test. A QPointer turns null when an earlier deletion already took its widget, and
        // deleting null does nothing.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<sales::TfrmSaleBill*>(top) || qobject_cast<sales::StatementWindow*>(top) ||
                top->objectName() == QLatin1String("fakeStatement"))
                opened << top;
        for (const QPointer<QWidget>& top : opened)
            delete top.data();
    }
    // Shows the page, clicks the wanted choice when that page has choices, then runs the search,
    // as a user generates a listing.
    void generate(int page, int choice) {
        w->pc->setCurrentIndex(page);
        if (!w->choices[size_t(page)].isEmpty())
            w->choices[size_t(page)][choice]->click();
        w->sbsearch->click();
    }
};

// For every report, the page grid must match the listing tool's output text for text, for the same
// days and an empty key. The search button must be enabled again after each run.
TEST_F(StatisticsWindow, EveryReportShowsWhatTheListingToolPrints) {
    for (const sales::StatisticsReport& r : sales::statisticsReports()) {
        generate(r.page, r.choice);
        const QString expected = core::listing::listingText(sales::runStatisticsReport(
            r, {QDate(2024, 3, 1), QDate(2024, 3, 31), QString()}, core::listing::Formats::fromSysParas(),
            platform::Database::instance()));
        EXPECT_EQ(gridText(*w->grids[size_t(r.page)]).toStdString(), expected.toStdString()) << r.name.toStdString();
        EXPECT_TRUE(w->sbsearch->isEnabled());
    }
    // Other pages keep their listings; the title names the active page.
    EXPECT_EQ(w->grids[sales::BillRecordsPage]->cell(2, 1), "XS0001");
    EXPECT_EQ(w->ptitle->text(), QStringLiteral("   统计报表 - 客户(合同)应收款统计"));
}

// The payment records keep the widths of their grid settings; every other
// listing fits each column to its widest text.
TEST_F(StatisticsWindow, PaymentRecordsKeepTheirGridSettingWidthsTheOtherListingsFitTheirTexts) {
    // Reads the stored widths of the cqsalequote-style grid setting for payment records: one value
    // per column after column 0.
    const QStringList settings =
        core::SplitByComma(core::GetGridSettingColumn(QStringLiteral("cqsaleshoukuan"), QStringLiteral("fwidth")));
    for (const sales::StatisticsReport& r : sales::statisticsReports()) {
        generate(r.page, r.choice);
        const platform::GridModel& g = *w->grids[size_t(r.page)];
        QList<int> widths;
        for (int c = 0; c < g.gridColCount(); ++c)
            widths << g.colWidth(c);
        // The payment page has one column more than the setting. Columns from 1 on take the
        // setting's widths in order, and column 0 must be at least 30 wide.
        if (r.page == sales::PaymentRecordsPage) {
            ASSERT_GT(g.gridRowCount(), 2) << "the fixture lists payments";
            ASSERT_EQ(g.gridColCount(), settings.size() + 1);
            for (int c = 1; c < g.gridColCount(); ++c)
                EXPECT_EQ(widths[c], settings[c - 1].toInt()) << "column " << c;
            EXPECT_GE(widths[0], 30);
        } else {
            // Sizing again changes nothing: the fill left every column fitted.
            w->views[size_t(r.page)]->autoSizeColumns();
            for (int c = 0; c < g.gridColCount(); ++c)
                EXPECT_EQ(g.colWidth(c), widths[c]) << r.name.toStdString() << " column " << c;
        }
    }
}

TEST_F(StatisticsWindow, ADateShortcutSetsTheDaysAndGenerates) {
    // Today is fixed at 20 March 2024, so Month must give 1 to 31 March. The filled bill listing
    // then shows that the shortcut also ran the search.
    w->pm->setTodaySource([] { return QDate(2024, 3, 20); });
    w->pm->apply(core::DateShortcut::Month);
    EXPECT_EQ(w->dtpfrom->date(), QDate(2024, 3, 1));
    EXPECT_EQ(w->dtpend->date(), QDate(2024, 3, 31));
    EXPECT_EQ(w->grids[sales::BillRecordsPage]->cell(2, 1), "XS0001");
}

// A right click anywhere on the pages, the grid included, pops the shortcuts
// up, not only one on the tab strip.
TEST_F(StatisticsWindow, RightClickOnAPageGridPopsTheDateShortcutsUp) {
    // The context-menu event goes to the grid's viewport, inside the page rather than on the tab
    // strip.
    QWidget* viewport = w->views[sales::BillRecordsPage]->table()->viewport();
    const QPoint at(20, 20);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    EXPECT_TRUE(w->pm->isVisible());
    // The menu is hidden so it does not stay open after the test.
    w->pm->hide();
}

TEST_F(StatisticsWindow, DoubleClickOpensTheBillOfADetailRowOnly) {
    generate(sales::BillRecordsPage, 0);
    // Counts the bill windows among the top-level widgets.
    const auto bills = [] {
        int n = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<sales::TfrmSaleBill*>(top))
                ++n;
        return n;
    };
    w->gridDblClick(sales::BillRecordsPage, 3);  // the first subtotal row
    w->gridDblClick(sales::BillRecordsPage, w->grids[sales::BillRecordsPage]->gridRowCount() - 1);  // footer
    EXPECT_EQ(bills(), 0);
    // Row 4 is a detail row. Double-clicking it twice opens two windows, and both must be on the
    // bill with id 2.
    w->gridDblClick(sales::BillRecordsPage, 4);
    w->gridDblClick(sales::BillRecordsPage, 4);  // a second window for the same bill
    ASSERT_EQ(bills(), 2);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* bill = qobject_cast<sales::TfrmSaleBill*>(top))
            EXPECT_EQ(bill->FCurrentID, "2");
    // The summaries open nothing.
    generate(sales::SummaryPage, sales::ByCustomer);
    // On the customer summary, a double click on row 1 opens no bill.
    w->gridDblClick(sales::SummaryPage, 1);
    EXPECT_EQ(bills(), 2);
}

TEST_F(StatisticsWindow, StatementButtonHandsOverKeyAndDaysToANewWindow) {
    QList<QWidget*> made;
    for (const char* key : {"statementcustomer", "statementcontract"}) {
        // Both statement keys are registered to build plain widgets that record their key. Each
        // carries children named edcs, dtpfrom and dtpend, which the handover fills and the checks
        // read back.
        core::registerWindow(QString::fromLatin1(key), [&made, key] {
            auto* s = new QWidget;
            s->setObjectName(QStringLiteral("fakeStatement"));
            s->setProperty("kind", QString::fromLatin1(key));
            auto* box = new QComboBox(s);
            box->setObjectName(QStringLiteral("edcs"));
            box->setEditable(true);
            (new QDateEdit(s))->setObjectName(QStringLiteral("dtpfrom"));
            (new QDateEdit(s))->setObjectName(QStringLiteral("dtpend"));
            made << s;
            return s;
        });
    }
    generate(sales::ReceivablesPage, sales::ReceivablesByCustomer);
    // Row 1 holds the empty name: its button opens nothing.
    w->advgrid7ButtonClick(3, 1);
    EXPECT_TRUE(made.isEmpty());
    w->advgrid7ButtonClick(3, 6);  // 甲公司
    generate(sales::ReceivablesPage, sales::ReceivablesByContract);
    EXPECT_EQ(w->lcscaption->text(), QStringLiteral("合  同  号:"));
    w->advgrid7ButtonClick(3, 3);  // HT-1
    // The customer button for 甲公司 and the contract button for HT-1 made two windows, in that
    // order. Each must hold its key in edcs and the report's days, stay on top and be shown.
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made[0]->property("kind").toString(), "statementcustomer");
    EXPECT_EQ(made[0]->findChild<QComboBox*>(QStringLiteral("edcs"))->currentText(), QStringLiteral("甲公司"));
    EXPECT_EQ(made[1]->property("kind").toString(), "statementcontract");
    EXPECT_EQ(made[1]->findChild<QComboBox*>(QStringLiteral("edcs"))->currentText(), "HT-1");
    for (QWidget* s : made) {
        EXPECT_EQ(s->findChild<QDateEdit*>(QStringLiteral("dtpfrom"))->date(), QDate(2024, 3, 1));
        EXPECT_EQ(s->findChild<QDateEdit*>(QStringLiteral("dtpend"))->date(), QDate(2024, 3, 31));
        EXPECT_TRUE(s->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(s->isVisible());
    }
    // Choosing 按客户 without generating leaves the contract listing, whose
    // buttons still open contract statements.
    w->choices[sales::ReceivablesPage][sales::ReceivablesByCustomer]->click();
    w->advgrid7ButtonClick(3, 3);
    ASSERT_EQ(made.size(), 3);
    EXPECT_EQ(made[2]->property("kind").toString(), "statementcontract");
    EXPECT_EQ(made[2]->findChild<QComboBox*>(QStringLiteral("edcs"))->currentText(), "HT-1");
    // Empty factories replace the registered ones, whose lambdas hold a reference to the local
    // list made.
    core::registerWindow(QStringLiteral("statementcustomer"), {});
    core::registerWindow(QStringLiteral("statementcontract"), {});
}

// A customer or contract key is trimmed alike along the whole road: the
// receivables, their 点击查看 button and the statement it opens. Only the
// characters up to the blank go; a key stored with a full-width blank at its
// end keeps it, so the statement finds the documents the receivable counts.
TEST_F(StatisticsWindow, ReceivablesAndTheStatementsTheirButtonsOpenAgreeOnEveryKey) {
    const QString fullWidthContract = QStringLiteral("HT-004\u3000");
    const QString fullWidthCustomer = QStringLiteral("庚公司\u3000");
    // Adds a bill of 4 x 10 = 40 for the full-width customer and contract, and one of 25 for
    // HT-005 under 乙公司. It also adds one of 15 whose contract is HT-005 with a tab before it and a
    // blank after it.
    platform::Database::instance().execute(
        QStringLiteral("INSERT INTO cqsalebill(FInterID,FEntryID,fbillno,FDate,fcs,fcontractno,fqty,fprice,famount) "
                       "VALUES(9,1,'XS0009','2024-03-12',?,?,4,10,40),(10,1,'XS0010','2024-03-13','乙公司','HT-005',1,25,25),"
                       "(11,1,'XS0011','2024-03-14','乙公司',?,1,15,15)"),
        {fullWidthCustomer, fullWidthContract, QStringLiteral("\tHT-005 ")});
    struct Case {
        int choice;
        QString listed;     // the key as the receivables list it
        QString handedOver; // the key the statement gets
        QString due;
    };
    // Keys ending in a full-width space are listed and handed over unchanged, due 40.00. The key
    // with a tab and a blank is listed as stored but handed over as HT-005.
    const Case cases[] = {
        {sales::ReceivablesByContract, fullWidthContract, fullWidthContract, QStringLiteral("40.00")},
        {sales::ReceivablesByContract, QStringLiteral("\tHT-005 "), QStringLiteral("HT-005"), QStringLiteral("25.00")},
        {sales::ReceivablesByContract, QStringLiteral("HT-005"), QStringLiteral("HT-005"), QStringLiteral("25.00")},
        {sales::ReceivablesByCustomer, fullWidthCustomer, fullWidthCustomer, QStringLiteral("40.00")},
    };
    for (const Case& c : cases) {
        generate(sales::ReceivablesPage, c.choice);
        const platform::GridModel& g = *w->grids[sales::ReceivablesPage];
        // Finds the first row whose column 1 holds the listed key. It must lie before the footer;
        // otherwise the key is missing from the listing.
        int row = 1;
        while (row < g.gridRowCount() && g.cell(1, row) != c.listed)
            ++row;
        ASSERT_LT(row, g.footerRow()) << c.listed.toStdString();
        EXPECT_EQ(g.cell(2, row), c.due) << c.listed.toStdString();

        // The top-level widgets present before the click let the loop below pick out only the
        // statement window that the click creates.
        QSet<QWidget*> before;
        for (QWidget* top : QApplication::topLevelWidgets())
            before << top;
        w->advgrid7ButtonClick(3, row);
        sales::StatementWindow* statement = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* made = qobject_cast<sales::StatementWindow*>(top); made && !before.contains(top))
                statement = made;
        ASSERT_NE(statement, nullptr) << c.listed.toStdString();
        EXPECT_EQ(statement->edcs->currentText(), c.handedOver);
        // Every document of the key lies in the window's days.
        EXPECT_EQ(statement->statement().openingBalance, "0.00") << c.listed.toStdString();
        EXPECT_EQ(statement->statement().finalBalance, c.due) << c.listed.toStdString();
        EXPECT_EQ(statement->grid()->cell(sales::StBalance, statement->grid()->footerRow()), c.due);
        // Each case deletes the statement window it opened before the next case generates again.
        delete statement;
    }
}

// Switching the receivables page to contracts changes the caption and the list but keeps the typed
// text. Leaving and re-entering the page brings back the customer choice, caption and list, with
// hidden customers left out, and the typed text still kept.
TEST_F(StatisticsWindow, ReceivablesPageIsEnteredOnCustomersWithTheTypedTextKept) {
    w->edcs->setEditText(QStringLiteral("HT"));
    w->pc->setCurrentIndex(sales::ReceivablesPage);
    w->choices[sales::ReceivablesPage][sales::ReceivablesByContract]->click();
    EXPECT_EQ(w->lcscaption->text(), QStringLiteral("合  同  号:"));
    EXPECT_NE(w->edcs->findText(QStringLiteral("HT-2")), -1);
    EXPECT_EQ(w->edcs->currentText(), "HT");
    w->pc->setCurrentIndex(sales::SummaryPage);
    w->pc->setCurrentIndex(sales::ReceivablesPage);
    EXPECT_TRUE(w->choices[sales::ReceivablesPage][sales::ReceivablesByCustomer]->isChecked());
    EXPECT_EQ(w->lcscaption->text(), QStringLiteral("客户名称:"));
    EXPECT_NE(w->edcs->findText(QStringLiteral("甲公司")), -1);
    EXPECT_EQ(w->edcs->findText(QStringLiteral("丁公司")), -1);  // hidden customer
    EXPECT_EQ(w->edcs->currentText(), "HT");
}

TEST_F(StatisticsWindow, ExportWritesTheActivePageIntoASheetNamedAfterTheTitle) {
    generate(sales::SummaryPage, sales::ByCustomer);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("stats"));
    bool disabledMeanwhile = false;
    core::setExportSaveFileAsker([&](QWidget*) {
        disabledMeanwhile = !w->sbexcel->isEnabled();
        return file;
    });
    core::setExportWorkbookOpener([](const QString&) {});
    w->sbexcel->click();
    core::setExportSaveFileAsker({});
    core::setExportWorkbookOpener({});
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(w->sbexcel->isEnabled());
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".xlsx")));
}

// The record listings stay packed in the grid: a caption click sorts whole
// rows of them, and the export writes their texts.
TEST_F(StatisticsWindow, CaptionClickSortsAndExportWritesThePackedRecordRows) {
    generate(sales::PaymentRecordsPage, 0);
    platform::GridModel& g = *w->grids[sales::PaymentRecordsPage];
    const core::listing::ListingResult& listing = w->listing(sales::PaymentRecordsPage);
    ASSERT_GE(g.dataRowCount(), 2);
    // Takes the last column whose caption contains 金额 as the amount column; a value of -1 would
    // mean there is none.
    int amount = -1;
    for (int c = 1; c < g.gridColCount(); ++c)
        if (g.caption(c).contains(QStringLiteral("金额")))
            amount = c;
    ASSERT_GT(amount, 0);
    // Each listing row's texts after column 0 are joined with | into a set. Every grid row must
    // still be found in that set after a sort, which shows that sorting moves whole rows.
    QSet<QString> rows;
    for (size_t i = 0; i < listing.rows.size(); ++i)
        rows << listing.rows.cells(i).mid(1).join(QLatin1Char('|'));

    QHeaderView* header = w->views[sales::PaymentRecordsPage]->table()->horizontalHeader();
    // Two clicks on the amount caption sort the rows twice. After each click, column 0 must read 1
    // to n, every row must be a whole listing row, and the amounts must follow the grid's current
    // sort column and order.
    for (int click = 0; click < 2; ++click) {
        const QPoint at(header->sectionViewportPosition(amount) + header->sectionSize(amount) / 2, 5);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QList<double> values;
        for (int r = 1; r <= g.dataRowCount(); ++r) {
            values << g.cell(amount, r).toDouble();
            EXPECT_EQ(g.cell(0, r), QString::number(r));
            EXPECT_TRUE(rows.contains(g.rowTexts(r).mid(1).join(QLatin1Char('|')))) << r;
        }
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        // The direction is read from the grid rather than assumed, so both clicks are checked
        // whichever order each one gives.
        if (g.sortOrder() == Qt::DescendingOrder)
            std::reverse(sorted.begin(), sorted.end());
        EXPECT_EQ(values, sorted) << click;
        EXPECT_EQ(g.sortColumn(), amount);
    }

    // An xlsx workbook is a zip archive. unzip -p prints its shared-strings part, where the cell
    // texts are stored.
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is needed to read the workbook back";
    generate(sales::BillRecordsPage, 0);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("records"));
    core::setExportSaveFileAsker([&](QWidget*) { return file; });
    core::setExportWorkbookOpener([](const QString&) {});
    w->sbexcel->click();
    core::setExportSaveFileAsker({});
    core::setExportWorkbookOpener({});
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file + QStringLiteral(".xlsx"),
                                      QStringLiteral("xl/sharedStrings.xml")});
    // Waits at most ten seconds for unzip to finish.
    p.waitForFinished(10000);
    const QString strings = QString::fromUtf8(p.readAllStandardOutput());
    const platform::GridModel& bills = *w->grids[sales::BillRecordsPage];
    // The bill number, two more cells of the first row and the subtotal caption must all appear
    // among the workbook's strings.
    for (const QString& t : {bills.cell(2, 1), bills.cell(6, 1), bills.cell(7, 1), QStringLiteral("本单小计")})
        EXPECT_TRUE(strings.contains(t)) << t.toStdString();
}

}  // namespace
