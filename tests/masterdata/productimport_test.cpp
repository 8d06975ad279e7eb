// The product import: tidying a loaded sheet, deleting by hand, the checks
// and the all-or-nothing write, and the dialog driven like a user.
#include "masterdatafixture.h"

#include "masterdata/importdialog.h"
#include "masterdata/productimport.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/xlsreader.h"
#include "support/sourcefiles.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QSqlQuery>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace masterdata;
using masterdatatest::MasterdataTest;
using masterdatatest::messages;
using platform::GridModel;

namespace {

// A workbook kept in the source tree under tests/data/xls.
QString fixture(const char* name) {
    return testsupport::sourceFile(QStringLiteral("tests/data/xls/") + QLatin1String(name));
}

// Every cell, the caption row and number column included, row by row.
QList<QStringList> gridTexts(const GridModel& g) {
    QList<QStringList> out;
    for (int r = 0; r < g.gridRowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < g.gridColCount(); ++c)
            row << g.cell(c, r);
        out << row;
    }
    return out;
}

// Loads and tidies a fresh grid the way the dialog does, without its captions.
QList<QStringList> tidied(const QList<QStringList>& range) {
    GridModel g;
    loadRangeIntoGrid(g, range);
    TidyImportGrid(g);
    return gridTexts(g);
}

// The grid row whose number cell reads `number`.
int rowNumbered(const GridModel& g, const QString& number) {
    // Starts at 1 to skip the caption row; returns -1 when no row carries that number.
    for (int r = 1; r < g.gridRowCount(); ++r)
        if (g.cell(0, r) == number)
            return r;
    return -1;
}

}  // namespace

// A 9 by 9 grid with an old cell at (8, 8) must shrink to the range's 2 by 3 with nothing left
// over.
TEST(ProductImportTidy, LoadsTheRangeCellForCell) {
    GridModel g;
    g.setColCount(9);
    g.setRowCount(9);
    g.setCell(8, 8, QStringLiteral("old"));
    loadRangeIntoGrid(g, {{"a", "b", "c"}, {"d", "e", "f"}});
    EXPECT_EQ(gridTexts(g), (QList<QStringList>{{"a", "b", "c"}, {"d", "e", "f"}}));
}

TEST(ProductImportTidy, CasesAsTheUserSeesThem) {
    const struct {
        const char* what;
        QList<QStringList> range;
        QList<QStringList> grid;
    } cases[] = {
        {"the first sheet row becomes data row 1 numbered 2; blank rows go first, so no gap",
         {{"名称", "型号"}, {"电缆", "YJV"}, {"", ""}, {"线", "BV"}},
         {{"", "2", "3"}, {"2", "名称", "型号"}, {"3", "电缆", "YJV"}, {"4", "线", "BV"}}},
        {"a row with a value only in the first column is blank to the first pass",
         {{"a", "b"}, {"x", ""}, {"c", "d"}},
         {{"", "2", "3"}, {"2", "a", "b"}, {"3", "c", "d"}}},
        {"a column with a value only in the first row goes the same way",
         {{"a", "h", "b"}, {"c", "", "d"}},
         {{"", "2", "3"}, {"2", "a", "b"}, {"3", "c", "d"}}},
        {"all blank but the first cells: one row kept and emptied, losing 'b'",
         {{"a", "h"}, {"b", ""}},
         {{"", "2"}, {"2", "a"}}},
        {"an empty sheet leaves one empty data row and column",
         {{""}},
         {{"", ""}, {"", ""}}},
        {"blanks are what trims to nothing",
         {{"n", "m"}, {"  ", " "}, {"p", "q"}},
         {{"", "2", "3"}, {"2", "n", "m"}, {"3", "p", "q"}}},
    };
    // Tidying drops rows and columns that are blank apart from their first cell, blanks meaning
    // text that trims to nothing, then adds a caption row and a number column counted from 2, so
    // the numbers run on with no gap where rows went.
    for (const auto& c : cases)
        EXPECT_EQ(tidied(c.range), c.grid) << c.what;
}

// The start grid already has its caption row and number column.
TEST(ProductImportTidy, DeletingByHand) {
    const QList<QStringList> start{{"", "1", "2", "3"}, {"1", "a", "b", "c"}, {"2", "d", "e", "f"},
                                   {"3", "g", "h", "i"}};
    const struct {
        const char* what;
        bool rows;
        QSet<int> picked;
        QList<QStringList> grid;
    } cases[] = {
        {"spanned rows go, numbers stay", true, {1, 2},
         {{"", "1", "2", "3"}, {"3", "g", "h", "i"}}},
        {"all rows spanned: one empty row stays", true, {1, 2, 3},
         {{"", "1", "2", "3"}, {"", "", "", ""}}},
        {"the caption row and the number column are not data", true, {0}, start},
        {"spanned columns go with their captions", false, {2},
         {{"", "1", "3"}, {"1", "a", "c"}, {"2", "d", "f"}, {"3", "g", "i"}}},
        {"all columns spanned: one empty column stays, caption too", false, {0, 1, 2, 3},
         {{"", ""}, {"1", ""}, {"2", ""}, {"3", ""}}},
    };
    // Deleted rows keep the numbers of the rows left, so removing data rows 1 and 2 leaves the row
    // still numbered "3"; row 0 and column 0 are never deleted.
    for (const auto& c : cases) {
        GridModel g;
        loadRangeIntoGrid(g, start);
        if (c.rows)
            deleteImportRows(g, c.picked);
        else
            deleteImportColumns(g, c.picked);
        EXPECT_EQ(gridTexts(g), c.grid) << c.what;
    }
    // A single data row is emptied whatever is picked.
    GridModel one;
    loadRangeIntoGrid(one, {{"", "1"}, {"1", "a"}});
    deleteImportRows(one, {1});
    EXPECT_EQ(gridTexts(one), (QList<QStringList>{{"", "1"}, {"", ""}}));
}

// The .xls ending is matched in any case and with the blanks around the name ignored; any other
// ending is refused.
TEST(ProductImportTidy, FileNamesReadAsWorkbooks) {
    for (const char* name : {"a.xls", "B.XLS", " c.Xls ", "d.e.xls"})
        EXPECT_TRUE(isXlsFileName(QLatin1String(name))) << name;
    for (const char* name : {"a.xlsx", "a.xls.txt", "xls", "a.csv"})
        EXPECT_FALSE(isXlsFileName(QLatin1String(name))) << name;
}

// Class 2 lies under class 1; products 40 and 41 are the stored rows that the repeat checks
// compare against.
class ProductImportTest : public MasterdataTest {
protected:
    void SetUp() override {
        MasterdataTest::SetUp();
        addProductClass(1, 0, QStringLiteral("电力电缆"));
        addProductClass(2, 1, QStringLiteral("YJV"));
        addProduct(40, 2, QStringLiteral("jklyj"), QStringLiteral("1*70"));  // the sheet's 架空线, other case
        addProduct(41, 1, QStringLiteral("VV"), QStringLiteral("1"));
    }
    // The fixture sheet loaded and tidied as the dialog does.
    void loadProducts(GridModel& g) {
        // Reads the used range of the sheet named "产品".
        const auto range = platform::ReadXlsUsedRange(fixture("products.xls"), QStringLiteral("产品"));
        ASSERT_TRUE(range);
        loadRangeIntoGrid(g, *range);
        TidyImportGrid(g);
        // The captions are set after tidying, as the dialog does.
        setImportCaptions(g);
    }
    int products() const { return count(QStringLiteral("select count(*) from cqproduct")); }
};

TEST_F(ProductImportTest, ChecksMarkEmptyNamesAndRepeatsInTheSheetAndTheDatabase) {
    GridModel g;
    loadProducts(g);
    // The caption row plus seven data rows numbered from 2.
    ASSERT_EQ(g.gridRowCount(), 8);
    EXPECT_EQ(g.rowTexts(0).mid(1), kImportCaptions);
    EXPECT_EQ(g.cell(0, 1), QStringLiteral("2"));
    EXPECT_EQ(g.cell(ImportName, 1), QStringLiteral("产品名称"));  // the header row is data until deleted

    // Returns the grid rows that fail, as row indices in order.
    const std::vector<int> failed = checkImportRows(g);
    // 5 repeats row 3 of the sheet; 6 is stored as jklyj + 1*70.
    EXPECT_EQ(failed, (std::vector<int>{rowNumbered(g, "5"), rowNumbered(g, "6")}));
    markImportRows(g, failed);
    EXPECT_EQ(g.cellColor(0, rowNumbered(g, "5")), platform::colorFromTColor(kFailedRowTColor));
    // Rows that pass stay white.
    EXPECT_EQ(g.cellColor(0, rowNumbered(g, "3")), QColor(Qt::white));

    // An empty name fails; empty model and specification pass unless stored.
    GridModel small;
    // Row 1 has an empty name and fails; row 2 has no model and no specification and passes until
    // product 42, with both empty, is stored, which shows that repeats are matched on model and
    // specification.
    loadRangeIntoGrid(small, {{"", "", "", "", ""}, {"1", "", "X", "1", "米"}, {"2", "线", "", "", "米"}});
    EXPECT_EQ(checkImportRows(small), (std::vector<int>{1}));
    addProduct(42, 1, QStringLiteral(""), QStringLiteral(""));
    EXPECT_EQ(checkImportRows(small), (std::vector<int>{1, 2}));
}

TEST_F(ProductImportTest, ImportWritesEveryRowVerbatimWithKeysContinuingTheLargest) {
    GridModel g;
    loadProducts(g);
    // The header row goes first; its number is looked up afterwards, so the next call finds rows
    // "5" and "6" at their shifted indices.
    deleteImportRows(g, {rowNumbered(g, "2")});  // the header line
    deleteImportRows(g, {rowNumbered(g, "5"), rowNumbered(g, "6")});
    ASSERT_TRUE(checkImportRows(g).empty());
    const int before = products();

    // Four rows are written to class 2, with keys 42 to 45 continuing after 41 and FIndex 41 to
    // 44; every text, dates and numbers included, is stored as it stood in the sheet.
    EXPECT_EQ(importProducts(g, 2), 4);
    EXPECT_EQ(products(), before + 4);
    QSqlQuery q = platform::Database::instance().query(
        QStringLiteral("select FModelID,FClassID,FName,FXinghao,FGuige,FUnit,FIndex,FHide from cqproduct "
                       "where FModelID>41 order by FModelID"));
    QList<QStringList> rows;
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < 8; ++i)
            r << q.value(i).toString();
        rows << r;
    }
    EXPECT_EQ(rows, (QList<QStringList>{
                        {"42", "2", "电力电缆", "YJV", "3*95+1*50", "米", "41", "0"},
                        {"43", "2", "控制电缆", "KVV", "4*1.5", "米", "42", "0"},
                        {"44", "2", "O'Brien \"特\"线", "BV'R", "2.5", "卷", "43", "0"},
                        {"45", "2", "数字与日期", "1.5", "2024-03-05", "米", "44", "0"},
                    }));
    // The same grid again: every row is now stored.
    EXPECT_EQ(checkImportRows(g).size(), 4u);
}

// The trigger refuses only the second of three rows, so the first row's insert must be undone
// along with it.
TEST_F(ProductImportTest, AFailureMidImportLeavesTheProductsUnchanged) {
    GridModel g;
    loadRangeIntoGrid(g, {{"", "", "", "", ""}, {"1", "甲", "A", "1", "米"}, {"2", "boom", "B", "2", "米"},
                          {"3", "丙", "C", "3", "米"}});
    auto& db = platform::Database::instance();
    db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON cqproduct WHEN NEW.FName='boom' "
                              "BEGIN SELECT RAISE(ABORT, 'refused by test'); END"));
    const int before = products();
    // The exception leaves importProducts, and afterwards the product count must be back where it
    // was with no transaction left open.
    EXPECT_THROW(importProducts(g, 2), platform::SqlError);
    EXPECT_EQ(products(), before);
    EXPECT_FALSE(db.inTransaction());
}

class ImportDialogTest : public ProductImportTest {
protected:
    void SetUp() override {
        ProductImportTest::SetUp();
        // Replaces the file prompt with one that returns chosen and counts its calls; TearDown
        // puts back an empty asker.
        setImportFileAsker([this](QWidget*) {
            ++asked;
            return chosen;
        });
    }
    void TearDown() override {
        setImportFileAsker({});
        ProductImportTest::TearDown();
    }
    QString chosen;
    int asked = 0;
};

TEST_F(ImportDialogTest, ChooseLoadTidyAndImport) {
    TfrmImport d;
    d.ClassId = QStringLiteral("2");
    d.ClassTitle = QStringLiteral("YJV");
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("导入电缆规格"));
    // Importing stays disabled until a sheet has been loaded into the grid.
    EXPECT_FALSE(d.btnImportToDataBase->isEnabled());

    chosen = fixture("products.xls");
    d.sbselectexcelClick();
    EXPECT_EQ(d.edexcelname->text(), chosen);
    ASSERT_EQ(d.cbsheetname->count(), 2);
    EXPECT_EQ(d.cbsheetname->currentText(), QStringLiteral("产品"));
    d.btnImportToAdvGridClick();
    EXPECT_TRUE(d.btnImportToDataBase->isEnabled());
    EXPECT_EQ(d.grid()->gridRowCount(), 8);
    EXPECT_EQ(d.grid()->caption(4), QStringLiteral("计量单位"));

    // Repeats are marked and nothing is written, without a message.
    const int before = products();
    // The marked repeats stop the write, without a message and without the progress bar staying
    // visible.
    d.btnImportToDataBaseClick();
    EXPECT_EQ(products(), before);
    EXPECT_TRUE(messages().shown.isEmpty());
    EXPECT_TRUE(d.btnImportToDataBase->isEnabled());
    EXPECT_FALSE(d.PB->isVisible());

    // The user deletes the header and the two marked rows (a block each).
    d.advgrid->selectRows(1, 1);
    d.sbdeleterowClick();
    d.advgrid->selectRows(3, 4);
    d.sbdeleterowClick();
    d.btnImportToDataBaseClick();
    EXPECT_EQ(products(), before + 4);
    // The message names the class title and the number of rows written.
    EXPECT_EQ(messages().shown, QStringList{QStringLiteral("info:在型号【YJV】下成功导入了【4】个规格。")});
}

TEST_F(ImportDialogTest, UnreadableWorkbooksAreRefusedAndTheGridStays) {
    TfrmImport d;
    d.show();
    // A readable workbook loaded first, so the later failures can be checked to leave its five
    // rows in place.
    chosen = fixture("clean.xls");
    d.sbselectexcelClick();
    d.btnImportToAdvGridClick();
    const QList<QStringList> loaded = gridTexts(*d.grid());
    ASSERT_EQ(loaded.size(), 5);

    // Damaged workbooks: their sheets cannot be read, and the error box says
    // why in the reader's words. One of them has sheet names that alone
    // could be listed.
    for (const char* name : {"truncated.xls", "charcount.xls"}) {
        SCOPED_TRACE(name);
        messages().shown.clear();
        chosen = fixture(name);
        // Clicks the button, not the slot, so the dialog's own connection runs.
        d.sbselectexcel->click();
        platform::XlsReadError why;
        // The reader's error text for the same file is read here to compare it with the box shown.
        EXPECT_FALSE(platform::ReadXlsSheetNames(chosen, &why));
        EXPECT_EQ(messages().shown, QStringList{QStringLiteral("error:") + why.text});
        EXPECT_TRUE(why.text.contains(QLatin1String(name)));
        EXPECT_EQ(d.cbsheetname->count(), 0);
        EXPECT_EQ(gridTexts(*d.grid()), loaded);
    }

    // A workbook deleted after its sheets were listed.
    messages().shown.clear();
    QTemporaryDir dir;
    chosen = dir.filePath(QStringLiteral("gone.xls"));
    QFile::copy(fixture("clean.xls"), chosen);
    d.sbselectexcelClick();
    ASSERT_EQ(d.cbsheetname->count(), 1);
    // The file goes after its sheets were listed, so only the load itself fails.
    QFile::remove(chosen);
    d.btnImportToAdvGridClick();
    EXPECT_EQ(messages().shown, QStringList{QStringLiteral("info:") + kLoadFailedMessage});
    EXPECT_EQ(gridTexts(*d.grid()), loaded);
    EXPECT_FALSE(d.btnImportToDataBase->isEnabled());
    EXPECT_TRUE(d.btnImportToAdvGrid->isEnabled());

    // A workbook of another kind is not read: the load asks for a file again.
    messages().shown.clear();
    chosen = dir.filePath(QStringLiteral("list.xlsx"));
    d.sbselectexcelClick();
    EXPECT_EQ(d.cbsheetname->count(), 0);
    // The load asks once more and gets an empty choice, which shows the choose-a-workbook message
    // and keeps the earlier file name in the edit.
    chosen.clear();  // the user cancels the second choice
    const int askedBefore = asked;
    d.btnImportToAdvGridClick();
    EXPECT_EQ(messages().shown, QStringList{QStringLiteral("info:") + kChooseWorkbookMessage});
    EXPECT_EQ(asked, askedBefore + 1);
    EXPECT_EQ(d.edexcelname->text(), dir.filePath(QStringLiteral("list.xlsx")));
}

// The sheet is listed, but loading it shows one info box naming the sheet and leaves importing
// disabled.
TEST_F(ImportDialogTest, ASheetOverTheBoundIsRefusedAsTooLarge) {
    TfrmImport d;
    d.show();
    chosen = fixture("toolarge.xls");
    d.sbselectexcel->click();
    ASSERT_EQ(d.cbsheetname->count(), 1);
    d.btnImportToAdvGrid->click();
    ASSERT_EQ(messages().shown.size(), 1);
    EXPECT_TRUE(messages().shown.first().startsWith(QStringLiteral("info:工作表“大表”过大")))
        << messages().shown.first().toStdString();
    EXPECT_FALSE(d.btnImportToDataBase->isEnabled());
    EXPECT_TRUE(d.btnImportToAdvGrid->isEnabled());
}

// A read that takes a while shows a window whose 取消 stops it; the dialog's
// events go on meanwhile.
TEST_F(ImportDialogTest, ALongReadCanBeStopped) {
    TfrmImport d;
    d.show();
    chosen = fixture("clean.xls");
    d.sbselectexcel->click();
    ASSERT_EQ(d.cbsheetname->count(), 1);

    // Every read waits 60000 ms before starting, so it only ends when stopped; the timer looks
    // every 50 ms for the progress window named xlsReading.
    platform::setXlsReadStartDelayForTesting(60000);
    bool seen = false;
    bool loading = true;
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        auto* reading = d.findChild<QProgressDialog*>(QStringLiteral("xlsReading"));
        if (!reading || !reading->isVisible())
            return;
        seen = true;
        EXPECT_EQ(reading->windowTitle(), QStringLiteral("提示"));
        // While a sheet loads the load button is disabled; while sheets are listed it stays
        // enabled.
        EXPECT_NE(d.btnImportToAdvGrid->isEnabled(), loading);
        const auto buttons = reading->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons.first()->text(), QStringLiteral("取消"));
        // The window's only button cancels the read.
        buttons.first()->click();
    });
    stopper.start(50);
    d.btnImportToAdvGrid->click();  // returns once stopped
    stopper.stop();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(messages().shown.isEmpty());  // the user stopped it: nothing to say
    // A stopped load leaves the grid with its two rows and importing disabled.
    EXPECT_EQ(d.grid()->gridRowCount(), 2);
    EXPECT_FALSE(d.btnImportToDataBase->isEnabled());
    EXPECT_TRUE(d.btnImportToAdvGrid->isEnabled());

    // Stopping the listing leaves the sheet list empty.
    seen = false;
    loading = false;
    stopper.start(50);
    d.sbselectexcel->click();
    stopper.stop();
    // The delay is set back to 0 so later reads start at once.
    platform::setXlsReadStartDelayForTesting(0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(d.cbsheetname->count(), 0);
    EXPECT_TRUE(messages().shown.isEmpty());
}
