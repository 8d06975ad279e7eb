// A product's name, model, specification and unit typed with something after
// them: what the product dialog and the import store, what the duplicate
// checks and the material-cost look-up find with the same typed text, and
// which grid lines a quote and a bill save count as product lines. Blanks and
// tabs go from the ends; the full-width blank of the input methods and the
// no-break space stay, alike on every road.
#include "sales/billstore.h"
#include "sales/documentkind.h"
#include "sales/linegrid.h"
#include "sales/quotearithmetic.h"
#include "sales/quotestore.h"

#include "core/datafunctions.h"
#include "core/salesroutines.h"
#include "core/sysparas.h"
#include "masterdata/productdialog.h"
#include "masterdata/productimport.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/numfmt.h"
#include "support/keysuffixes.h"
#include "support/messagerecorder.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace sales;

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

const QString kModel = QStringLiteral("ZT-YJV");
const QString kSpec = QStringLiteral("3*95");

// Saves the product dialog filled with these texts; whether it saved.
bool saveInDialog(int classId, const QString& name, const QString& model, const QString& spec,
                  const QString& unit) {
    masterdata::TfrmAddGuige d;
    d.AddMode = true;
    d.ClassId = QString::number(classId);
    d.show();
    d.edname->setText(name);
    d.edXinghao->setText(model);
    d.edGuige->setText(spec);
    d.edUnit->setEditText(unit);
    d.findChild<QPushButton*>(QStringLiteral("btnYES"))->click();
    return d.Saved;
}

QString storedProduct(const QString& model) {
    return core::VariantText(db().scalar(QStringLiteral("SELECT FName||'|'||FXinghao||'|'||FGuige||'|'||FUnit "
                                                        "FROM cqproduct WHERE FXinghao LIKE ?"),
                                         {model + QLatin1Char('%')}));
}

int storedLines(const char* table, const QString& interId) {
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FInterID=?").arg(QLatin1String(table)),
                       {interId.toLongLong()})
        .toInt();
}

}  // namespace

TEST(TypedProductKeys, OneTrimForProductSaveImportMaterialCostAndLineSave) {
    for (const testsupport::KeySuffix& c : testsupport::kKeySuffixes) {
        SCOPED_TRACE(c.label);
        testsupport::ScopedDeliveredDatabase database;
        testsupport::ScopedMessageRecorder recorder;
        SysParas.DuplicateProductMode = QStringLiteral("1");
        const QString s = c.suffix;
        auto key = [&](const QString& text) { return c.kept ? text + s : text; };
        const int classId =
            db().scalar(QStringLiteral("SELECT MIN(FClassID) FROM cqproductclass WHERE FParentID<>0")).toInt();
        ASSERT_GT(classId, 0);

        // The dialog stores the trimmed texts; the same typed model and
        // specification are then used, the bare ones only when they match.
        ASSERT_TRUE(saveInDialog(classId, QStringLiteral("电缆") + s, kModel + s, kSpec + s, QStringLiteral("米") + s))
            << recorder.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(storedProduct(kModel), QStringList({key(QStringLiteral("电缆")), key(kModel), key(kSpec),
                                                      key(QStringLiteral("米"))})
                                             .join(QLatin1Char('|')));
        EXPECT_FALSE(saveInDialog(classId, QStringLiteral("电缆"), kModel + s, kSpec + s, QStringLiteral("米")))
            << "same typed model and specification";
        EXPECT_EQ(saveInDialog(classId, QStringLiteral("电缆"), kModel, kSpec, QStringLiteral("米")), c.kept)
            << "bare model and specification";
        if (c.kept)  // the bare product saved just now goes again
            db().execute(QStringLiteral("DELETE FROM cqproduct WHERE FXinghao=? AND FGuige=?"), {kModel, kSpec});

        // The material cost found with the typed texts is the stored product's.
        const qlonglong modelId =
            db().scalar(QStringLiteral("SELECT FModelID FROM cqproduct WHERE FXinghao=?"), {key(kModel)}).toLongLong();
        ASSERT_GT(modelId, 0);
        db().execute(QStringLiteral("INSERT INTO cqmaterial(FItemID,FParentID,FName,FPrice,FHide,FIndex) "
                                    "VALUES(9001,1,'ZT铜',60.5,0,1)"));
        db().execute(QStringLiteral("INSERT INTO cqconsume(FModelID,FEntryID,FMaterialID,FConsume) VALUES(?,1,9001,100)"),
                     {modelId});
        const QString cost = core::GetProductMaterialCost(key(kModel), key(kSpec));
        EXPECT_EQ(cost, platform::FormatFloat(SysParas.PriceFormat, 6.05));
        EXPECT_EQ(core::GetProductMaterialCost(kModel + s, kSpec + s), cost);
        EXPECT_EQ(core::GetProductMaterialCost(kModel, kSpec), c.kept ? QString() : cost);

        // The quote line rule looks the cost up with the typed cells.
        QuoteContext ctx;
        ctx.lookups.materialCost = &core::GetProductMaterialCost;
        QuoteLine typed;
        typed[QcModel] = kModel + s;
        typed[QcSpec] = kSpec + s;
        applyQuoteCellRule(typed, QcSpec, ctx);
        EXPECT_EQ(typed[QcStructCost], cost);

        // The import: a row of the suffix alone is blank only when the
        // suffix goes; a name of the suffix alone is empty, and the bare
        // model and specification repeat the dialog's product, likewise.
        platform::GridModel grid;
        masterdata::loadRangeIntoGrid(
            grid, {{QStringLiteral("电缆") + s, QStringLiteral("ZT-VV") + s, QStringLiteral("4*10") + s,
                    QStringLiteral("米") + s},
                   {QStringLiteral("电缆"), kModel, kSpec, QStringLiteral("米")},
                   {s, QStringLiteral("ZT-KVV"), QStringLiteral("1*1"), QStringLiteral("米")},
                   {s, s, s, s}});
        masterdata::TidyImportGrid(grid);
        EXPECT_EQ(grid.lastDataRow(), c.kept ? 4 : 3);
        EXPECT_EQ(masterdata::checkImportRows(grid), (c.kept ? std::vector<int>{} : std::vector<int>{2, 3}));
        platform::GridModel good;
        masterdata::loadRangeIntoGrid(good, {{QStringLiteral("电缆") + s, QStringLiteral("ZT-VV") + s,
                                              QStringLiteral("4*10") + s, QStringLiteral("米") + s},
                                             {QStringLiteral("电缆"), QStringLiteral("ZT-KVV"), QStringLiteral("1*1"),
                                              QStringLiteral("米")}});
        masterdata::TidyImportGrid(good);
        ASSERT_EQ(masterdata::checkImportRows(good), std::vector<int>{});
        ASSERT_EQ(masterdata::importProducts(good, classId), 2);
        EXPECT_EQ(storedProduct(QStringLiteral("ZT-VV")),
                  QStringList({key(QStringLiteral("电缆")), key(QStringLiteral("ZT-VV")), key(QStringLiteral("4*10")),
                               key(QStringLiteral("米"))})
                      .join(QLatin1Char('|')));
        EXPECT_EQ(masterdata::checkImportRows(good), (std::vector<int>{1, 2})) << "the imported rows are now used";

        // The line saves: a line whose model and specification are the
        // suffix alone is a product line only when the suffix stays.
        QuoteLine blankish;
        blankish[QcModel] = s;
        blankish[QcSpec] = s;
        EXPECT_EQ(pickTargetIndex({blankish, QuoteLine{}}), c.kept ? 1 : 0);
        platform::GridModel lineGrid;
        lineGrid.setColCount(QuoteColumnCount);
        resetLineRows(lineGrid);
        lineGrid.setCell(QcModel, 1, s);
        lineGrid.setCell(QcSpec, 1, s);
        EXPECT_EQ(pickTargetRow(lineGrid, quoteKind().columns), c.kept ? 2 : 1) << "a picked product's row";

        QuoteDocument quote;
        quote.header.customer = QStringLiteral("客户");
        quote.header.billNo = NextQuoteNumber();
        quote.header.date = quote.header.validDate = QDate(2024, 3, 10);
        QuoteLine product;
        product[QcName] = QStringLiteral("电缆");
        product[QcModel] = kModel + s;
        product[QcSpec] = kSpec + s;
        product[QcQty] = QStringLiteral("1");
        quote.lines = {product, blankish};
        const QuoteSaveResult savedQuote = SaveQuoteDocument(quote, QStringLiteral("1"));
        ASSERT_TRUE(savedQuote.saved()) << savedQuote.refusal.message.toStdString();
        EXPECT_EQ(storedLines("cqsalequote", savedQuote.interId), c.kept ? 2 : 1);

        BillDocument bill;
        bill.header.customer = QStringLiteral("客户");
        bill.header.billNo = NextBillNumber();
        bill.header.date = QDate(2024, 3, 10);
        BillLine billLine;
        billLine[BcModel] = kModel + s;
        billLine[BcSpec] = kSpec + s;
        BillLine billBlankish;
        billBlankish[BcModel] = s;
        billBlankish[BcSpec] = s;
        bill.lines = {billLine, billBlankish};
        const BillSaveResult savedBill = SaveBillDocument(bill, QStringLiteral("1"), false);
        ASSERT_TRUE(savedBill.saved()) << savedBill.refusal.message.toStdString();
        EXPECT_EQ(storedLines("cqsalebill", savedBill.interId), c.kept ? 2 : 1);
    }
}
