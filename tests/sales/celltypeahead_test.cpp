// Typing into a list cell of the quote and bill grids: the items that start
// with the typed text drop down in a list while the text completes in place;
// Enter or Tab stores it, Esc closes the list and then the editor, and a
// click on a match takes it.
#include "sales/salebill.h"
#include "sales/salequote.h"

#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/packedlist.h"
#include "support/dropdowncheck.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace sales;

namespace {

using testsupport::keyTarget;
using testsupport::listOf;
using testsupport::typeKeys;

platform::Database& db() {
    return platform::Database::instance();
}

// Items starting with "Qx" in every list a line cell offers, beside the
// delivered ones that do not.
void addTypedItems(const QString& documentTable) {
    db().execute(QStringLiteral("INSERT INTO cqproduct(FModelID,FClassID,FName,FXinghao,FGuige,FHide) "
                                "VALUES(9001,1,'Qx名甲','QX-M','Qx规1',0),(9002,1,'Qx名乙','QX-M','Qx规2',0),"
                                "(9003,1,'Qx名乙','QX-N','Qx规3',0),(9004,1,'电缆','QX-M','2*2.5',0)"));
    for (const char* table : {"cqColor", "cqPack", "cqunit"})
        db().execute(QStringLiteral("INSERT INTO %1(FItemID,FName) VALUES(900,'Qx一'),(901,'Qx二')")
                         .arg(QLatin1String(table)));
    db().execute(QStringLiteral("INSERT INTO %1(FInterID,FEntryID,fcs,Fname,fxinghao,fguige,fcompany) "
                                "VALUES(9001,1,'甲','电缆','QX-M','1*1','Qx厂一'),"
                                "(9001,2,'甲','电缆','QX-M','1*1','Qx厂二'),"
                                "(9001,3,'甲','电缆','QX-M','1*1','甲厂')")
                     .arg(documentTable));
}

// The window as the user has it: shown, active, its first line's model set
// so that the specification cell offers a list.
template <typename Window>
std::unique_ptr<Window> openWindow() {
    auto w = std::make_unique<Window>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->gridModel->setCell(w->kind().columns.model, 1, QStringLiteral("QX-M"));
    return w;
}

void pressKey(Qt::Key key) {
    QWidget* to = keyTarget();
    ASSERT_NE(to, nullptr);
    QTest::keyClick(to, key);
}

// Goes to the cell and types there, as the user opens an editor by typing.
template <typename Window>
QComboBox* typeIntoCell(Window& w, int col, const QString& text) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w.advgrid->table()->setFocus();
    w.advgrid->setCurrentCell(col, 1);
    typeKeys(text);
    return w.advgrid->table()->viewport()->template findChild<QComboBox*>();
}

QStringList shownItems(const QAbstractItemView* list) {
    QStringList items;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        items << list->model()->index(r, 0).data().toString();
    return items;
}

QStringList itemsStartingWith(const QComboBox* combo, const QString& typed) {
    QStringList items;
    for (const QString& item : platform::longListTexts(combo))
        if (item.startsWith(typed, Qt::CaseInsensitive))
            items << item;
    return items;
}

template <typename Window>
void expectEveryListCellDropsDown(const QString& documentTable) {
    SCOPED_TRACE(documentTable.toStdString());
    testsupport::ScopedDeliveredDatabase database;
    addTypedItems(documentTable);
    auto w = openWindow<Window>();
    const LineColumns& c = w->kind().columns;
    const struct {
        const char* what;
        int col;
        const char* source;  // BillColumnSource
    } cells[] = {
        {"name", c.name, "1"},    {"model", c.model, "1"}, {"specification", c.specification, "1"},
        {"colour", c.color, "1"}, {"packing", c.pack, "1"}, {"unit", c.unit, "1"},
        {"company", c.company, "1"},
    };
    const QString source = SysParas.BillColumnSource;
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.what);
        SysParas.BillColumnSource = QString::fromLatin1(cell.source);
        QComboBox* combo = typeIntoCell(*w, cell.col, QStringLiteral("qx"));
        ASSERT_NE(combo, nullptr);
        const QStringList matches = itemsStartingWith(combo, QStringLiteral("qx"));
        ASSERT_GE(matches.size(), 2);
        ASSERT_LT(matches.size(), combo->count());  // the list has others too

        QAbstractItemView* list = listOf(combo);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 500));
        EXPECT_EQ(shownItems(list), matches);
        EXPECT_GE(list->width(), list->fontMetrics().horizontalAdvance(matches.first()));
        // The first match completes the text; the completed part is selected,
        // so that the next key replaces it, and the cursor stays after the
        // typed part.
        EXPECT_EQ(combo->lineEdit()->text(), matches.first());
        EXPECT_EQ(combo->lineEdit()->selectedText(), matches.first().mid(2));
        EXPECT_EQ(combo->lineEdit()->cursorPosition(), 2);

        // A further key narrows the list.
        const QString longer = matches.last().left(3);
        typeKeys(longer.right(1));
        const QStringList fewer = itemsStartingWith(combo, longer);
        EXPECT_EQ(shownItems(list), fewer);
        EXPECT_EQ(combo->lineEdit()->text(), fewer.first());

        pressKey(Qt::Key_Escape);
        EXPECT_FALSE(list->isVisible());
        pressKey(Qt::Key_Escape);
    }
    SysParas.BillColumnSource = source;
}

TEST(CellTypeAhead, EveryListCellOfTheQuoteDropsDownItsMatchesAndCompletes) {
    expectEveryListCellDropsDown<TfrmSaleQuote>(QStringLiteral("cqsalequote"));
}

TEST(CellTypeAhead, EveryListCellOfTheBillDropsDownItsMatchesAndCompletes) {
    expectEveryListCellDropsDown<TfrmSaleBill>(QStringLiteral("cqsalebill"));
}

// How the typed text ends up in the cell.
template <typename Window>
void expectKeysAndClicksEndTheTyping(const QString& documentTable) {
    SCOPED_TRACE(documentTable.toStdString());
    testsupport::ScopedDeliveredDatabase database;
    addTypedItems(documentTable);
    const QString source = SysParas.BillColumnSource;
    SysParas.BillColumnSource = QStringLiteral("1");
    auto w = openWindow<Window>();
    const int col = w->kind().columns.unit;
    platform::GridModel& grid = *w->gridModel;
    auto editorGone = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !w->advgrid->table()->viewport()->template findChild<QComboBox*>();
    };

    // Enter and Tab store the completed text at once, list and editor closed.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(int(key));
        grid.setCell(col, 1, QString());
        QComboBox* combo = typeIntoCell(*w, col, QStringLiteral("qx"));
        ASSERT_NE(combo, nullptr);
        QAbstractItemView* list = listOf(combo);
        ASSERT_TRUE(list && list->isVisible());
        pressKey(key);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(grid.cell(col, 1), QStringLiteral("Qx一"));
        EXPECT_TRUE(editorGone());
    }

    // Esc closes the list and leaves the editor with the text; a second Esc
    // closes the editor and the cell keeps what it had.
    grid.setCell(col, 1, QStringLiteral("米"));
    QComboBox* combo = typeIntoCell(*w, col, QStringLiteral("qx"));
    ASSERT_NE(combo, nullptr);
    QAbstractItemView* list = listOf(combo);
    ASSERT_TRUE(list && list->isVisible());
    pressKey(Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(editorGone());
    EXPECT_EQ(combo->currentText(), QStringLiteral("Qx一"));
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(editorGone());
    EXPECT_EQ(grid.cell(col, 1), QStringLiteral("米"));

    // A click on a match takes it into the editor; Enter then stores it.
    combo = typeIntoCell(*w, col, QStringLiteral("qx"));
    ASSERT_NE(combo, nullptr);
    list = listOf(combo);
    ASSERT_TRUE(list && list->isVisible());
    const QModelIndex second = list->model()->index(1, 0);
    ASSERT_EQ(second.data().toString(), QStringLiteral("Qx二"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(combo->currentText(), QStringLiteral("Qx二"));
    EXPECT_FALSE(editorGone());
    pressKey(Qt::Key_Return);
    EXPECT_EQ(grid.cell(col, 1), QStringLiteral("Qx二"));
    EXPECT_TRUE(editorGone());
    SysParas.BillColumnSource = source;
}

TEST(CellTypeAhead, TheQuoteCellTakesTheTextByEnterTabOrClickAndEscClosesTheListFirst) {
    expectKeysAndClicksEndTheTyping<TfrmSaleQuote>(QStringLiteral("cqsalequote"));
}

TEST(CellTypeAhead, TheBillCellTakesTheTextByEnterTabOrClickAndEscClosesTheListFirst) {
    expectKeysAndClicksEndTheTyping<TfrmSaleBill>(QStringLiteral("cqsalebill"));
}

}  // namespace
