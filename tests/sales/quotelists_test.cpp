// The header hints of the quote grid, read in one pass over the grid settings;
// the line cells' lists, read each time a cell's editor opens.
#include "sales/quotelists.h"
#include "sales/quoteline.h"
#include "sales/salebill.h"
#include "sales/salequote.h"

#include "core/sysparas.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/packedlist.h"

#include "core/datafunctions.h"
#include "platform/database.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QTableView>

using namespace sales;

namespace {

// The hint a lookup of the one column would give: its first stored row.
QString hintOf(int col) {
    // The query orders the quote grid's rows for one findex by rowid, so the scalar is the
    // earliest stored row. Each QuoteHeaderHints entry is compared with it, so a later duplicate
    // row for the same index must not win.
    return core::VariantText(platform::Database::instance().scalar(
        QStringLiteral("SELECT FHint FROM picxGridsetting WHERE ftablename='cqsalequote' "
                       "AND findex=? ORDER BY rowid"),
        {col}));
}

}  // namespace

// Column 3 gets a known hint, then four rows carrying the marker hint are added: a second row for
// index 3, one at -1, one at exactly QuoteColumnCount and one far past it. None of them may
// surface: the duplicate comes after the stored row for index 3, and the rest fall outside 0 to
// QuoteColumnCount-1.
TEST(QuoteLists, HeaderHintsFollowTheStoredIndexAndTheFirstRowOfAnIndex) {
    testsupport::ScopedDeliveredDatabase database;
    platform::Database& db = platform::Database::instance();
    // The update runs before the extra inserts, so the lowest-rowid row for index 3 is the one
    // holding the expected hint.
    db.execute(QStringLiteral("UPDATE picxGridsetting SET FHint=? "
                              "WHERE ftablename='cqsalequote' AND findex=3"),
               {QStringLiteral("型号提示")});
    // A second row for an index and rows outside the grid change nothing.
    for (int index : {3, -1, int(QuoteColumnCount), 999})
        db.execute(QStringLiteral("INSERT INTO picxGridsetting(ftablename,ffieldname,fshowname,"
                                  "fwidth,findex,FHint) VALUES('cqsalequote','x','x',10,?,'多余')"),
                   {index});

    // One call yields all hints. Its size must still equal the column count although out-of-range
    // rows exist, so those rows neither lengthen nor shift the list.
    const QStringList hints = QuoteHeaderHints();
    ASSERT_EQ(hints.size(), QuoteColumnCount);
    EXPECT_EQ(hints[3], QStringLiteral("型号提示"));
    // Every column is checked against its first stored row, not only column 3, which also covers
    // columns whose stored hint is empty.
    for (int col = 0; col < QuoteColumnCount; ++col)
        EXPECT_EQ(hints[col], hintOf(col)) << col;
    EXPECT_FALSE(hints.contains(QStringLiteral("多余")));
}

// A line cell's list is read as its editor opens, each time: what was added
// after the window opened (here a row written as another seat would) is
// offered at the next open, in the quote and in the bill window.
namespace {

// One cell kind under test. The what text labels the trace. An add statement may contain %1, which
// expectAddedItemOffered fills with the line table of the window being checked.
struct CellListCase {
    const char* what;
    int col;        // of both grids
    const char* source;  // BillColumnSource
    const char* add;     // the statement that adds "新X" to the list
};

// Opens the editor of row 1 at the given column and returns the combo box's items. When no combo
// appears it returns a one-item marker list, which callers compare against.
template <typename Window>
QStringList openedList(Window& w, int col) {
    // setCurrentCell takes the column first and then the row, matching the order of indexOf(col,
    // 1) on the model.
    w.advgrid->setCurrentCell(col, 1);
    w.advgrid->table()->edit(w.gridModel->indexOf(col, 1));
    // The editor is searched for among the viewport's children, where the view places it while
    // editing. The template keyword is needed because Window is a dependent type.
    auto* combo = w.advgrid->table()->viewport()->template findChild<QComboBox*>();
    if (!combo)
        return {QStringLiteral("(no list)")};
    const QStringList items = platform::longListTexts(combo);
    // Committing ends the edit, so the next call opens a new editor, and that is what makes the
    // list be read again.
    w.advgrid->commitEdit();
    // Deferred deletes are delivered now so the closed editor is destroyed. Otherwise findChild in
    // a later call could return the old combo with the old items.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return items;
}

// Runs one case against one window type. It seeds a product and a document line for model ZZ-A,
// opens the window under the case's source and reads the list. It then writes the new item
// straight into the database and reads again; the second read must hold exactly one item more.
template <typename Window>
void expectAddedItemOffered(const CellListCase& c, const QString& table) {
    SCOPED_TRACE(std::string(c.what) + " in " + table.toStdString());
    testsupport::ScopedDeliveredDatabase database;
    platform::Database& db = platform::Database::instance();
    // The product and the line share model ZZ-A and specification 1*1, so the row set to ZZ-A
    // below has matching product and document data before anything is added.
    db.execute(QStringLiteral("INSERT INTO cqproduct(FModelID,FClassID,FName,FXinghao,FGuige,FHide) "
                              "VALUES(9001,1,'电缆','ZZ-A','1*1',0)"));
    // table is cqsalequote or cqsalebill, so the seeded line goes into the table of the window
    // under test.
    db.execute(QStringLiteral("INSERT INTO %1(FInterID,FEntryID,fcs,Fname,fxinghao,fguige,fcompany) "
                              "VALUES(9001,1,'甲','电缆','ZZ-A','1*1','厂一')").arg(table));
    // The source is set before the window is built. The calling test saves and restores the global
    // value, not this helper.
    SysParas.BillColumnSource = QString::fromLatin1(c.source);
    Window w;
    // With WA_DeleteOnClose set, a close would delete an object that lives on the stack. Turning
    // it off keeps w's lifetime to this scope.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    // The model cell of row 1 is located through the window's own column layout, because the quote
    // and bill grids have separate LineColumns.
    w.gridModel->setCell(w.kind().columns.model, 1, QStringLiteral("ZZ-A"));
    const int col = c.col;
    const QStringList before = openedList(w, col);
    // A missing combo would make both reads the same marker list and hide the real check, so the
    // test stops here.
    ASSERT_NE(before, QStringList{QStringLiteral("(no list)")});
    EXPECT_FALSE(before.contains(QStringLiteral("新X")));
    QString add = QString::fromUtf8(c.add);
    // Only the document-line statements carry %1; product and lookup-table statements run as they
    // stand.
    if (add.contains(QLatin1String("%1")))
        add = add.arg(table);
    db.execute(add);
    const QStringList after = openedList(w, col);
    EXPECT_TRUE(after.contains(QStringLiteral("新X"))) << after.join(u'|').toStdString();
    // Requiring exactly one more item, not just its presence, shows the re-read rebuilds the list
    // instead of adding to the one shown before.
    EXPECT_EQ(after.size(), before.size() + 1);
}

}  // namespace

TEST(QuoteLists, ACellListOffersWhatWasAddedAfterTheWindowOpened) {
    // %2 receives the name, model, specification and hidden flag. The three product statements put
    // 新X into the name, the model or the specification respectively.
    const char* const product = "INSERT INTO cqproduct(FModelID,FClassID,FName,FXinghao,FGuige,FHide) VALUES(9002,1,%2)";
    const QString productSql = QString::fromUtf8(product);
    const std::string name = productSql.arg(QStringLiteral("'新X','ZZ-B','2*2',0")).toStdString();
    const std::string model = productSql.arg(QStringLiteral("'电缆','新X','2*2',0")).toStdString();
    const std::string spec = productSql.arg(QStringLiteral("'电缆','ZZ-A','新X',0")).toStdString();
    const char* const line = "INSERT INTO %1(FInterID,FEntryID,fcs,Fname,fxinghao,fguige,fcompany) VALUES(9002,1,'甲',";
    const std::string lineName = std::string(line) + "'新X','ZZ-B','2*2','')";
    const std::string lineSpec = std::string(line) + "'电缆','ZZ-A','新X','')";
    const std::string company = std::string(line) + "'电缆','ZZ-A','1*1','新X')";
    // Column numbers come from each kind's own layout, so each window is driven at its own column
    // for the field.
    const LineColumns& q = quoteKind().columns;
    const LineColumns& b = billKind().columns;
    // Each entry pairs the quote and bill variant of one case with the same statement, since %1 is
    // filled per window. Source "2" is used only by the two cases for text on documents, whose new
    // item comes from a line row instead of cqproduct.
    const struct {
        CellListCase quote, bill;
    } cases[] = {
        {{"colour", q.color, "1", "INSERT INTO cqColor(FItemID,FName) VALUES(900,'新X')"},
         {"colour", b.color, "1", "INSERT INTO cqColor(FItemID,FName) VALUES(900,'新X')"}},
        {{"packing", q.pack, "1", "INSERT INTO cqPack(FItemID,FName) VALUES(900,'新X')"},
         {"packing", b.pack, "1", "INSERT INTO cqPack(FItemID,FName) VALUES(900,'新X')"}},
        {{"unit", q.unit, "1", "INSERT INTO cqunit(FItemID,FName) VALUES(900,'新X')"},
         {"unit", b.unit, "1", "INSERT INTO cqunit(FItemID,FName) VALUES(900,'新X')"}},
        {{"product name", q.name, "1", name.c_str()}, {"product name", b.name, "1", name.c_str()}},
        {{"product model", q.model, "1", model.c_str()}, {"product model", b.model, "1", model.c_str()}},
        {{"product specification", q.specification, "1", spec.c_str()},
         {"product specification", b.specification, "1", spec.c_str()}},
        {{"name on documents", q.name, "2", lineName.c_str()}, {"name on documents", b.name, "2", lineName.c_str()}},
        {{"specification on documents", q.specification, "2", lineSpec.c_str()},
         {"specification on documents", b.specification, "2", lineSpec.c_str()}},
        {{"company", q.company, "1", company.c_str()}, {"company", b.company, "1", company.c_str()}},
    };
    // BillColumnSource is global and every case overwrites it, so it is restored after the loop. A
    // failing ASSERT inside the helper only returns from that helper, so the restore still runs.
    const QString source = SysParas.BillColumnSource;
    for (const auto& c : cases) {
        // Both windows are checked for every case, each against a fresh database opened inside the
        // helper.
        expectAddedItemOffered<TfrmSaleQuote>(c.quote, QStringLiteral("cqsalequote"));
        expectAddedItemOffered<TfrmSaleBill>(c.bill, QStringLiteral("cqsalebill"));
    }
    SysParas.BillColumnSource = source;
}
