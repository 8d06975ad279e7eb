// The quote window on the offscreen platform: typing lines, picking products,
// saving, reopening a stored quote, the keys and a save that fails.
#include "sales/salequote.h"

#include "core/datafunctions.h"
#include "core/distinctlist.h"
#include "core/gridexport.h"
#include "core/gridsettingdialog.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/messages.h"
#include "platform/packedrows.h"
#include "sales/recentpricepanel.h"
#include "support/dropdowncheck.h"
#include "support/gridsettingsprobe.h"
#include "support/messagerecorder.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QApplication>
#include <QCompleter>
#include <QDateEdit>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <memory>
#include <utility>

using namespace sales;

namespace {

using Message = testsupport::RecordedMessage;
using testsupport::ScopedMessageRecorder;
// Returns the recorder's list of posted messages. Tests clear it between steps, so a count of 1
// means exactly one message came from the step under test.
std::vector<Message>& messages() {
    return ScopedMessageRecorder::messages();
}

platform::Database& db() {
    return platform::Database::instance();
}

// Each test gets a fresh delivered database, a message recorder and one shown quote window.
// Members are destroyed in reverse order, and TearDown drops the window first anyway, so the
// window goes before the recorder and the database it used.
class SaleQuoteWindow : public ::testing::Test {
protected:
    testsupport::ScopedDeliveredDatabase database;
    ScopedMessageRecorder recorder;
    std::unique_ptr<TfrmSaleQuote> w;

    void SetUp() override {
        // The display formats are set before the window is made. With price format 0.00, a typed
        // 5.5 is expected to show as 5.50 in the checks below.
        SysParas.QtyFormat = QStringLiteral("0");
        SysParas.PriceFormat = QStringLiteral("0.00");
        SysParas.SaveSuccessHint = QStringLiteral("1");
        SysParas.NameModelSpecRule = QStringLiteral("1");
        w = std::make_unique<TfrmSaleQuote>();
        // With delete-on-close off, closing the window cannot delete it out from under the
        // unique_ptr that owns it.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
    }
    void TearDown() override { w.reset(); }

    // The user types into a cell and leaves it.
    void type(TfrmSaleQuote& win, int col, int row, const QString& text) {
        // A copy is handed to the validator, so the caller's text is never touched. The cell is
        // written only when the validator accepts the value, so a refused entry leaves the cell as
        // it was.
        QString v = text;
        if (win.advgridCellValidate(col, row, v))
            win.gridModel->setCell(col, row, v);
    }
    // Reads the fixture's window only. Once w is reset, the reopen test reads the second window's
    // model directly.
    QString cell(int col, int row) const { return w->gridModel->cell(col, row); }
    // The quote counter is the fparameter value of the pisysparameter row with that name. It reads
    // "0" until a new quote is stored and "1" after the first one, and resaving a stored quote
    // leaves it alone.
    QString counter() const {
        return core::GetFieldValue(QStringLiteral("pisysparameter"), QStringLiteral("fparameter"),
                                   QStringLiteral("FName=?"),
                                   {QStringLiteral("单据编号(报价)")});
    }
    // Returns the id of the skip-th product, in id order, whose model and spec are both filled, so
    // skip 0 and skip 1 give two different products.
    int firstProductId(int skip = 0) const {
        return db().scalar(QStringLiteral("SELECT FModelID FROM cqproduct WHERE FXinghao<>'' "
                                          "AND FGuige<>'' ORDER BY FModelID LIMIT 1 OFFSET ?"),
                           {skip})
            .toInt();
    }
};

// A fresh window is in new mode with id "0". It shows the first number after the quote prefix in a
// locked box, one grid line, a validity date a week ahead and the tool tips of its four buttons.
TEST_F(SaleQuoteWindow, OpensAsNewQuoteWithNextNumberAndOneLine) {
    EXPECT_EQ(w->pResult->text(), QStringLiteral(" 销售(报价)单 - 新增"));
    EXPECT_EQ(w->FCurrentID, "0");
    EXPECT_EQ(w->edBillNo->text(), SysParas.QuotePrefix + "0001");
    EXPECT_FALSE(w->edBillNo->isEnabled());
    EXPECT_EQ(w->gridModel->lastDataRow(), 1);
    EXPECT_GE(w->gridModel->gridColCount(), int(QuoteColumnCount));
    EXPECT_EQ(w->edvaliddate->date(), QDate::currentDate().addDays(7));
    EXPECT_GE(w->width(), DocumentFrame::kMinWidth);
    EXPECT_EQ(w->spnewbill->toolTip(), QStringLiteral("新增报价单"));
    EXPECT_EQ(w->spsavebill->toolTip(), QStringLiteral("保存报价单"));
    EXPECT_EQ(w->sppreviewbill->toolTip(), QStringLiteral("预览报价单"));
    EXPECT_EQ(w->sbprintbill->toolTip(), QStringLiteral("打印报价单"));
}

// Worked line: 10 at 5.5 gives amount 55.00. A cost of 4 each comes to 40, so profit is 55 - 40 =
// 15.00 and the quote margin is 15 / 55 = 27.27. The footer sums the same figures and writes 55 in
// capital numerals.
TEST_F(SaleQuoteWindow, TypedLineShowsTotalsAndCapitals) {
    type(*w, QcQty, 1, QStringLiteral("10"));
    type(*w, QcPersonalCost, 1, QStringLiteral("4"));
    type(*w, QcPrice, 1, QStringLiteral("5.5"));
    EXPECT_EQ(cell(QcPrice, 1), "5.50");
    EXPECT_EQ(cell(QcAmount, 1), "55.00");
    EXPECT_EQ(cell(QcQuoteMargin, 1), "27.27");
    EXPECT_EQ(cell(QcProfit, 1), "15.00");
    EXPECT_EQ(w->pqty->text(), "10.00");
    EXPECT_EQ(w->pamount->text(), "55.00");
    EXPECT_EQ(w->plirun->text(), "15.00");
    EXPECT_EQ(w->pdaxie->text(), QStringLiteral("伍拾伍元整"));
    // A refused margin leaves the totals as they were.
    type(*w, QcCostMargin, 1, QStringLiteral("100"));
    EXPECT_EQ(cell(QcCostMargin, 1), "");
    EXPECT_EQ(cell(QcPersonalCost, 1), "4");
    EXPECT_EQ(w->pamount->text(), "55.00");
}

TEST_F(SaleQuoteWindow, PickTypeSaveCloseReopenAndSaveAgain) {
    // Customer and competitor are set now so that the reopened window can be checked for them
    // later.
    w->edcs->setEditText(QStringLiteral("华东电力"));
    w->edchallange->setText(QStringLiteral("对手甲"));
    // Two picks leave exactly two lines with one product each. The first pick's line also gets a
    // structure cost and a material price.
    w->WMProductSelected(firstProductId(0));
    w->WMProductSelected(firstProductId(1));
    ASSERT_EQ(w->gridModel->lastDataRow(), 2);
    EXPECT_FALSE(cell(QcModel, 1).isEmpty());
    EXPECT_FALSE(cell(QcModel, 2).isEmpty());
    // The structure cost comes from the materials of the starter catalogue.
    EXPECT_FALSE(cell(QcStructCost, 1).isEmpty());
    EXPECT_FALSE(cell(QcMaterialPrice, 1).isEmpty());
    type(*w, QcQty, 1, QStringLiteral("100"));
    type(*w, QcPrice, 1, QStringLiteral("12.5"));
    type(*w, QcQty, 2, QStringLiteral("20"));
    type(*w, QcPrice, 2, QStringLiteral("3"));
    // 100 x 12.5 = 1250, plus 20 x 3 = 60, gives the footer amount 1310.00.
    EXPECT_EQ(w->pamount->text(), "1310.00");

    const QString number = w->edBillNo->text();
    ASSERT_TRUE(w->SaveQuote());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, QStringLiteral("销售(报价)单保存成功。"));
    EXPECT_EQ(w->pResult->text(), QStringLiteral(" 销售(报价)单 - 编辑"));
    EXPECT_NE(w->FCurrentID, "0");
    EXPECT_EQ(w->edBillNo->text(), number);
    EXPECT_EQ(counter(), "1");
    EXPECT_EQ(cell(QcInterID, 2), w->FCurrentID);
    EXPECT_EQ(cell(QcEntryID, 2), "2");
    const QString id = w->FCurrentID;
    // The first window is destroyed, so whatever the second one shows can only come from the
    // database.
    w.reset();

    // Reopened as the search window does it.
    auto again = std::make_unique<TfrmSaleQuote>();
    // The id must be set before ApplyDocumentMode, which then brings back the stored header
    // fields, lines and totals for that id.
    again->FCurrentID = id;
    again->ApplyDocumentMode();
    EXPECT_EQ(again->pResult->text(), QStringLiteral(" 销售(报价)单 - 编辑"));
    EXPECT_EQ(again->edBillNo->text(), number);
    EXPECT_EQ(again->edcs->currentText(), QStringLiteral("华东电力"));
    EXPECT_EQ(again->edchallange->text(), QStringLiteral("对手甲"));
    ASSERT_EQ(again->gridModel->lastDataRow(), 2);
    EXPECT_EQ(again->gridModel->cell(QcQty, 1), "100");
    EXPECT_EQ(again->gridModel->cell(QcPrice, 1), "12.50");
    EXPECT_EQ(again->gridModel->cell(QcAmount, 2), "60.00");
    EXPECT_EQ(again->pamount->text(), "1310.00");

    messages().clear();
    // Saving a stored quote keeps its id, number and counter. The table still holds two rows for
    // the id, so the lines are replaced rather than added a second time.
    ASSERT_TRUE(again->SaveQuote());
    EXPECT_EQ(again->FCurrentID, id);
    EXPECT_EQ(again->edBillNo->text(), number);
    EXPECT_EQ(counter(), "1");
    EXPECT_EQ(core::GetRecordCount(QStringLiteral("cqsalequote"), QStringLiteral("*"),
                                   QStringLiteral("FInterID=?"), {id.toInt()}),
              2);
}

// With a model but no customer, the save is refused with one info message and the window stays
// new.
TEST_F(SaleQuoteWindow, RefusedSaveShowsMessageAndChangesNothing) {
    w->edcs->setEditText(QString());
    w->gridModel->setCell(QcModel, 1, QStringLiteral("YJV"));
    EXPECT_FALSE(w->SaveQuote());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].kind, "info");
    EXPECT_EQ(messages()[0].text, QStringLiteral("必须输入【客户名称】！"));
    EXPECT_EQ(w->FCurrentID, "0");

    messages().clear();
    // Now a customer is given but no line has a model, so a different rule refuses the save. Going
    // through preview gives the same refusal, and the quote table stays empty.
    w->edcs->setEditText(QStringLiteral("甲"));
    w->gridModel->setCell(QcModel, 1, QString());
    w->sppreviewbillClick();  // the save is refused, so no preview either
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, QStringLiteral("必须在表格至少录入一个产品！"));
    EXPECT_EQ(core::GetRecordCount(QStringLiteral("cqsalequote"), QStringLiteral("*")), 0);
}

TEST_F(SaleQuoteWindow, FailedSaveShowsTheErrorAndKeepsTheWindow) {
    w->edcs->setEditText(QStringLiteral("甲"));
    w->gridModel->setCell(QcModel, 1, QStringLiteral("YJV"));
    w->gridModel->setRowCount(3);
    const QString number = w->edBillNo->text();
    // RAISE(ABORT) makes SQLite reject each insert into cqsalequote with the given text, which
    // must then appear in the error message.
    db().execute(QStringLiteral("CREATE TRIGGER fail_insert BEFORE INSERT ON cqsalequote "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // On failure nothing moves: there is still no id, the number and new mode are kept, the empty
    // line is not removed and the counter is not taken.
    EXPECT_FALSE(w->saveClick());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].kind, "error");
    EXPECT_TRUE(messages()[0].text.contains(QLatin1String("disk full")));
    EXPECT_EQ(w->FCurrentID, "0");
    EXPECT_EQ(w->edBillNo->text(), number);
    EXPECT_EQ(w->pResult->text(), QStringLiteral(" 销售(报价)单 - 新增"));
    EXPECT_EQ(w->gridModel->lastDataRow(), 2);  // the empty row was not removed
    EXPECT_EQ(counter(), "0");
}

// A new quote clears the grid line and the memo but leaves the competitor text. The grid then
// holds two lines.
TEST_F(SaleQuoteWindow, NewQuoteEmptiesFieldsButKeepsCompetitor) {
    w->edchallange->setText(QStringLiteral("对手"));
    w->edmemo->setText(QStringLiteral("备注"));
    w->gridModel->setCell(QcModel, 1, QStringLiteral("YJV"));
    w->spnewbillClick();
    EXPECT_EQ(w->gridModel->lastDataRow(), 2);
    EXPECT_EQ(cell(QcModel, 1), "");
    EXPECT_EQ(w->edmemo->text(), "");
    EXPECT_EQ(w->edchallange->text(), QStringLiteral("对手"));
    EXPECT_EQ(w->pResult->text(), QStringLiteral(" 销售(报价)单 - 新增"));
}

// The made-by, handled-by and salesperson boxes offer the names used on
// earlier quotes while the user types, and so does the customer box, whose
// list is the packed rows of the customer read.
TEST_F(SaleQuoteWindow, NameBoxesDropDownWhileTyping) {
    // One earlier quote supplies the made-by, handled-by and salesperson names, and a visible
    // customer row supplies Zeta Cables.
    db().execute(QStringLiteral("INSERT INTO cqsalequote(FInterID,FEntryID,fbillno,FDate,fcs,fzhidan,"
                                "fjingshou,fyewuyuan) VALUES(90,1,'BJ90','2026-01-05','A','Zhang San',"
                                "'Li Si','Wang Wu')"));
    db().execute(QStringLiteral("INSERT INTO picuslink(FParentID,fname,FHide) VALUES(1,'Zeta Cables',0)"));
    w->spnewbillClick();  // reads the lists again
    // The window must be active before typing for the drop-down lists to open, so the test waits
    // for that.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Each box is paired with part of a name stored above; typing that part must drop the box's
    // list down.
    const std::pair<QComboBox*, const char*> boxes[] = {
        {w->edzhidan, "San"}, {w->edjingshou, "Si"}, {w->edyewuyuan, "Wu"}, {w->edcs, "Zeta"}};
    for (const auto& [box, typed] : boxes)
        testsupport::expectListDropsDownWhileTyping(box, QString::fromLatin1(typed));
}

TEST_F(SaleQuoteWindow, KeysStartSaveAndWalk) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // The memo gets text so that its emptying shows "{" in the customer box started a new quote.
    w->edmemo->setText(QStringLiteral("x"));
    w->edcs->setFocus();
    QTest::keyClicks(w->edcs, QStringLiteral("{"));
    EXPECT_EQ(w->edmemo->text(), "");  // "{" started a new quote

    // Enter outside the grid moves on as Tab does.
    w->edcontractno->setFocus();
    QTest::keyClick(w->edcontractno, Qt::Key_Return);
    // Focus may land on the date box itself or on a child widget inside it, so either one counts.
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == w->eddate || w->eddate->isAncestorOf(focus));

    // F3 saves wherever the focus is.
    w->edcs->setEditText(QStringLiteral("甲"));
    // A customer and a model make the quote savable, so a non-zero id after F3 shows the save ran
    // from the memo box.
    w->gridModel->setCell(QcModel, 1, QStringLiteral("YJV"));
    w->edmemo->setFocus();
    QTest::keyClick(w->edmemo, Qt::Key_F3);
    EXPECT_NE(w->FCurrentID, "0");

    // Enter in the last column of the last row appends a row and lands in
    // column 4 (5 when 4 is hidden).
    const int last = w->gridModel->gridColCount() - 1;
    const int rows = w->gridModel->lastDataRow();
    w->advgrid->setCurrentCell(last, rows);
    w->advgrid->table()->setFocus();
    QTest::keyClick(w->advgrid->table(), Qt::Key_Return);
    EXPECT_EQ(w->gridModel->lastDataRow(), rows + 1);
    EXPECT_EQ(w->advgrid->currentRow(), rows + 1);
    EXPECT_EQ(w->advgrid->currentCol(), w->gridModel->colWidth(4) < 5 ? 5 : 4);
}

// The first quote stores YJV 3*95 at 10. A second quote's line with the same model and spec at 11
// should make the panel show 10 as the recent price and a ratio of (11 - 10) / 10 = 10.00%.
TEST_F(SaleQuoteWindow, RecentPricesFollowTheCurrentLine) {
    w->edcs->setEditText(QStringLiteral("甲"));
    w->gridModel->setCell(QcModel, 1, QStringLiteral("YJV"));
    w->gridModel->setCell(QcSpec, 1, QStringLiteral("3*95"));
    type(*w, QcPrice, 1, QStringLiteral("10"));
    // This save is what puts the recent price of 10 into the database for the second quote to
    // find.
    ASSERT_TRUE(w->SaveQuote());
    w->spnewbillClick();
    w->gridModel->setCell(QcModel, 1, QStringLiteral("YJV"));
    w->gridModel->setCell(QcSpec, 1, QStringLiteral("3*95"));
    type(*w, QcPrice, 1, QStringLiteral("11"));
    platform::GridModel* prices = w->pjinqijiage->gridprice();
    EXPECT_EQ(prices->cell(2, 1), "10");
    EXPECT_EQ(prices->cell(1, 6), QStringLiteral("价格比率: 10.00%"));

    // The ratio's hint is over the ratio row only.
    QTableView* table = w->pjinqijiage->findChild<QTableView*>();
    ASSERT_NE(table, nullptr);
    // Sends a tool-tip event to the centre of column 1 of a grid row, then returns the tip shown,
    // or empty when none is up. Grid rows here count from 1 while model rows start at 0, hence
    // gridRow - 1.
    auto hintAt = [&](int gridRow) {
        const QRect r = table->visualRect(table->model()->index(gridRow - 1, 1));
        QHelpEvent e(QEvent::ToolTip, r.center(), table->viewport()->mapToGlobal(r.center()));
        QApplication::sendEvent(table->viewport(), &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(hintAt(1), QString());
    EXPECT_EQ(hintAt(6), QStringLiteral("(即时价格-最近价格)/最近价格"));
}

}  // namespace

namespace {

// The save-file asker runs while the export is under way, so it records whether the button and the
// grid are disabled at that moment. The workbook opener does nothing, so the written file is never
// opened.
TEST_F(SaleQuoteWindow, ExportWritesTheGridAndEnablesTheButtonAgain) {
    QTemporaryDir dir;
    // The name has no extension; the check below expects the export to write it with .xlsx added.
    const QString file = dir.filePath(QStringLiteral("quote"));
    bool buttonWasDisabled = false;
    core::setExportSaveFileAsker([&](QWidget*) {
        buttonWasDisabled = !w->sbexcel->isEnabled() && !w->advgrid->isEnabled();
        return file;
    });
    core::setExportWorkbookOpener([](const QString&) {});
    w->gridModel->setCell(QcModel, 1, QStringLiteral("YJV"));
    w->sbexcel->click();
    // The hooks are cleared right after the click because they capture this test's locals by
    // reference.
    core::setExportSaveFileAsker({});
    core::setExportWorkbookOpener({});
    EXPECT_TRUE(buttonWasDisabled);
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".xlsx")));
    EXPECT_TRUE(w->sbexcel->isEnabled());
    EXPECT_TRUE(w->advgrid->isEnabled());
}

// A double click on the grid header opens the grid settings captioned for quotes and tied to the
// cqsalequote table.
TEST_F(SaleQuoteWindow, HeaderDoubleClickOpensTheGridSettingsOfQuotes) {
    const auto opened = testsupport::gridSettingsOnHeaderDoubleClick(*w->advgrid);
    EXPECT_EQ(opened.caption, QStringLiteral("表格设置-报价单"));
    EXPECT_EQ(opened.table, "cqsalequote");
}

}  // namespace

namespace {

// The list a cell's editor gets when it opens.
QStringList listOf(const platform::GridEditor& editor) {
    // An editor with a readItems function gets its list from the first column of what that
    // function reads; otherwise its fixed items are the list.
    return editor.readItems ? core::FirstColumnTexts(*editor.readItems()) : editor.items;
}

// Entering a cell picks its editor. Color gets a combo with a list, unit gets a list containing 米,
// spec gets a plain edit and price gets a float editor.
TEST_F(SaleQuoteWindow, EditorsAreChosenPerColumnWhenTheCellIsEntered) {
    using K = platform::GridEditorKind;
    w->advgridCellChanging(QcColor, 1);
    EXPECT_EQ(w->gridModel->editorFor(QcColor, 1).kind, K::Combo);
    EXPECT_FALSE(listOf(w->gridModel->editorFor(QcColor, 1)).isEmpty());
    w->advgridCellChanging(QcUnit, 1);
    EXPECT_TRUE(listOf(w->gridModel->editorFor(QcUnit, 1)).contains(QStringLiteral("米")));
    w->advgridCellChanging(QcSpec, 1);
    EXPECT_EQ(w->gridModel->editorFor(QcSpec, 1).kind, K::Edit);
    // With BillColumnSource 1 and a model in the line, the spec editor turns into a combo with a
    // filled list, where before it was a plain edit.
    SysParas.BillColumnSource = QStringLiteral("1");
    w->gridModel->setCell(QcModel, 1, QStringLiteral("YJV"));
    w->advgridCellChanging(QcSpec, 1);
    EXPECT_EQ(w->gridModel->editorFor(QcSpec, 1).kind, K::Combo);
    EXPECT_FALSE(listOf(w->gridModel->editorFor(QcSpec, 1)).isEmpty());
    w->advgridCellChanging(QcPrice, 1);
    EXPECT_EQ(w->gridModel->editorFor(QcPrice, 1).kind, K::Float);
}

}  // namespace

namespace {

TEST_F(SaleQuoteWindow, MovedLinesAreStoredInTheirNewOrder) {
    w->edcs->setEditText(QStringLiteral("甲"));
    // Rows 1 to 3 hold A, an empty row and C.
    w->gridModel->setRowCount(4);
    w->gridModel->setCell(QcModel, 1, QStringLiteral("A"));
    w->gridModel->setCell(QcModel, 3, QStringLiteral("C"));  // row 2 stays empty
    ASSERT_TRUE(w->SaveQuote());
    EXPECT_EQ(w->gridModel->lastDataRow(), 2);  // the empty row is gone
    // After the save, C sits on row 2; selecting it and moving it up puts C first.
    w->advgrid->selectRows(2, 2);
    w->sbmoveup->click();
    EXPECT_EQ(w->gridModel->cell(QcModel, 1), "C");
    ASSERT_TRUE(w->SaveQuote());
    // Reading in FEntryID order gives the stored order, which must be C then A. Row 1 then shows
    // row number 1 and entry id 1.
    QSqlQuery q = db().query(QStringLiteral("SELECT fxinghao FROM cqsalequote WHERE FInterID=? "
                                            "ORDER BY FEntryID"),
                             {w->FCurrentID.toInt()});
    QStringList models;
    while (q.next())
        models << q.value(0).toString();
    EXPECT_EQ(models, (QStringList{"C", "A"}));
    EXPECT_EQ(w->gridModel->cell(0, 1), "1");
    EXPECT_EQ(w->gridModel->cell(QcEntryID, 1), "1");
}

}  // namespace
