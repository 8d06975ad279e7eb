// Raw materials: the dialog's rules, the in-grid price change with its log
// row, the delete guards, the price window and the log window.
#include "masterdatafixture.h"

#include "core/salesroutines.h"
#include "core/sysparas.h"
#include "core/windowregistry.h"
#include "masterdata/changepricewindow.h"
#include "masterdata/materialdialog.h"
#include "masterdata/materialrules.h"
#include "masterdata/materialwindow.h"
#include "masterdata/windows.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "support/keysuffixes.h"

#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace masterdata;
using masterdatatest::MasterdataTest;
using masterdatatest::messages;

namespace {

// The process-wide database, the same one the fixture's SetUp emptied.
platform::Database& db() {
    return platform::Database::instance();
}

// Each row holds, per the checks below, the log key, the time, the material name, the old price,
// the new price as typed (index 4) and the user (index 5).
QList<QStringList> logRows() {
    return changeLogRows();
}

}  // namespace

// Two material classes (keys 1 and 2) and three materials: 10 and 11 in class 1, 20 in class 2.
// The log, consumption and relation tables are emptied so log counts start at zero and the delete
// guards see only the usages a test inserts.
class MaterialTest : public MasterdataTest {
protected:
    void SetUp() override {
        MasterdataTest::SetUp();
        addClassRow(QStringLiteral("cqmaterial"), 1, 0, QStringLiteral("导体"));
        addClassRow(QStringLiteral("cqmaterial"), 2, 0, QStringLiteral("绝缘"));
        addMaterial(10, 1, QStringLiteral("铜"), 60.5);
        addMaterial(11, 1, QStringLiteral("铝"), 18);
        addMaterial(20, 2, QStringLiteral("PVC"), 9);
        db().execute(QStringLiteral("delete from cqchangeprice"));
        db().execute(QStringLiteral("delete from cqconsume"));
        db().execute(QStringLiteral("delete from cqrelate"));
    }
    // The unit is fixed, FIndex is the id, and a hide of 1 stores the material hidden.
    void addMaterial(int id, int parent, const QString& name, double price, int hide = 0) {
        db().execute(QStringLiteral("insert into cqmaterial(FItemID,FParentID,FName,FPrice,FUnit,FHide,FIndex) "
                                    "values(?,?,?,?,'公斤',?,?)"),
                     {id, parent, name, price, hide, id});
    }
    // Reads the stored price back as a double, so a price of 0 and a missing row both read as 0.
    double price(int id) { return db().scalar(QStringLiteral("select FPrice from cqmaterial where FItemID=?"), {id}).toDouble(); }
    // A fixed time handed to changeMaterialPrice so the log rows' time column can be compared
    // exactly.
    const QDateTime when{QDate(2026, 3, 5), QTime(9, 8, 7)};
};

// The cases run in order against material 10, each seeing the price the last one left: "60.50" is
// Unchanged because it equals the stored 60.5, then "0" changes 60.5 to 0 and "62.25" changes 0 to
// 62.25.
TEST_F(MaterialTest, PriceChangeWritesThePriceAndOneLogRowOrNothing) {
    const struct {
        const char* typed;
        PriceChangeResult result;
        double stored;
    } cases[] = {
        {"", PriceChangeResult::Refused, 60.5},
        {"  ", PriceChangeResult::Refused, 60.5},
        {"-1", PriceChangeResult::Refused, 60.5},
        {"abc", PriceChangeResult::NotANumber, 60.5},
        {"1,5", PriceChangeResult::NotANumber, 60.5},
        {"60.50", PriceChangeResult::Unchanged, 60.5},
        {"0", PriceChangeResult::Changed, 0},  // 0 is a price
        {"62.25", PriceChangeResult::Changed, 62.25},
    };
    int logged = 0;
    for (const auto& c : cases) {
        const PriceChange change = changeMaterialPrice(10, QLatin1String(c.typed), QStringLiteral("管理员"), when);
        EXPECT_EQ(change.result, c.result) << c.typed;
        EXPECT_DOUBLE_EQ(price(10), c.stored) << c.typed;
        // Only a Changed result adds a log row, so the log must grow by exactly one at each of
        // those two cases and stay put otherwise.
        logged += c.result == PriceChangeResult::Changed;
        EXPECT_EQ(logRows().size(), logged) << c.typed;
    }
    // Newest first; the old price as stored, the new one as typed.
    EXPECT_EQ(logRows(), (QList<QStringList>{{"2", "2026-03-05 09:08:07", "铜", "0", "62.25", "管理员"},
                                             {"1", "2026-03-05 09:08:07", "铜", "60.5", "0", "管理员"}}));
    // Key 99 has no row and key 1 is a class row, so neither counts as a material.
    EXPECT_EQ(changeMaterialPrice(99, QStringLiteral("1"), QString()).result, PriceChangeResult::NoMaterial);
    EXPECT_EQ(changeMaterialPrice(1, QStringLiteral("1"), QString()).result, PriceChangeResult::NoMaterial);
}

TEST_F(MaterialTest, APriceWhoseLogRowFailsIsNotChanged) {
    // The trigger aborts every insert into the log, so the price update made alongside it must be
    // undone.
    db().execute(QStringLiteral("CREATE TRIGGER nolog BEFORE INSERT ON cqchangeprice "
                                "BEGIN SELECT RAISE(ABORT, 'log refused'); END"));
    EXPECT_THROW(changeMaterialPrice(10, QStringLiteral("70"), QString(), when), platform::SqlError);
    EXPECT_DOUBLE_EQ(price(10), 60.5);
    // No transaction may stay open after the throw.
    EXPECT_FALSE(db().inTransaction());
}

// Product 5 consumes 100 of material 10: at 60.5 the cost reads "6.05", and after the change to
// 70.5 it reads "7.05" with no other step in between.
TEST_F(MaterialTest, StructureCostSeesAPriceChangeAtOnce) {
    addProductClass(1, 0, QStringLiteral("电力电缆"));
    addProduct(5, 1, QStringLiteral("VV"), QStringLiteral("1*10"));
    db().execute(QStringLiteral("insert into cqconsume(FModelID,FEntryID,FMaterialID,FConsume) values(5,1,10,100)"));
    const QString before = core::GetProductMaterialCost(QStringLiteral("VV"), QStringLiteral("1*10"));
    ASSERT_EQ(changeMaterialPrice(10, QStringLiteral("70.5"), QString()).result, PriceChangeResult::Changed);
    EXPECT_EQ(before, QStringLiteral("6.05"));
    EXPECT_EQ(core::GetProductMaterialCost(QStringLiteral("VV"), QStringLiteral("1*10")), QStringLiteral("7.05"));
}

TEST_F(MaterialTest, MaterialsThatProductsUseCannotBeDeleted) {
    db().execute(QStringLiteral("insert into cqrelate(FMaterialID,FClassID) values(10,1)"));
    db().execute(QStringLiteral("insert into cqconsume(FModelID,FEntryID,FMaterialID,FConsume) values(5,1,11,100)"));
    EXPECT_FALSE(deleteMaterialIfUnused(10));  // named in the relation table
    EXPECT_FALSE(deleteMaterialIfUnused(11));  // consumed by a product
    EXPECT_TRUE(deleteMaterialIfUnused(20));
    // Only material 20 went, so two of the three keys remain.
    EXPECT_EQ(count(QStringLiteral("select count(*) from cqmaterial where FItemID in (10,11,20)")), 2);
    // A class row is not a material.
    EXPECT_TRUE(deleteMaterialIfUnused(2));
    // Class row 2 is still there even though the call returned true.
    EXPECT_EQ(count(QStringLiteral("select count(*) from cqmaterial where FItemID=2")), 1);
}

// A hidden material still makes its class non-empty; the class can go only once that row is
// deleted.
TEST_F(MaterialTest, ClassWithOnlyHiddenMaterialsCannotBeDeleted) {
    addClassRow(QStringLiteral("cqmaterial"), 3, 0, QStringLiteral("护套"));
    addMaterial(30, 3, QStringLiteral("隐藏料"), 1, 1);
    EXPECT_FALSE(deleteClassIfEmpty(materialListKind(), 3));
    db().execute(QStringLiteral("delete from cqmaterial where FItemID=30"));
    EXPECT_TRUE(deleteClassIfEmpty(materialListKind(), 3));
}

// Each case breaks one rule and names the field refused; "铜" already exists in class 1, so saving
// it into class 2 shows that names are checked across all classes.
TEST_F(MaterialTest, DialogRulesAndUniquenessOverEveryMaterial) {
    MaterialSave add;
    add.classId = 2;
    add.fields = {QStringLiteral(" O'Brien \"料\" "), QStringLiteral("12.5"), QStringLiteral("公斤"),
                  QStringLiteral("Copper"), QStringLiteral("8.9"), QStringLiteral("全称"), QStringLiteral("第一行\n第二行")};
    const struct {
        const char* what;
        MaterialFields fields;
        int classId;
        std::optional<MaterialField> refused;
    } cases[] = {
        {"empty name", {"  ", "1", "公斤"}, 2, MaterialField::Name},
        {"empty price", {"新料", "", "公斤"}, 2, MaterialField::Price},
        {"price not a number", {"新料", "1元", "公斤"}, 2, MaterialField::Price},
        {"empty unit", {"新料", "1", " "}, 2, MaterialField::Unit},
        {"no class", {"新料", "1", "公斤"}, -1, MaterialField::Class},
        {"name of a material in another class", {"铜", "1", "公斤"}, 2, MaterialField::Name},
    };
    for (const auto& c : cases) {
        MaterialSave r;
        r.classId = c.classId;
        r.fields = c.fields;
        const auto refusal = saveMaterial(r);
        ASSERT_TRUE(refusal.has_value()) << c.what;
        EXPECT_EQ(refusal->field, *c.refused) << c.what;
    }
    int id = 0;
    EXPECT_FALSE(saveMaterial(add, &id));
    // The largest key in the table, class rows included, is 20, so the new material gets 21.
    EXPECT_EQ(id, 21);  // class rows and materials share the keys
    const auto stored = loadMaterial(id);
    ASSERT_TRUE(stored);
    // The blanks around the name are trimmed; the quotes inside it stay.
    EXPECT_EQ(stored->name, QStringLiteral("O'Brien \"料\""));
    EXPECT_EQ(stored->price, QStringLiteral("12.5"));
    EXPECT_EQ(stored->memo, QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(count(QStringLiteral("select FIndex from cqmaterial where FItemID=?"), {id}), 21);
    EXPECT_EQ(logRows().size(), 0);  // the dialog does not log

    // A case variant is accepted; an exact duplicate is refused even when a
    // case variant is stored before it.
    MaterialSave variant;
    variant.classId = 1;
    variant.fields = {QStringLiteral("pvc"), QStringLiteral("1"), QStringLiteral("公斤")};
    // saveMaterial returns no refusal on success, so EXPECT_FALSE means "pvc" was stored beside
    // the existing "PVC" and EXPECT_TRUE means the exact "PVC" was refused.
    EXPECT_FALSE(saveMaterial(variant));
    variant.fields.name = QStringLiteral("PVC");
    EXPECT_TRUE(saveMaterial(variant));

    // Editing keeps its own name and may move the material to another class.
    MaterialSave edit;
    // Editing material 10 under its own name is not refused as a duplicate of itself.
    edit.addMode = false;
    edit.recordId = 10;
    edit.classId = 2;
    edit.fields = {QStringLiteral("铜"), QStringLiteral("61"), QStringLiteral("吨")};
    EXPECT_FALSE(saveMaterial(edit));
    EXPECT_EQ(materialClass(10), 2);
    EXPECT_DOUBLE_EQ(price(10), 61);
}

// The texts typed with something after them are stored and checked as keys:
// blanks and tabs go from the ends, the full-width blank and the no-break
// space stay; the price log names the material as stored.
TEST_F(MaterialTest, TypedSuffixIsTrimmedAlikeForTheStoreTheNameCheckAndTheLog) {
    // For each suffix, kept says whether it survives trimming, and key builds the text expected in
    // the store.
    for (const testsupport::KeySuffix& c : testsupport::kKeySuffixes) {
        SCOPED_TRACE(c.label);
        auto key = [&](const QString& text) { return c.kept ? text + c.suffix : text; };
        const QString name = QStringLiteral("料 ") + QLatin1String(c.label);
        MaterialSave add;
        add.classId = 1;
        // The price carries the suffix too, yet it must still be stored as 2; the fifth field has
        // none.
        add.fields = {name + c.suffix,          QStringLiteral("2") + c.suffix, QStringLiteral("公斤") + c.suffix,
                      QStringLiteral("Cu") + c.suffix, QStringLiteral("8.9"),      QStringLiteral("全称") + c.suffix,
                      QStringLiteral("备注") + c.suffix};
        int id = 0;
        ASSERT_FALSE(saveMaterial(add, &id));
        const auto stored = loadMaterial(id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(QStringList({stored->name, stored->unit, stored->engName, stored->allName, stored->memo}),
                  QStringList({key(name), key(QStringLiteral("公斤")), key(QStringLiteral("Cu")),
                               key(QStringLiteral("全称")), key(QStringLiteral("备注"))}));
        EXPECT_DOUBLE_EQ(price(id), 2);

        MaterialSave again = add;
        const auto refusal = saveMaterial(again);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->field, MaterialField::Name);
        // Without the suffix, the name is refused only when the suffix was trimmed away, because
        // only then does it equal the stored name.
        MaterialSave bare = add;
        bare.fields.name = name;
        EXPECT_EQ(saveMaterial(bare).has_value(), !c.kept);

        // The log row names the material by its stored name, suffix kept or trimmed alike.
        ASSERT_EQ(changeMaterialPrice(id, QStringLiteral("3"), QString(), when).result, PriceChangeResult::Changed);
        EXPECT_EQ(db().scalar(QStringLiteral("select fmatname from cqchangeprice where finterid="
                                             "(select max(finterid) from cqchangeprice)"))
                      .toString(),
                  key(name));
    }
}

// The user name shows up in the log rows, and the price format is set so the test can show that
// accepted prices are not reformatted; SysParas is reset at the end because it is global.
TEST_F(MaterialTest, PriceWindowListsAClassAndTakesTypedPrices) {
    SysParas.UserName = QStringLiteral("张三");
    SysParas.PriceFormat = QStringLiteral("0.000");
    TfrmMaterial w;
    w.show();
    ASSERT_EQ(w.tvmaterial->topLevelItemCount(), 2);
    platform::GridModel& g = *w.grid();

    // It opens with no class chosen and lists nothing; adding a material
    // needs a class, so the button opens no dialog yet.
    EXPECT_TRUE(w.tvmaterial->selectedItems().isEmpty());
    // Row 0 holds the captions and row 1 is the first data row.
    EXPECT_EQ(g.cell(MaterialKeyColumn, 1), QString());
    EXPECT_FALSE(g.cell(MaterialNameColumn, 0).isEmpty());  // its captions show
    bool dialogOpened = false;
    // A zero timer runs inside the dialog's own event loop if the click opened a modal one,
    // closing it so the test goes on and recording that it opened.
    QTimer::singleShot(0, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialogOpened = true;
            dialog->close();
        }
    });
    w.sbAddMaterial->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialogOpened);

    // Choosing a class lists its materials.
    w.tvmaterial->topLevelItem(0)->setSelected(true);
    ASSERT_EQ(w.tvmaterial->selectedItems().size(), 1);
    EXPECT_EQ(w.tvmaterial->selectedItems().first()->text(0), QStringLiteral("导体"));
    EXPECT_EQ(g.cell(MaterialKeyColumn, 1), QStringLiteral("10"));
    EXPECT_EQ(g.cell(MaterialNameColumn, 1), QStringLiteral("铜"));
    EXPECT_EQ(g.editorFor(MaterialPriceColumn, 1).kind, platform::GridEditorKind::Float);
    EXPECT_EQ(g.editorFor(MaterialNameColumn, 1).kind, platform::GridEditorKind::None);
    // The name column is drawn in the read-only colour, while the price cell keeps no colour of
    // its own.
    EXPECT_EQ(g.cellColor(MaterialNameColumn, 1), platform::colorFromTColor(kReadOnlyCellTColor));
    EXPECT_FALSE(g.cellColor(MaterialPriceColumn, 1).isValid());
    EXPECT_EQ(g.headerHint(MaterialPriceColumn), kPriceHint);

    // An accepted price stays as typed, whatever the price pattern: the
    // grid shows stored prices unformatted and the log keeps the typed text.
    QString text = QStringLiteral("65.50");
    bool valid = false;
    w.advgridCellValidate(MaterialPriceColumn, 1, text, valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(text, QStringLiteral("65.50"));
    EXPECT_DOUBLE_EQ(price(10), 65.5);
    ASSERT_EQ(logRows().size(), 1);
    EXPECT_EQ(logRows().first().at(4), QStringLiteral("65.50"));
    EXPECT_EQ(logRows().first().at(5), QStringLiteral("张三"));

    // "-3" is negative, "65.5" equals the stored price and a blank is empty, so each is refused;
    // valid is set true first so a leftover false cannot pass the check.
    for (const char* typed : {"-3", "65.5", " "}) {
        text = QLatin1String(typed);
        valid = true;
        w.advgridCellValidate(MaterialPriceColumn, 1, text, valid);
        EXPECT_FALSE(valid) << typed;  // the cell keeps what it showed, nothing written
    }
    EXPECT_EQ(logRows().size(), 1);
    text = QStringLiteral("abc");
    // Text that is not a number throws instead of returning, and still leaves valid false and the
    // price unchanged.
    EXPECT_THROW(w.advgridCellValidate(MaterialPriceColumn, 1, text, valid), std::runtime_error);
    EXPECT_FALSE(valid);
    EXPECT_DOUBLE_EQ(price(10), 65.5);

    // Other columns are left alone.
    text = QStringLiteral("x");
    w.advgridCellValidate(MaterialNameColumn, 1, text, valid);
    EXPECT_EQ(text, QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(price(10), 65.5);

    // Delete: refused while consumed, with the window's message.
    db().execute(QStringLiteral("insert into cqconsume(FModelID,FEntryID,FMaterialID,FConsume) values(5,1,10,1)"));
    // The current cell picks the material to delete; the queued yes confirms the question, and the
    // info box then refuses because cqconsume uses material 10.
    w.advgrid->setCurrentCell(2, 1);
    messages().answers = {true};
    w.sbdeleteMaterialClick();
    EXPECT_EQ(messages().shown, (QStringList{QStringLiteral("question:确实要删除原材料【铜】吗？"),
                                             QStringLiteral("info:原材料【铜】已经被产品调用，不能删除此原材料！")}));
    EXPECT_EQ(g.cell(MaterialKeyColumn, 1), QStringLiteral("10"));
    // Resets the global parameters set at the start.
    SysParas = {};
}

TEST_F(MaterialTest, DialogOpensCentredOnTheDesktopWithItsClassChosen) {
    // The price window sits in the screen's corner; the dialog does not.
    QWidget owner;
    // The owner sits in the screen's top-left corner, so a dialog centred on its owner would fail
    // the check below.
    owner.setGeometry(0, 0, 200, 120);
    owner.show();
    TfrmAddMaterial dialog(&owner);
    dialog.ClassId = QStringLiteral("2");
    dialog.show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Within 2 pixels of the available screen's centre, to allow for rounding.
    EXPECT_LE((dialog.frameGeometry().center() - screen.center()).manhattanLength(), 2);
    // ClassId "2" makes the tree open on class 2.
    ASSERT_TRUE(dialog.tvmaterial->currentItem());
    EXPECT_EQ(dialog.tvmaterial->currentItem()->text(0), QStringLiteral("绝缘"));
}

TEST_F(MaterialTest, PriceWindowHidesWhenClosed) {
    masterdata::registerWindows();
    // The factory registered under "material" by registerWindows.
    QPointer<QWidget> w = core::windowFactory(QStringLiteral("material"))();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    w->show();
    w->close();
    // Closing only hides the window: the guarded pointer is still set, so the test deletes it
    // itself.
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->isVisible());
    delete w.data();
}

TEST_F(MaterialTest, LogWindowListsNewestFirstAndClearsOnlyOnYes) {
    // Two changes by two users; the window must list the second change first.
    changeMaterialPrice(10, QStringLiteral("61"), QStringLiteral("甲"), when);
    changeMaterialPrice(10, QStringLiteral("62"), QStringLiteral("乙"), when);
    TfrmChangePrice w;
    w.show();
    platform::GridModel& g = *w.grid();
    EXPECT_EQ(g.caption(2), QStringLiteral("变更时间"));
    // Column 0 holds the row number and column 1 the log key, which is hidden at width 0; row 1
    // shows the newer change, from 61 to 62.
    EXPECT_EQ(g.rowTexts(1), (QStringList{"1", "2", "2026-03-05 09:08:07", "铜", "61", "62", "乙"}));
    EXPECT_EQ(g.cell(6, 2), QStringLiteral("甲"));
    EXPECT_EQ(g.colWidth(1), 0);
    // A no answer keeps both rows; the yes that follows clears them.
    messages().answers = {false};
    w.sbdelbillClick();
    EXPECT_EQ(logRows().size(), 2);
    messages().answers = {true};
    w.sbdelbillClick();
    EXPECT_EQ(logRows().size(), 0);
    // After clearing, the grid is the caption row plus one empty data row.
    EXPECT_EQ(g.gridRowCount(), 2);  // one empty data row
    EXPECT_TRUE(g.cell(1, 1).isEmpty());
}
