// The listing computation over rows in memory: row kinds, numbering, group
// texts, subtotals and footer totals as displayed, empty listings, and the
// fill into a grid model.
#include <gtest/gtest.h>

#include "core/listing/listingcompute.h"
#include "core/listing/listingfill.h"
#include "core/listing/listingtext.h"
#include "platform/gridmodel.h"

namespace {

using namespace core::listing;

// Records: key, name, qty, amount.
Listing documentListing() {
    Listing l;
    l.grouped = true;
    l.keyFields = {0};
    l.columns = {keyColumn(QStringLiteral("ID")),
                 textColumn(QStringLiteral("客户"), 1).repeated(),
                 numberColumn(QStringLiteral("数量"), 2, NumberFormat::Qty).summed(NumberFormat::Qty).totalled(),
                 numberColumn(QStringLiteral("金额"), 3, NumberFormat::Amount)
                     .summed(NumberFormat::Price)
                     .totalled()};
    l.captionColumn = 2;
    l.subtotalCaption = QStringLiteral("本单小计");
    l.footerCaption = QStringLiteral("所有合计");
    return l;
}

Formats formats(const char* qty, const char* price) {
    Formats f;
    f.qty = QString::fromLatin1(qty);
    f.price = QString::fromLatin1(price);
    f.amount = QStringLiteral("0.00");
    return f;
}

QList<RowKind> kinds(const ListingResult& r) {
    QList<RowKind> out;
    for (const ListingRow& row : r.rows)
        out << row.kind;
    return out;
}

constexpr RowKind D = RowKind::Detail;
constexpr RowKind S = RowKind::Subtotal;
constexpr RowKind F = RowKind::Footer;

TEST(Listing, GroupsOfTwoAndThreeAreNumberedAroundTheirSubtotalRows) {
    const QList<QVariantList> recs = {
        {1, "甲", 1.0, 10.0}, {1, "甲", 2.0, 20.0}, {2, "乙", 3.0, 30.0}, {2, "乙", 4.0, 40.0}, {2, "乙", 5.0, 50.0}};
    const ListingResult r = computeListing(documentListing(), recs, formats("0", "0.00"));
    EXPECT_EQ(kinds(r), (QList<RowKind>{D, D, S, D, D, D, S, F}));
    QStringList numbers;
    for (const ListingRow& row : r.rows)
        numbers << row.cells.at(0);
    EXPECT_EQ(numbers, (QStringList{"1", "2", "", "4", "5", "6", "", ""}));
    // Group texts on the first row of each group only; the key on every detail row.
    EXPECT_EQ(r.rows[0].cells, (QStringList{"1", "1", "甲", "1", "10.00"}));
    EXPECT_EQ(r.rows[1].cells, (QStringList{"2", "1", "", "2", "20.00"}));
    EXPECT_EQ(r.rows[2].cells, (QStringList{"", "", "本单小计", "3", "30.00"}));
    EXPECT_EQ(r.rows[3].cells, (QStringList{"4", "2", "乙", "3", "30.00"}));
    EXPECT_EQ(r.rows[6].cells, (QStringList{"", "", "本单小计", "12", "120.00"}));
    // Footer: the detail rows only, with the footer decimals.
    EXPECT_EQ(r.rows[7].cells, (QStringList{"", "", "所有合计", "15.00", "150.00"}));
}

TEST(Listing, AnEmptyKeyOrAKeyEqualToACaptionStaysADetailRow) {
    const QList<QVariantList> recs = {{"", "无", 1.0, 1.0}, {"ID", "标题", 2.0, 2.0}, {QVariant(), "空", 3.0, 3.0},
                                      {"", "无", 4.0, 4.0}};
    const ListingResult r = computeListing(documentListing(), recs, formats("0", "0.00"));
    // NULL and "" give one key text, so the last two rows are one group; the
    // first row's group ended where the key changed.
    EXPECT_EQ(kinds(r), (QList<RowKind>{D, S, D, S, D, D, S, F}));
    EXPECT_EQ(r.rows[0].cells.at(2), "无");
    EXPECT_EQ(r.rows[2].cells.at(1), "ID");
    EXPECT_EQ(r.rows[5].cells.at(2), "");  // same key as the row above: a group text
    EXPECT_EQ(r.rows[6].cells.at(3), "7");
}

TEST(Listing, JoinedKeysKeepTuplesApart) {
    Listing l = documentListing();
    l.keyFields = {0, 1};
    const QList<QVariantList> recs = {{"AB", "C", 1.0, 1.0}, {"A", "BC", 2.0, 2.0}, {"A", "BC", 3.0, 3.0}};
    const ListingResult r = computeListing(l, recs, formats("0", "0.00"));
    EXPECT_EQ(kinds(r), (QList<RowKind>{D, S, D, D, S, F}));
    EXPECT_NE(groupKey({"AB", "C"}), groupKey({"A", "BC"}));
    EXPECT_NE(groupKey({"1:A", ""}), groupKey({"1", "A"}));
    EXPECT_EQ(groupKey({"X"}), "X");
}

TEST(Listing, KeysDifferingOnlyInLatinLetterCaseAreOneGroup) {
    const QList<QVariantList> recs = {{"Acme", "甲", 1.0, 1.0}, {"ACME", "甲", 2.0, 2.0}, {"Ａcme", "乙", 3.0, 3.0}};
    const ListingResult r = computeListing(documentListing(), recs, formats("0", "0.00"));
    EXPECT_EQ(kinds(r), (QList<RowKind>{D, D, S, D, S, F}));
    EXPECT_EQ(r.rows[1].cells.at(1), "ACME");  // the key as stored
    EXPECT_EQ(r.rows[1].cells.at(2), "");      // a group text of the same group
}

TEST(Listing, EmptyGroupedListingShowsOneSubtotalRowAndZeroTotals) {
    const ListingResult r = computeListing(documentListing(), QList<QVariantList>{}, formats("0", "0.00"));
    EXPECT_EQ(kinds(r), (QList<RowKind>{S, F}));
    EXPECT_EQ(r.rows[0].cells, (QStringList{"", "", "本单小计", "", ""}));
    EXPECT_EQ(r.rows[1].cells, (QStringList{"", "", "所有合计", "0.00", "0.00"}));
}

TEST(Listing, EmptyFlatListingShowsOneUnnumberedRow) {
    Listing l;
    l.columns = {textColumn(QStringLiteral("客户名称"), 0),
                 numberColumn(QStringLiteral("金额"), 1, NumberFormat::Amount).totalled().whenNull("0")};
    l.captionColumn = 1;
    l.footerCaption = QStringLiteral("合计");
    const ListingResult r = computeListing(l, QList<QVariantList>{}, formats("0", "0.00"));
    EXPECT_EQ(kinds(r), (QList<RowKind>{RowKind::Placeholder, F}));
    EXPECT_EQ(r.rows[0].cells, (QStringList{"", "", "0"}));
    EXPECT_EQ(r.rows[1].cells, (QStringList{"", "合计", "0.00"}));
}

TEST(Listing, SubtotalsUseTheirOwnPatternAndLeaveExactZerosEmpty) {
    // Amounts shown with two decimals, subtotalled with PriceFormat (three):
    // the subtotal adds the displayed amounts.
    const QList<QVariantList> recs = {{1, "甲", 1.4, 1.004}, {1, "甲", 1.4, 1.004}, {2, "乙", 2.0, 5.0},
                                      {2, "乙", -2.0, -5.0}, {3, "丙", -1.0, -0.5}};
    const ListingResult r = computeListing(documentListing(), recs, formats("0", "0.000"));
    EXPECT_EQ(r.rows[0].cells.at(3), "1");
    EXPECT_EQ(r.rows[2].cells.mid(2), (QStringList{"本单小计", "2", "2.000"}));
    EXPECT_EQ(r.rows[5].cells.mid(2), (QStringList{"本单小计", "", ""}));
    EXPECT_EQ(r.rows[7].cells.mid(2), (QStringList{"本单小计", "-1", "-0.500"}));
    // Quantity subtotal is whole, its footer has three decimals.
    EXPECT_EQ(r.rows[8].cells.mid(2), (QStringList{"所有合计", "1.000", "1.500"}));
}

TEST(Listing, FillPutsRowsAndTheirAttributesIntoTheGrid) {
    Listing l = documentListing();
    l.columns << buttonColumn(QStringLiteral("明细"), QStringLiteral("点击查看"));
    const QList<QVariantList> recs = {{7, "甲", 1.0, 2.0}};
    const ListingResult r = computeListing(l, recs, formats("0", "0.00"));

    platform::GridModel grid;
    grid.setColCount(9);
    grid.setRowCount(12);
    grid.setColWidth(1, 0);
    grid.setColWidth(3, 200);
    fillGrid(grid, r);
    EXPECT_EQ(grid.gridColCount(), 6);
    EXPECT_EQ(grid.gridRowCount(), 4);
    EXPECT_TRUE(grid.footerVisible());
    EXPECT_EQ(grid.rowTexts(0), (QStringList{"", "ID", "客户", "数量", "金额", "明细"}));
    EXPECT_EQ(grid.alignment(3, 0), platform::GridAlign::Center);
    EXPECT_EQ(grid.cell(1, 1), "7");
    EXPECT_TRUE(grid.isColHidden(1));
    EXPECT_EQ(grid.colWidth(3), platform::GridModel::kDefaultColWidth);
    EXPECT_TRUE(grid.hasButton(5, 1));
    EXPECT_FALSE(grid.hasButton(5, 2));
    EXPECT_EQ(grid.backgroundColor(3, 2), subtotalColor());
    EXPECT_FALSE(grid.backgroundColor(3, 1).isValid());
    EXPECT_EQ(grid.alignment(2, 2), platform::GridAlign::Center);
    EXPECT_EQ(grid.alignment(4, 2), platform::GridAlign::Right);
    EXPECT_EQ(grid.cell(2, 3), "所有合计");
    EXPECT_EQ(grid.alignment(2, 3), platform::GridAlign::Center);
    EXPECT_EQ(grid.alignment(4, 3), platform::GridAlign::Right);
    EXPECT_FALSE(grid.sortingEnabled());

    EXPECT_EQ(listingText(r), QStringLiteral("\t客户\t数量\t金额\t明细\n"
                                             "1\t甲\t1\t2.00\t点击查看\n"
                                             "\t本单小计\t1\t2.00\t\n"
                                             "\t所有合计\t1.00\t2.00\t\n"));
}

// A sortable flat listing: customer, and amount totalled under "合计".
Listing sortableAmounts() {
    Listing l;
    l.sortable = true;
    l.columns = {textColumn(QStringLiteral("客户名称"), 0),
                 numberColumn(QStringLiteral("金额"), 1, NumberFormat::Amount).totalled()};
    l.captionColumn = 1;
    l.footerCaption = QStringLiteral("合计");
    return l;
}

}  // namespace

TEST(Listing, ASortedFlatListingKeepsItsRowNumbersInOrder) {
    const Listing l = sortableAmounts();
    const QList<QVariantList> recs = {{"甲", 5.0}, {"乙", 30.0}, {"丙", 200.0}};
    platform::GridModel grid;
    fillGrid(grid, computeListing(l, recs, formats("0", "0.00")));
    ASSERT_TRUE(grid.sortingEnabled());
    grid.sortByColumn(2, Qt::DescendingOrder);
    QStringList numbers, names;
    for (int row = 1; row <= 3; ++row) {
        numbers << grid.cell(0, row);
        names << grid.cell(1, row);
    }
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(names, (QStringList{"丙", "乙", "甲"}));
    EXPECT_EQ(grid.cell(0, 4), "");  // the footer has no number
    EXPECT_EQ(grid.cell(1, 4), "合计");
}

// Detail rows keep the values as read and make their texts when asked: the
// rows hold the values, not a string per cell, and the texts, the sums and
// the lines written out are those of the shown numbers.
TEST(Listing, DetailRowsKeepTheirValuesAndMakeTextsWhenAsked) {
    QList<QVariantList> recs;
    for (int i = 0; i < 20000; ++i)
        recs << QVariantList{i / 4, QStringLiteral("客户%1").arg(i / 4), 0.125 * (i % 4), 1.005 + i % 4};
    const ListingResult r = computeListing(documentListing(), recs, formats("0.00", "0.00"));
    ASSERT_EQ(r.rows.size(), 20000u + 5000u + 1u);
    // Values and row index: far less than the 400-odd bytes a row of strings takes.
    EXPECT_LT(r.rows.bytesUsed(), size_t(20000) * 150);
    EXPECT_EQ(r.rows.cells(0), (QStringList{"1", "0", "客户0", "0.00", "1.01"}));
    EXPECT_EQ(r.rows.cells(2), (QStringList{"3", "0", "", "0.25", "3.01"}));  // 0.25 rounds as shown: "0.25"
    EXPECT_EQ(r.rows.cells(3), (QStringList{"4", "0", "", "0.38", "4.01"}));  // 0.375 -> "0.38"
    // The subtotal adds the shown numbers: 0 + 0.13 + 0.25 + 0.38.
    EXPECT_EQ(r.rows.cells(4), (QStringList{"", "", "本单小计", "0.76", "10.04"}));
    EXPECT_EQ(r.rows.kind(4), RowKind::Subtotal);
    EXPECT_EQ(r.rows.back().cells, (QStringList{"", "", "所有合计", "3800.00", "50200.00"}));

    // Written out, the lines are the same texts.
    QStringList pieces;
    writeListingText(r, [&](QByteArrayView piece) { pieces << QString::fromUtf8(piece); });
    EXPECT_GT(pieces.size(), 1);  // handed over while made, not as one text
    EXPECT_EQ(pieces.join(QString()), listingText(r));
    EXPECT_TRUE(pieces.first().startsWith(QStringLiteral("\t客户\t数量\t金额\n1\t客户0\t0.00\t1.01\n")));
}

// A packed flat listing in a grid: a caption sort moves whole rows, a
// written cell stays with its row, and the grid shows the listing's texts.
TEST(Listing, AFilledGridSortsAndChangesPackedRows) {
    const Listing l = sortableAmounts();
    QList<QVariantList> recs;
    for (int i = 0; i < 1000; ++i)
        recs << QVariantList{QStringLiteral("户%1").arg(i), double((i * 37) % 1000) + 0.5};
    ListingResult r = computeListing(l, recs, formats("0", "0.00"));
    platform::GridModel grid;
    fillGrid(grid, r);
    r.rows.setCell(0, 1, QStringLiteral("改"));  // the grid keeps what it was given
    EXPECT_EQ(grid.cell(1, 1), "户0");
    EXPECT_EQ(r.rows.cell(0, 1), "改");
    grid.sortByColumn(2, Qt::DescendingOrder);
    EXPECT_EQ(grid.rowTexts(1), (QStringList{"1", "户27", "999.50"}));
    EXPECT_EQ(grid.rowTexts(1000), (QStringList{"1000", "户0", "0.50"}));
    EXPECT_EQ(grid.cell(2, 1001), "500000.00");
}
