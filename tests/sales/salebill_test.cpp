// The bill window on the offscreen platform: typing lines, picking products,
// 引入 from a contract quote through the dialog, saving, reopening and the
// refusals.
#include "sales/importquote.h"
#include "sales/quotestore.h"
#include "sales/salebill.h"

#include "core/datafunctions.h"
#include "core/gridexport.h"
#include "core/gridsettingdialog.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/messages.h"
#include "support/dropdowncheck.h"
#include "support/gridsettingsprobe.h"
#include "support/messagerecorder.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QComboBox>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace sales;

namespace {

using Message = testsupport::RecordedMessage;
using testsupport::ScopedMessageRecorder;
std::vector<Message>& messages() {
    return ScopedMessageRecorder::messages();
}
// This is a reference to the recorder's answer for questions. Tests set it before an action that
// asks, such as 引入 over a stored bill.
bool& answer = ScopedMessageRecorder::answer();

platform::Database& db() {
    return platform::Database::instance();
}

// The bill window with the import dialog's choice given by the test.
class TestBill : public TfrmSaleBill {
public:
    // Each entry of choice is a pair of quote FInterID and FEntryID, returned as if the user had
    // picked these lines in the dialog.
    QList<QuoteLineRef> choice;
    int dialogs = 0;

protected:
    // dialogs counts how often the dialog would open. An empty choice returns false, the way a
    // cancelled dialog does.
    bool chooseQuoteLines(QList<QuoteLineRef>& chosen) override {
        ++dialogs;
        chosen = choice;
        return !choice.isEmpty();
    }
};

// SetUp fixes the number formats, shows a TestBill and then saves one quote for contract HT-7.
// That quote has two lines, YJV and BV, each with quantity 100, price 5.5 and personal cost 4.
// quote holds the quote's FInterID.
class SaleBillWindow : public ::testing::Test {
protected:
    testsupport::ScopedDeliveredDatabase database;
    ScopedMessageRecorder recorder;
    std::unique_ptr<TestBill> w;
    QString quote;

    void SetUp() override {
        // The tests expect these formats: quantities are shown with no decimals (2.5 becomes "3")
        // and prices with two decimals (10 becomes "10.00").
        SysParas.QtyFormat = QStringLiteral("0");
        SysParas.PriceFormat = QStringLiteral("0.00");
        SysParas.SaveSuccessHint = QStringLiteral("1");
        SysParas.NameModelSpecRule = QStringLiteral("1");
        SysParas.DefaultUnitName = QStringLiteral("米");
        SysParas.ShowCapitals = QStringLiteral("1");
        // The window is built before the quote is saved, so its contract list does not hold HT-7
        // until 新增 reads the lists again.
        w = std::make_unique<TestBill>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();

        QuoteDocument q;
        q.header.customer = QStringLiteral("华东电力");
        q.header.contractNo = QStringLiteral("HT-7");
        q.header.billNo = NextQuoteNumber();
        q.header.date = QDate::currentDate();
        q.header.memo = QStringLiteral("合同备注");
        for (const char* model : {"YJV", "BV"}) {
            QuoteLine l;
            l[QcModel] = QString::fromLatin1(model);
            l[QcSpec] = QStringLiteral("3*95");
            l[QcQty] = QStringLiteral("100");
            l[QcPrice] = QStringLiteral("5.5");
            l[QcPersonalCost] = QStringLiteral("4");
            q.lines.push_back(l);
        }
        const QuoteSaveResult r = SaveQuoteDocument(q, QStringLiteral("1"));
        ASSERT_TRUE(r.saved());
        quote = r.interId;
    }
    void TearDown() override { w.reset(); }

    // Text goes through the same validation as an edit in the grid. The validator may rewrite v,
    // and the cell is written only if it accepts the text. setCell, by contrast, bypasses
    // validation, which is how the tests write invalid values such as "abc".
    void type(int col, int row, const QString& text) {
        QString v = text;
        if (w->advgridCellValidate(col, row, v))
            w->gridModel->setCell(col, row, v);
    }
    QString cell(int col, int row) const { return w->gridModel->cell(col, row); }
    // FOutQty is the delivered quantity that a saved bill writes back onto the quote line with the
    // given FEntryID.
    double outQty(int entry) const {
        return db().scalar(QStringLiteral("SELECT FOutQty FROM cqsalequote WHERE FInterID=? "
                                          "AND FEntryID=?"),
                           {quote.toLongLong(), entry})
            .toDouble();
    }
};

TEST_F(SaleBillWindow, OpensAsNewBillWithNextNumberOneLineAndItsLists) {
    EXPECT_EQ(w->pResult->text(), QStringLiteral(" 销售(送货)单 - 新增"));
    EXPECT_EQ(w->edBillNo->text(), SysParas.BillPrefix + "0001");
    EXPECT_EQ(w->gridModel->lastDataRow(), 1);
    EXPECT_GE(w->gridModel->gridColCount(), int(BillColumnCount));
    EXPECT_EQ(w->gridModel->caption(BcPersonalCost), QStringLiteral("个人成本"));
    EXPECT_EQ(w->edinvoice->count(), 2);
    EXPECT_EQ(w->edinvoice->currentIndex(), -1);
    EXPECT_EQ(w->spImport->toolTip(), QStringLiteral("从报价单引入"));
    EXPECT_EQ(w->spsavebill->toolTip(), QStringLiteral("保存销售单"));
    EXPECT_EQ(w->plirun, nullptr);
    // 新增 reads the lists again: the contract saved since is offered.
    w->spnewbillClick();
    EXPECT_EQ(w->gridModel->lastDataRow(), 2);
    EXPECT_GE(w->edcontractno->findText(QStringLiteral("HT-7")), 0);
}

// The made-by, handled-by and salesperson boxes offer the names used on
// earlier bills while the user types, like the customer box.
TEST_F(SaleBillWindow, NameBoxesDropDownWhileTyping) {
    // A stored bill row is inserted directly so the made-by, handled-by and salesperson lists have
    // a name to offer. Each box is then typed a part of the name stored for it.
    db().execute(QStringLiteral("INSERT INTO cqsalebill(FInterID,FEntryID,fbillno,FDate,fcs,fzhidan,"
                                "fjingshou,fyewuyuan) VALUES(90,1,'XS90','2026-01-05','A','Zhang San',"
                                "'Li Si','Wang Wu')"));
    w->spnewbillClick();  // reads the lists again
    w->activateWindow();
    // The test waits until the window is active before typing into the boxes.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const std::pair<QComboBox*, const char*> boxes[] = {
        {w->edzhidan, "San"}, {w->edjingshou, "Si"}, {w->edyewuyuan, "Wu"}};
    for (const auto& [box, typed] : boxes)
        testsupport::expectListDropsDownWhileTyping(box, QString::fromLatin1(typed));
}

TEST_F(SaleBillWindow, CellRulesWriteAmountsUnitsAndTotals) {
    // The model cell fills the empty unit with DefaultUnitName.
    type(BcModel, 1, QStringLiteral("YJV"));
    EXPECT_EQ(cell(BcUnit, 1), QStringLiteral("米"));
    // Under QtyFormat "0" the typed 2.5 is stored as "3". The amount is 3 × 10 = 30.00, not 2.5 ×
    // 10.
    type(BcQty, 1, QStringLiteral("2.5"));
    EXPECT_EQ(cell(BcQty, 1), "3");
    EXPECT_EQ(cell(BcAmount, 1), "0.00");  // no price yet
    type(BcPrice, 1, QStringLiteral("10"));
    EXPECT_EQ(cell(BcPrice, 1), "10.00");
    // The amount takes the quantity as it stands in its cell.
    EXPECT_EQ(cell(BcAmount, 1), "30.00");
    EXPECT_EQ(w->pqty->text(), "3.00");
    EXPECT_EQ(w->pamount->text(), "30.00");
    // ShowCapitals is "1", so pdaxie shows the total of 30.00 in written form.
    EXPECT_EQ(w->pdaxie->text(), QStringLiteral("叁拾元整"));
    // A unit typed by hand is kept when the spec is typed afterwards.
    type(BcUnit, 1, QStringLiteral("卷"));
    type(BcSpec, 1, QStringLiteral("3*95"));
    EXPECT_EQ(cell(BcUnit, 1), QStringLiteral("卷"));
    // The quote links cannot be edited by hand.
    w->advgrid->setCurrentCell(BcQuoteInterID, 1);
    // The quote link column has no editor. The quantity column gets a Float editor.
    EXPECT_EQ(w->gridModel->editorFor(BcQuoteInterID, 1).kind, platform::GridEditorKind::None);
    w->advgrid->setCurrentCell(BcQty, 1);
    EXPECT_EQ(w->gridModel->editorFor(BcQty, 1).kind, platform::GridEditorKind::Float);
}

TEST_F(SaleBillWindow, PickedProductGoesAfterTheLastProductLine) {
    // The test picks the product with the lowest FModelID among those with a model.
    const int id = db().scalar(QStringLiteral("SELECT FModelID FROM cqproduct WHERE "
                                              "FXinghao<>'' ORDER BY FModelID LIMIT 1"))
                       .toInt();
    // The first pick fills the empty row 1. The second pick finds row 1 holding a product and
    // appends row 2, which gets the same model and price.
    w->WMProductSelected(id);
    EXPECT_FALSE(cell(BcModel, 1).isEmpty());
    EXPECT_EQ(w->gridModel->lastDataRow(), 1);
    w->WMProductSelected(id);  // the last row holds a product: one is appended
    EXPECT_EQ(w->gridModel->lastDataRow(), 2);
    EXPECT_EQ(cell(BcModel, 2), cell(BcModel, 1));
    EXPECT_EQ(cell(BcPrice, 2), cell(BcPrice, 1));
    EXPECT_EQ(cell(BcAmount, 2), "");  // nothing else runs
}

TEST_F(SaleBillWindow, ImportSaveReopenAndImportOverAStoredBill) {
    // The lines are chosen as entry 2 and then entry 1, and the grid keeps that order: row 1 is
    // BV. The amounts are 100 × 5.5 = 550.00 per line and 1100.00 in total, and the bill is still
    // new.
    w->choice = {{quote.toLongLong(), 2}, {quote.toLongLong(), 1}};
    w->spImport->click();
    EXPECT_EQ(w->dialogs, 1);
    ASSERT_EQ(w->gridModel->lastDataRow(), 2);
    EXPECT_EQ(w->edcs->currentText(), QStringLiteral("华东电力"));
    EXPECT_EQ(w->edcontractno->currentText(), "HT-7");
    EXPECT_EQ(w->edmemo->text(), QStringLiteral("合同备注"));
    EXPECT_EQ(cell(BcModel, 1), "BV");
    EXPECT_EQ(cell(BcQty, 1), "100");
    EXPECT_EQ(cell(BcAmount, 1), "550.00");
    EXPECT_EQ(cell(BcQuoteEntryID, 1), "2");
    EXPECT_EQ(cell(BcPersonalCost, 1), "4");
    EXPECT_EQ(w->pamount->text(), "1100.00");
    EXPECT_EQ(w->FCurrentID, "0");

    // Row 1 (quote entry 2) drops to 30, and the save writes each row's quantity back to its quote
    // line: entry 1 gets 100 and entry 2 gets 30.
    type(BcQty, 1, QStringLiteral("30"));
    w->edinvoice->setCurrentIndex(1);
    ASSERT_TRUE(w->SaveBill());
    EXPECT_EQ(messages().back().text, QStringLiteral("销售(送货)单保存成功。"));
    EXPECT_EQ(w->pResult->text(), QStringLiteral(" 销售(送货)单 - 编辑"));
    EXPECT_DOUBLE_EQ(outQty(1), 100);
    EXPECT_DOUBLE_EQ(outQty(2), 30);
    const QString id = w->FCurrentID;
    const QString number = w->edBillNo->text();

    // A second window loads the stored bill only from FCurrentID through ApplyDocumentMode, and
    // row 2 still links to the quote.
    auto again = std::make_unique<TfrmSaleBill>();
    again->FCurrentID = id;
    again->ApplyDocumentMode();
    EXPECT_EQ(again->edBillNo->text(), number);
    EXPECT_EQ(again->edinvoice->currentText(), QStringLiteral("已出货没开票"));
    EXPECT_EQ(again->gridModel->cell(BcQty, 1), "30");
    EXPECT_EQ(again->gridModel->cell(BcQuoteInterID, 2), quote);
    again.reset();

    // 引入 over the stored bill: No changes nothing, Yes starts a new bill.
    answer = false;
    w->choice = {{quote.toLongLong(), 2}};
    w->spImport->click();
    EXPECT_EQ(w->dialogs, 1);
    EXPECT_EQ(w->FCurrentID, id);
    // With the answer Yes, the dialog opens and a new bill with a new number gets entry 2's open
    // quantity: 100 − 30 = 70.
    answer = true;
    w->spImport->click();
    EXPECT_EQ(w->dialogs, 2);
    EXPECT_EQ(w->FCurrentID, "0");
    EXPECT_NE(w->edBillNo->text(), number);
    ASSERT_EQ(w->gridModel->lastDataRow(), 1);
    EXPECT_EQ(cell(BcQty, 1), "70");  // what is still open
    // The stored bill still has both of its rows in cqsalebill.
    EXPECT_EQ(core::GetRecordCount(QStringLiteral("cqsalebill"), QStringLiteral("*"),
                                   QStringLiteral("FInterID=?"), {id.toLongLong()}),
              2);
}

// First preview is refused when the customer is empty. Then a save fails on the price "abc"
// (written without validation) and moves the cursor to the price column. Last, an insert that the
// database rejects gives one error and leaves the bill new, with its number and cells.
TEST_F(SaleBillWindow, RefusedAndFailedSavesKeepTheWindow) {
    w->edcs->setEditText(QString());
    w->gridModel->setCell(BcModel, 1, QStringLiteral("YJV"));
    w->sppreviewbillClick();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].kind, "info");
    EXPECT_EQ(messages()[0].text, QStringLiteral("必须输入【客户名称】！"));

    messages().clear();
    w->edcs->setEditText(QStringLiteral("甲"));
    w->gridModel->setCell(BcPrice, 1, QStringLiteral("abc"));
    EXPECT_FALSE(w->SaveBill());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(w->advgrid->currentCol(), int(BcPrice));

    messages().clear();
    w->gridModel->setCell(BcPrice, 1, QStringLiteral("2"));
    // The SQLite trigger aborts every insert into cqsalebill, so the save fails while it is
    // writing.
    db().execute(QStringLiteral("CREATE TRIGGER fail_insert BEFORE INSERT ON cqsalebill "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    const QString number = w->edBillNo->text();
    EXPECT_FALSE(w->saveClick());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].kind, "error");
    EXPECT_EQ(w->FCurrentID, "0");
    EXPECT_EQ(w->edBillNo->text(), number);
    EXPECT_EQ(cell(BcPrice, 1), "2");
}

TEST_F(SaleBillWindow, ExportsTheGridAndOpensTheGridSettingsOfBills) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bill"));
    // The path is given without an extension and the file appears with .xlsx added. The opener
    // does nothing, so no workbook is launched. Both hooks are reset right after the click.
    core::setExportSaveFileAsker([&](QWidget*) { return file; });
    core::setExportWorkbookOpener([](const QString&) {});
    w->gridModel->setCell(BcModel, 1, QStringLiteral("YJV"));
    w->sbexcel->click();
    core::setExportSaveFileAsker({});
    core::setExportWorkbookOpener({});
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".xlsx")));
    EXPECT_TRUE(w->sbexcel->isEnabled());

    // Double-clicking the grid header opens the grid settings captioned for bills and bound to the
    // cqsalebill table.
    const auto opened = testsupport::gridSettingsOnHeaderDoubleClick(*w->advgrid);
    EXPECT_EQ(opened.caption, QStringLiteral("表格设置-销售单"));
    EXPECT_EQ(opened.table, "cqsalebill");
}

TEST(ImportQuoteDialog, ListsOpenContractLinesGroupedAndRefusesMixedCustomers) {
    testsupport::ScopedDeliveredDatabase database;
    ScopedMessageRecorder recorder;
    SysParas.QtyFormat = QStringLiteral("0");
    SysParas.PriceFormat = QStringLiteral("0.00");
    const QDate today = QDate::currentDate();
    // Every quote line has quantity 10. A quote without a contract number is saved but never
    // listed.
    auto saveQuote = [&](const QString& customer, const QString& contract, int lines) {
        QuoteDocument q;
        q.header.customer = customer;
        q.header.contractNo = contract;
        q.header.billNo = NextQuoteNumber();
        q.header.date = today;
        for (int i = 0; i < lines; ++i) {
            QuoteLine l;
            l[QcModel] = QStringLiteral("M%1").arg(i);
            l[QcSpec] = QStringLiteral("S");
            l[QcQty] = QStringLiteral("10");
            q.lines.push_back(l);
        }
        return SaveQuoteDocument(q, QStringLiteral("1")).interId;
    };
    const QString a = saveQuote(QStringLiteral("甲"), QStringLiteral("HT-A"), 2);
    saveQuote(QStringLiteral("甲"), QString(), 1);  // no contract: never listed
    const QString b = saveQuote(QStringLiteral("乙"), QStringLiteral("HT-B"), 1);
    // A delivered line is no longer offered.
    db().execute(QStringLiteral("UPDATE cqsalequote SET FOutQty=fqty WHERE FInterID=? AND "
                                "FEntryID=2"),
                 {a.toLongLong()});

    TfrmImportQuote dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_GE(dlg.width(), TfrmImportQuote::kMinWidth);
    // The date filter starts on the first day of the current month, so the quotes dated today are
    // inside it.
    EXPECT_EQ(dlg.dtpfrom->date(), QDate(today.year(), today.month(), 1));
    platform::GridModel& g = *dlg.gridModel;
    // Quote a: one line and its subtotal; quote b: one line and its subtotal; the footer.
    ASSERT_EQ(g.gridRowCount(), 6);
    EXPECT_EQ(g.cell(4, 1), QStringLiteral("甲"));
    EXPECT_EQ(g.cell(4, 2), QStringLiteral("本单小计"));
    EXPECT_EQ(g.cell(4, 4), QStringLiteral("本单小计"));
    EXPECT_EQ(g.cell(4, 5), QStringLiteral("所有合计"));
    EXPECT_EQ(g.cell(14, 5), "20.00");
    EXPECT_TRUE(g.isColHidden(1));
    EXPECT_TRUE(g.isColHidden(2));

    // Importing with no row checked gives kImportNothingChosen. With rows 1 and 3 checked,
    // CheckedQuoteIds gives "a,b" in row order, and the import is refused because the customers
    // differ.
    dlg.spImportClick();
    EXPECT_EQ(messages().back().text, kImportNothingChosen);
    g.setChecked(3, 1, true);
    g.setChecked(3, 3, true);
    EXPECT_EQ(dlg.CheckedQuoteIds(), a + "," + b);
    dlg.spImportClick();
    EXPECT_EQ(messages().back().kind, "error");
    EXPECT_EQ(messages().back().text, kImportCustomersDiffer);
    EXPECT_FALSE(dlg.Confirmed);
    // With only quote a's line checked, the dialog confirms and returns its FInterID and FEntryID
    // 1.
    g.setChecked(3, 3, false);
    dlg.spImportClick();
    EXPECT_TRUE(dlg.Confirmed);
    EXPECT_EQ(dlg.QuoteInterIDs, QStringList{a});
    EXPECT_EQ(dlg.QuoteEntryIDs, QStringList{"1"});

    // A customer of no quote gives an empty list.
    dlg.edcs->setEditText(QStringLiteral("丙"));
    // No quote belongs to customer 丙, so after the refresh nothing is checked and row 1 is a
    // subtotal row.
    dlg.sprefreshClick();
    EXPECT_EQ(dlg.CheckedQuoteIds(), "");
    EXPECT_EQ(g.cell(4, 1), QStringLiteral("本单小计"));
}

// Customer names compare as the database compares them: two quotes for "abc"
// and "ABC" are quotes of one customer and import together.
TEST(ImportQuoteDialog, CustomersDifferingOnlyInLetterCaseImportTogether) {
    testsupport::ScopedDeliveredDatabase database;
    ScopedMessageRecorder recorder;
    const QDate today = QDate::currentDate();
    auto saveQuote = [&](const QString& customer, const QString& contract) {
        QuoteDocument q;
        q.header.customer = customer;
        q.header.contractNo = contract;
        q.header.billNo = NextQuoteNumber();
        q.header.date = today;
        QuoteLine l;
        l[QcModel] = QStringLiteral("YJV");
        l[QcSpec] = QStringLiteral("3*95");
        l[QcQty] = QStringLiteral("10");
        q.lines.push_back(l);
        return SaveQuoteDocument(q, QStringLiteral("1")).interId;
    };
    const QString a = saveQuote(QStringLiteral("abc"), QStringLiteral("HT-A"));
    const QString b = saveQuote(QStringLiteral("ABC"), QStringLiteral("HT-B"));

    TfrmImportQuote dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    platform::GridModel& g = *dlg.gridModel;
    // Both quotes are listed, and checking both imports them without any message, in row order,
    // each with entry 1.
    ASSERT_EQ(g.gridRowCount(), 6);  // two quotes of one line, each with its subtotal
    g.setChecked(3, 1, true);
    g.setChecked(3, 3, true);
    dlg.spImportClick();
    EXPECT_TRUE(messages().empty()) << messages().back().text.toStdString();
    EXPECT_TRUE(dlg.Confirmed);
    EXPECT_EQ(dlg.QuoteInterIDs, (QStringList{a, b}));
    EXPECT_EQ(dlg.QuoteEntryIDs, (QStringList{"1", "1"}));
}

}  // namespace
