// The search and statement windows over their listings: what they show when
// opened, the kinds, opening a listed document, the delete question and the
// refresh, a refused search text (the statistics window too), the
// statement's refusal and lifetime.
#include "sales/accountsfixture.h"
#include "sales/documentframe.h"
#include "sales/salebill.h"
#include "sales/search/documentsearch.h"
#include "sales/search/searchwindow.h"
#include "sales/statements/statementwindow.h"
#include "sales/statistics/salereport.h"
#include "sales/statistics/statisticsreports.h"
#include "sales/statisticsfixture.h"
#include "sales/windows.h"
#include "support/messagerecorder.h"

#include "core/searchcondition.h"
#include "core/windowregistry.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <memory>
#include <QCoreApplication>
#include <QDateEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace sales;

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

// Message boxes answered by the test; what they said is kept.
struct Messages {
    static QStringList& said() {
        static QStringList s;
        return s;
    }
    static bool& answer() {
        static bool a = false;
        return a;
    }
    static bool hook(const QString& kind, const QString& text) {
        said() << kind + QLatin1Char(':') + text;
        return answer();
    }
    Messages() {
        said().clear();
        answer() = false;
        platform::setMessageHook(&hook);
    }
    ~Messages() { platform::setMessageHook(nullptr); }
};

// An editor that records what it was asked to open, registered under a
// kind's key for the life of the object.
class RecordingEditor : public DocumentFrame {
public:
    explicit RecordingEditor(const DocumentKind& kind) : DocumentFrame(kind) {}
    static QStringList& opened() {
        static QStringList o;
        return o;
    }

protected:
    void LoadDocument() override { opened() << kind().windowKey + QLatin1Char(':') + FCurrentID; }
    bool SaveDocument() override { return true; }
    void PrintDocument(bool, bool) override {}
};

// Keeps the factories that were registered for quote, bill and payment, then registers recording
// editors under their keys. The destructor puts the old factories back in the same order, by
// index.
class RecordingEditors {
public:
    RecordingEditors() {
        RecordingEditor::opened().clear();
        for (const DocumentKind* k : {&quoteKind(), &billKind(), &paymentKind()}) {
            m_old << core::windowFactory(k->windowKey);
            core::registerWindow(k->windowKey, [k] { return new RecordingEditor(*k); });
        }
    }
    ~RecordingEditors() {
        int i = 0;
        for (const DocumentKind* k : {&quoteKind(), &billKind(), &paymentKind()})
            core::registerWindow(k->windowKey, m_old.value(i++));
    }

private:
    QList<core::WindowFactory> m_old;
};

// Reads data rows 1 through lastDataRow; row 0 holds the captions and is skipped.
QStringList keysOf(const platform::GridModel& g, int col) {
    QStringList out;
    for (int r = 1; r <= g.lastDataRow(); ++r)
        out << g.cell(col, r);
    return out;
}

QString dayText(int daysAgo) {
    return QDate::currentDate().addDays(-daysAgo).toString(Qt::ISODate);
}

// Editors opened on their own (no main window) are top-level windows.
void closeEditors() {
    QList<QPointer<QWidget>> editors;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<DocumentFrame*>(top))
            editors << top;
    for (const QPointer<QWidget>& e : editors)
        delete e.data();
}

// Runs pending deleteLater calls at once, so a window closed with deferred deletion is freed
// before the next check.
void deleteLaterNow() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(SearchWindow, OpensOnBillsOfYesterdayAndTodayForEveryCustomer) {
    testsupport::AccountsDatabase database;
    testsupport::insertBillLine(20, 1, QStringLiteral("XS0020"), dayText(0) + QStringLiteral(" 08:00:00"),
                                QStringLiteral("甲"), QString(), QString(), 1, 10);
    testsupport::insertBillLine(21, 1, QStringLiteral("XS0021"), dayText(1), QStringLiteral("乙"), QString(),
                                QString(), 2, 20);
    testsupport::insertBillLine(22, 1, QStringLiteral("XS0022"), dayText(2), QStringLiteral("甲"), QString(),
                                QString(), 3, 30);
    testsupport::insertQuoteLine(30, 1, QStringLiteral("BJ0030"), dayText(0), QStringLiteral("甲"), QString(), 1, 5);
    Tfrmsalebillmanagement w;
    w.show();
    EXPECT_GE(w.width(), Tfrmsalebillmanagement::kMinWidth);
    EXPECT_TRUE(w.rboutstock->isChecked());
    EXPECT_EQ(w.dtpfrom->date(), QDate::currentDate().addDays(-1));
    EXPECT_EQ(w.dtpto->date(), QDate::currentDate());
    // Bill 22 is two days old and outside the range. Bill 20's time of day still counts as today,
    // the older bill is listed first, and the footer sums 10 + 20 = 30.
    EXPECT_EQ(keysOf(*w.grid(), ScKey), (QStringList{"21", "20"}));
    EXPECT_EQ(w.grid()->cell(ScAmount, w.grid()->footerRow()), "30.00");
    EXPECT_TRUE(w.grid()->isColHidden(ScKey));

    // Another kind lists at once; a customer text narrows the list.
    w.rbquote->click();
    EXPECT_EQ(keysOf(*w.grid(), ScKey), (QStringList{"30"}));
    w.rboutstock->click();
    w.edcs->setEditText(QStringLiteral("乙"));
    w.sbsearch->click();
    EXPECT_EQ(keysOf(*w.grid(), ScKey), (QStringList{"21"}));
    // Payments take their own layout.
    w.dtpfrom->setDate(QDate(2024, 3, 1));
    w.dtpto->setDate(QDate(2024, 3, 31));
    w.edcs->setEditText(QString());
    w.rbshoukuan->click();
    // Payments use their own layout, so the amount column is found from the payment field list
    // rather than from the Sc columns.
    const int amount = PaymentLayoutColumn(PaymentLayoutFields(), QStringLiteral("famount"));
    EXPECT_EQ(keysOf(*w.grid(), 1), (QStringList{"3", "2"}));
    EXPECT_EQ(w.grid()->cell(amount, w.grid()->footerRow()), "570.00");
}

TEST(SearchWindow, OpensTheListedDocumentAndLeavesTheListAsItIsWhenItIsSaved) {
    testsupport::AccountsDatabase database;
    RecordingEditors editors;
    Messages messages;
    Tfrmsalebillmanagement w;
    w.show();
    w.dtpfrom->setDate(QDate(2024, 3, 1));
    w.dtpto->setDate(QDate(2024, 3, 31));
    w.rbquote->click();
    ASSERT_EQ(keysOf(*w.grid(), ScKey), (QStringList{"10", "11"}));
    w.advgrid->setCurrentCell(2, 2);
    w.advgridDblClick();
    // Each double-click opens its own editor, so the same document appears twice.
    w.advgridDblClick();  // a second editor for the same document
    EXPECT_EQ(RecordingEditor::opened(), (QStringList{"quote:11", "quote:11"}));

    auto* editor = w.findChild<DocumentFrame*>();
    QList<DocumentFrame*> all;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<DocumentFrame*>(top))
            all << f;
    ASSERT_EQ(editor, nullptr);  // editors are windows of their own, not the list's children
    ASSERT_GE(all.size(), 2);
    // Quote 12 is added after the listing. The list stays at 10 and 11, which shows that saving in
    // an editor does not search again.
    testsupport::insertQuoteLine(12, 1, QStringLiteral("BJ0012"), QStringLiteral("2024-03-15"), QStringLiteral("甲"),
                                 QString(), 1, 1);
    all.last()->saveClick();
    EXPECT_EQ(keysOf(*w.grid(), ScKey), (QStringList{"10", "11"}));

    EXPECT_TRUE(messages.said().isEmpty());
    closeEditors();
}

namespace {

// Shows the window and lists the bills of 1 and 2 March 2024.
void searchTheFirstTwoDaysOfMarch(Tfrmsalebillmanagement& w) {
    w.show();
    w.dtpfrom->setDate(QDate(2024, 3, 1));
    w.dtpto->setDate(QDate(2024, 3, 2));
    w.sbsearch->click();
}

}  // namespace

// Through the windows themselves: the list's double-click opens the real
// bill editor, whose save leaves the list as it was; a delete lists again.
TEST(SearchWindow, ASaveInTheOpenedBillEditorLeavesTheListADeleteListsAgain) {
    testsupport::AccountsDatabase database;
    testsupport::ScopedMessageRecorder messages;
    registerWindows();
    db().execute(QStringLiteral("UPDATE cqsalebill SET fxinghao='YJV', fguige='3*95' WHERE FInterID=6"));
    Tfrmsalebillmanagement w;
    searchTheFirstTwoDaysOfMarch(w);
    ASSERT_EQ(keysOf(*w.grid(), ScKey), (QStringList{"2", "6", "7"}));
    // The memo is the last column; row 0 holds its caption.
    const int memo = w.grid()->gridColCount() - 1;
    ASSERT_EQ(w.grid()->cell(memo, 0), QStringLiteral("备注"));

    // The view counts rows from 0 while the grid's data rows start at 1, so view row 1 is the
    // second listed bill, number 6.
    QTableView* table = w.advgrid->table();
    const QRect second = table->visualRect(table->model()->index(1, ScBillNo));
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, second.center());
    TfrmSaleBill* bill = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<TfrmSaleBill*>(top))
            bill = b;
    ASSERT_NE(bill, nullptr);
    ASSERT_EQ(bill->FCurrentID, "6");
    bill->edmemo->setText(QStringLiteral("改过的备注"));
    ASSERT_TRUE(bill->saveClick()) << messages.said().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT fmemo FROM cqsalebill WHERE FInterID=6")).toString(),
              QStringLiteral("改过的备注"));
    // The list is not read again after the save, so the memo column is still blank.
    EXPECT_EQ(keysOf(*w.grid(), ScKey), (QStringList{"2", "6", "7"}));
    EXPECT_EQ(keysOf(*w.grid(), memo), (QStringList{"", "", ""}));

    // A delete (of another bill) searches again and shows the saved text.
    w.advgrid->setCurrentCell(ScBillNo, 3);
    w.sbdelete->click();
    EXPECT_EQ(keysOf(*w.grid(), ScKey), (QStringList{"2", "6"}));
    EXPECT_EQ(keysOf(*w.grid(), memo), (QStringList{"", QStringLiteral("改过的备注")}));
    closeEditors();
}

TEST(SearchWindow, DeleteAsksThenDeletesAndListsAgain) {
    testsupport::AccountsDatabase database;
    Messages messages;
    Tfrmsalebillmanagement w;
    searchTheFirstTwoDaysOfMarch(w);
    ASSERT_EQ(keysOf(*w.grid(), ScKey), (QStringList{"2", "6", "7"}));

    w.advgrid->setCurrentCell(2, 3);
    // The default answer is no, so nothing is deleted, but the list is still read again.
    w.sbdeleteClick();  // answered no: nothing deleted, listed again
    EXPECT_EQ(messages.said(), (QStringList{"question:确实要删除销售(送货)单【XS0007-华东电力公司】吗？"}));
    EXPECT_EQ(keysOf(*w.grid(), ScKey), (QStringList{"2", "6", "7"}));

    messages.answer() = true;
    w.advgrid->setCurrentCell(2, 3);
    w.sbdeleteClick();
    EXPECT_EQ(keysOf(*w.grid(), ScKey), (QStringList{"2", "6"}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT FOutQty FROM cqsalequote WHERE FInterID=10 AND FEntryID=2")).toDouble(),
              0.0);

    // Payments are named by the second and third columns of their layout.
    messages.said().clear();
    w.dtpto->setDate(QDate(2024, 3, 31));
    w.rbshoukuan->click();
    w.advgrid->setCurrentCell(2, 1);
    w.sbdeleteClick();
    EXPECT_EQ(messages.said(), (QStringList{"question:确实要删除销售(回款)单【SK0003-2024-03-03】吗？"}));
    // Payment 3 is deleted, so only payment 2 is left in March.
    EXPECT_EQ(keysOf(*w.grid(), 1), (QStringList{"2"}));

    // An empty list asks nothing.
    messages.said().clear();
    w.dtpfrom->setDate(QDate(2030, 1, 1));
    w.dtpto->setDate(QDate(2030, 1, 1));
    w.sbsearch->click();
    w.advgrid->setCurrentCell(2, 1);
    // A range with no documents leaves only the blank row, and deleting there asks nothing.
    w.sbdeleteClick();
    EXPECT_TRUE(messages.said().isEmpty());
}

// The trigger aborts every update of cqsalequote, so the delete, which updates the quote, fails.
// The recorder then holds the question and an error, and bill 7 stays listed.
TEST(SearchWindow, AFailingDeleteShowsTheErrorAndKeepsTheDocument) {
    testsupport::AccountsDatabase database;
    Messages messages;
    messages.answer() = true;
    db().execute(QStringLiteral("CREATE TRIGGER no_sync BEFORE UPDATE ON cqsalequote "
                                "BEGIN SELECT RAISE(ABORT, 'sync refused'); END"));
    Tfrmsalebillmanagement w;
    w.show();
    w.dtpfrom->setDate(QDate(2024, 3, 2));
    w.dtpto->setDate(QDate(2024, 3, 2));
    w.sbsearch->click();
    ASSERT_EQ(keysOf(*w.grid(), ScKey), (QStringList{"6", "7"}));
    w.advgrid->setCurrentCell(2, 2);
    w.sbdeleteClick();
    ASSERT_EQ(messages.said().size(), 2);
    EXPECT_TRUE(messages.said().at(1).startsWith(QStringLiteral("error:"))) << messages.said().at(1).toStdString();
    EXPECT_EQ(keysOf(*w.grid(), ScKey), (QStringList{"6", "7"}));
}

// A window that has listed something, with its database, filter text, search
// command and grid.
struct ListingWindow {
    std::shared_ptr<void> database;
    std::unique_ptr<QWidget> window;
    QComboBox* filter = nullptr;
    QToolButton* search = nullptr;
    platform::GridModel* grid = nullptr;
};

// Texts in the rows between the captions and the footer.
QStringList listedTexts(const platform::GridModel& g) {
    QStringList out;
    for (int r = 1; r < g.gridRowCount(); ++r)
        for (int c = 1; c < g.gridColCount() && !g.isFooterRow(r); ++c)
            if (!g.cell(c, r).isEmpty())
                out << g.cell(c, r);
    return out;
}

// Shows the window over the database with March 2024 as its range.
ListingWindow listedIn(std::shared_ptr<void> database, QWidget* window, QDateEdit* from, QDateEdit* to,
                       QComboBox* filter, QToolButton* search, platform::GridModel* grid) {
    ListingWindow l{std::move(database), std::unique_ptr<QWidget>(window), filter, search, grid};
    window->show();
    from->setDate(QDate(2024, 3, 1));
    to->setDate(QDate(2024, 3, 31));
    return l;
}

ListingWindow searchWindowListingBills() {
    auto database = std::make_shared<testsupport::AccountsDatabase>();
    auto* w = new Tfrmsalebillmanagement;
    return listedIn(database, w, w->dtpfrom, w->dtpto, w->edcs, w->sbsearch, w->grid());
}

ListingWindow statisticsWindowListingBillRecords() {
    auto database = std::make_shared<testsupport::StatisticsFixture>();
    auto* w = new TfrmSaleReport;
    // The grid handed over is the one on the bill-records page, and that page is then made
    // current.
    ListingWindow l = listedIn(database, w, w->dtpfrom, w->dtpend, w->edcs, w->sbsearch, w->grids[BillRecordsPage]);
    w->pc->setCurrentIndex(BillRecordsPage);
    return l;
}

struct RefusedTextCase {
    const char* window;
    ListingWindow (*open)();
};

class RefusedSearchText : public ::testing::TestWithParam<RefusedTextCase> {};

// A text above the bound is refused with an error box, and the list of the
// earlier inputs does not stay on screen under it.
TEST_P(RefusedSearchText, EmptiesTheListAndShowsTheRefusalAsAnError) {
    ListingWindow l = GetParam().open();
    testsupport::ScopedMessageRecorder messages;
    l.search->click();
    ASSERT_FALSE(listedTexts(*l.grid).isEmpty());
    ASSERT_TRUE(messages.said().isEmpty()) << messages.said().join(QLatin1Char('|')).toStdString();

    // One character repeated kMaxSearchTextLength + 1 times, just one above the bound.
    const QString text(core::kMaxSearchTextLength + 1, QChar(0x7535));
    l.filter->setEditText(text);
    l.search->click();
    EXPECT_EQ(listedTexts(*l.grid), QStringList());
    EXPECT_GE(l.grid->gridColCount(), 2);  // the listing's layout: captions, one blank row, the footer
    // After the refusal the grid keeps its layout of captions, one blank row and the footer: 3
    // rows.
    EXPECT_EQ(l.grid->gridRowCount(), 3);
    EXPECT_EQ(messages.said(), QStringList{QStringLiteral("error:") + core::SearchTextRefusal(text)});
    EXPECT_TRUE(l.search->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(SearchAndStatistics, RefusedSearchText,
                         ::testing::Values(RefusedTextCase{"search", &searchWindowListingBills},
                                           RefusedTextCase{"statistics", &statisticsWindowListingBillRecords}),
                         [](const ::testing::TestParamInfo<RefusedTextCase>& info) {
                             return std::string(info.param.window);
                         });

TEST(StatementWindow, BuildsWhenShownRefusesABlankKeyAndIsFreedWhenClosed) {
    testsupport::AccountsDatabase database;
    RecordingEditors editors;
    Messages messages;
    QPointer<StatementWindow> w =
        OpenStatementWindow(StatementKind::Customer, QStringLiteral("华东电力"), QDate(2024, 3, 1), QDate(2024, 3, 31));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "应收款收款明细表(按客户)");
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->grid()->lastDataRow(), 4);
    EXPECT_EQ(w->grid()->cell(StBalance, w->grid()->footerRow()), "110.00");

    // Double-clicks: the opening row opens nothing, a bill row the bill, a
    // payment row the payment.
    for (int row : {1, 2, 4}) {
        w->advgrid->setCurrentCell(3, row);
        w->advgridDblClick();
    }
    EXPECT_EQ(RecordingEditor::opened(), (QStringList{"bill:2", "payment:2"}));
    closeEditors();

    // A key of only spaces is refused, and the statement is cut back to one blank data row.
    w->edcs->setEditText(QStringLiteral("  "));
    w->sbsearch->click();
    EXPECT_EQ(messages.said(), (QStringList{"info:必须选择【客户名称】！"}));
    EXPECT_EQ(w->grid()->lastDataRow(), 1);
    EXPECT_TRUE(w->grid()->cell(StDate, 1).isEmpty());

    w->SpeedButton1->click();
    // Closing frees the window through deferred deletion, so the QPointer is only null once posted
    // deletes have run.
    deleteLaterNow();
    EXPECT_TRUE(w.isNull());
}

TEST(StatementWindow, ContractWindowListsContractNumbers) {
    testsupport::AccountsDatabase database;
    Messages messages;
    // The statistics window opens both through the registry.
    registerStatementWindows();
    // Both statement windows come from the registry's factories; their type shows which window
    // each key makes.
    std::unique_ptr<QWidget> byCustomer(core::windowFactory(QStringLiteral("statementcustomer"))());
    EXPECT_NE(dynamic_cast<TfrmSaleReportShoukuanDetail*>(byCustomer.get()), nullptr);
    std::unique_ptr<QWidget> byContract(core::windowFactory(QStringLiteral("statementcontract"))());
    auto* contractWindow = dynamic_cast<TfrmSaleReportShoukuanDetail2*>(byContract.get());
    ASSERT_NE(contractWindow, nullptr);
    TfrmSaleReportShoukuanDetail2& w = *contractWindow;
    EXPECT_EQ(w.windowTitle(), "应收款收款明细表(按合同)");
    EXPECT_GE(w.edcs->findText(QStringLiteral("HT-02")), 0);
    // Shown without a key (as the registry's window is before the opener
    // fills it): the refusal, an empty statement.
    w.show();
    EXPECT_EQ(messages.said(), (QStringList{"info:必须选择【合同号】！"}));
    w.edcs->setEditText(QStringLiteral("HT-01"));
    w.dtpfrom->setDate(QDate(2024, 3, 1));
    w.dtpend->setDate(QDate(2024, 3, 31));
    w.sbsearch->click();
    EXPECT_EQ(w.grid()->cell(StBalance, w.grid()->footerRow()), "-110.00");
}

}  // namespace
