// The quote line rules driven cell by cell, without database or widgets.
#include "sales/quotearithmetic.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

using namespace sales;

namespace {

// The cost and list prices are keyed by the (model, specification) pair. The last personal cost is
// keyed by the string "model|spec|customer" that SetUp builds, and lastCostCalls counts those
// lookups so a test can tell whether one ran.
struct FakeCatalogue {
    std::map<std::pair<QString, QString>, QString> cost, list;
    std::map<QString, QString> lastCost;  // by model+specification+customer
    int lastCostCalls = 0;
};

// The fixture holds one line, one context and the catalogue behind the context's lookups. type()
// applies a rule to the line under the context.
class QuoteArithmetic : public ::testing::Test {
protected:
    FakeCatalogue cat;
    QuoteContext ctx;
    QuoteLine line;

    void SetUp() override {
        // With a quantity format of "0", a quantity is shown whole, so 2.5 appears as "3". Prices,
        // amounts and margins show two decimals.
        ctx.settings.qtyFormat = QStringLiteral("0");
        ctx.settings.priceFormat = QStringLiteral("0.00");
        ctx.settings.defaultUnit = QStringLiteral("米");
        // The personal-cost lookup starts off; tests switch it on where they need it.
        ctx.settings.autoPersonalCost = false;
        ctx.customer = QStringLiteral("华东电力");
        // A pair that is not in the catalogue gives an empty string, which the rules treat as
        // "nothing found".
        ctx.lookups.materialCost = [this](const QString& m, const QString& s) {
            auto it = cat.cost.find({m, s});
            return it == cat.cost.end() ? QString() : it->second;
        };
        ctx.lookups.materialList = [this](const QString& m, const QString& s) {
            auto it = cat.list.find({m, s});
            return it == cat.list.end() ? QString() : it->second;
        };
        ctx.lookups.lastPersonalCost = [this](const QString& m, const QString& s,
                                              const QString& c) {
            ++cat.lastCostCalls;
            // The customer is joined into the key exactly as the rule passes it. The trimming test
            // relies on this to see which spaces the rule removes.
            auto it = cat.lastCost.find(m + QLatin1Char('|') + s + QLatin1Char('|') + c);
            return it == cat.lastCost.end() ? QString() : it->second;
        };
    }

    // A whole line: 10 at 5.50 over a personal cost of 4 and a structure cost of 3.
    static QuoteLine pricedLine() {
        // Worked values: amount 10 × 5.50 = 55.00; profit 10 × (5.50 − 4) = 15.00; quote margin
        // (5.50 − 4) / 5.50 = 27.27%; cost margin (4 − 3) / 4 = 25.00%.
        QuoteLine l;
        l[QcQty] = QStringLiteral("10");
        l[QcStructCost] = QStringLiteral("3");
        l[QcPersonalCost] = QStringLiteral("4");
        l[QcPrice] = QStringLiteral("5.50");
        l[QcAmount] = QStringLiteral("55.00");
        l[QcProfit] = QStringLiteral("15.00");
        l[QcQuoteMargin] = QStringLiteral("27.27");
        l[QcCostMargin] = QStringLiteral("25.00");
        return l;
    }

    // Types `text` into the cell and leaves it, as the grid's validation does.
    bool type(int col, const QString& text) {
        // The typed text is stored first, then the rule for that column runs. Its return value is
        // what the margin tests call refresh.
        line[col] = text;
        return applyQuoteCellRule(line, col, ctx);
    }
};

TEST_F(QuoteArithmetic, PriceTypedGivesAmountMarginAndProfit) {
    type(QcQty, QStringLiteral("10"));
    type(QcPersonalCost, QStringLiteral("4"));
    type(QcPrice, QStringLiteral("5.5"));
    EXPECT_EQ(line[QcQty], "10");
    // The typed 5.5 is reformatted to the price format. Amount, margin and profit come out as in
    // pricedLine.
    EXPECT_EQ(line[QcPrice], "5.50");
    EXPECT_EQ(line[QcAmount], "55.00");
    EXPECT_EQ(line[QcQuoteMargin], "27.27");
    EXPECT_EQ(line[QcProfit], "15.00");
}

TEST_F(QuoteArithmetic, AmountUsesThePriceAsShownProfitThePriceAsTyped) {
    type(QcQty, QStringLiteral("10"));
    type(QcPersonalCost, QStringLiteral("4"));
    type(QcPrice, QStringLiteral("5.555"));
    // 5.555 shows as 5.56, and the amount is 10 × 5.56 = 55.60. The profit uses the typed price:
    // 10 × (5.555 − 4) = 15.55.
    EXPECT_EQ(line[QcPrice], "5.56");
    EXPECT_EQ(line[QcAmount], "55.60");
    EXPECT_EQ(line[QcProfit], "15.55");
}

TEST_F(QuoteArithmetic, QuantityKeepsTypedValueForTheAmount) {
    type(QcPrice, QStringLiteral("10"));
    type(QcQty, QStringLiteral("2.5"));
    // The cell shows "3", but the amount uses the typed 2.5: 2.5 × 10 = 25.00.
    EXPECT_EQ(line[QcQty], "3");
    EXPECT_EQ(line[QcAmount], "25.00");
}

TEST_F(QuoteArithmetic, QuantityEmptiedEmptiesAmountAndZeroesProfit) {
    type(QcQty, QStringLiteral("10"));
    type(QcPersonalCost, QStringLiteral("4"));
    type(QcPrice, QStringLiteral("5.5"));
    type(QcQty, QString());
    // An empty quantity empties the amount, while the profit is computed as zero and shown as
    // "0.00".
    EXPECT_EQ(line[QcAmount], "");
    EXPECT_EQ(line[QcProfit], "0.00");
}

TEST_F(QuoteArithmetic, QuantityWithoutPriceLeavesProfitAlone) {
    line[QcProfit] = QStringLiteral("7.00");
    type(QcQty, QStringLiteral("4"));
    // With no price, the amount becomes 0.00, but the profit cell keeps its earlier 7.00.
    EXPECT_EQ(line[QcAmount], "0.00");
    EXPECT_EQ(line[QcProfit], "7.00");
}

TEST_F(QuoteArithmetic, CostMarginWorksBackToPersonalCost) {
    line[QcStructCost] = QStringLiteral("80");
    type(QcCostMargin, QStringLiteral("20"));
    // The personal cost is the structure cost over (1 − margin): 80 / 0.8 = 100. A margin of −25
    // gives 80 / 1.25 = 64.
    EXPECT_EQ(line[QcPersonalCost], "100.00");
    EXPECT_EQ(line[QcCostMargin], "20.00");
    type(QcCostMargin, QStringLiteral("-25"));
    EXPECT_EQ(line[QcPersonalCost], "64.00");
    EXPECT_EQ(line[QcCostMargin], "-25.00");
}

TEST_F(QuoteArithmetic, CostMarginFollowsIntoQuoteMarginAndProfit) {
    line[QcStructCost] = QStringLiteral("80");
    line[QcQty] = QStringLiteral("2");
    line[QcPrice] = QStringLiteral("125.00");
    // A trailing % is accepted. Quote margin (125 − 100) / 125 = 20%, and profit 2 × (125 − 100) =
    // 50.
    type(QcCostMargin, QStringLiteral("20%"));
    EXPECT_EQ(line[QcPersonalCost], "100.00");
    EXPECT_EQ(line[QcCostMargin], "20.00");
    EXPECT_EQ(line[QcQuoteMargin], "20.00");
    EXPECT_EQ(line[QcProfit], "50.00");
}

TEST_F(QuoteArithmetic, QuoteMarginWorksBackToPrice) {
    for (const QString& typed : {QStringLiteral("20"), QStringLiteral("20%")}) {
        // The line is reset on each pass, so the bare "20" and "20%" are each checked from the
        // same start.
        line = QuoteLine();
        line[QcPersonalCost] = QStringLiteral("80");
        line[QcQty] = QStringLiteral("3");
        line[QcCostMargin] = QStringLiteral("11.11");
        type(QcQuoteMargin, typed);
        // The price is the personal cost over (1 − margin): 80 / 0.8 = 100. Amount 3 × 100 = 300,
        // profit 3 × 20 = 60. The cost margin keeps its 11.11.
        EXPECT_EQ(line[QcPrice], "100.00") << typed.toStdString();
        EXPECT_EQ(line[QcQuoteMargin], "20.00");
        EXPECT_EQ(line[QcAmount], "300.00");
        EXPECT_EQ(line[QcProfit], "60.00");
        EXPECT_EQ(line[QcCostMargin], "11.11");
    }
}

// A margin of 100 or more is refused: only the margin cell changes.
TEST_F(QuoteArithmetic, MarginOfHundredOrMoreEmptiesOnlyThatCell) {
    struct Case {
        int col;
        const char* typed;
    };
    for (const Case& c : {Case{QcCostMargin, "100"}, Case{QcCostMargin, "150"},
                          Case{QcCostMargin, "100%"}, Case{QcQuoteMargin, "100"},
                          Case{QcQuoteMargin, "250.5"}}) {
        line = pricedLine();
        // The expected line is the line before typing, with only the typed cell cleared. The rule
        // must also return false.
        QuoteLine before = line;
        const bool refresh = type(c.col, QString::fromUtf8(c.typed));
        EXPECT_FALSE(refresh) << c.typed;
        before[c.col].clear();
        EXPECT_EQ(line.cells, before.cells) << c.typed;
    }
}

// An emptied or unreadable margin leaves nothing to work back from: what it
// drives is emptied, and the cell keeps what was typed.
TEST_F(QuoteArithmetic, EmptyOrUnreadableMarginEmptiesWhatItDrives) {
    for (const char* typed : {"", "  ", "abc", "%"}) {
        line = pricedLine();
        // Here the rule returns true. Emptying the cost margin empties the personal cost, the
        // quote margin and the profit.
        EXPECT_TRUE(type(QcCostMargin, QString::fromUtf8(typed))) << typed;
        EXPECT_EQ(line[QcCostMargin], QString::fromUtf8(typed));
        EXPECT_EQ(line[QcPersonalCost], "") << typed;
        EXPECT_EQ(line[QcQuoteMargin], "") << typed;
        EXPECT_EQ(line[QcProfit], "") << typed;

        line = pricedLine();
        EXPECT_TRUE(type(QcQuoteMargin, QString::fromUtf8(typed))) << typed;
        EXPECT_EQ(line[QcQuoteMargin], QString::fromUtf8(typed));
        // Emptying the quote margin empties the price, amount and profit, but the personal cost
        // keeps its 4.
        EXPECT_EQ(line[QcPrice], "") << typed;
        EXPECT_EQ(line[QcAmount], "") << typed;
        EXPECT_EQ(line[QcProfit], "") << typed;
        EXPECT_EQ(line[QcPersonalCost], "4") << typed;
    }
}

TEST_F(QuoteArithmetic, PersonalCostDrivesBothMarginsAndProfit) {
    line[QcQty] = QStringLiteral("10");
    line[QcStructCost] = QStringLiteral("3");
    line[QcPrice] = QStringLiteral("5.50");
    type(QcPersonalCost, QStringLiteral("4"));
    // A typed personal cost stays as typed. The margins and profit come out as in pricedLine, and
    // emptying the cost empties all three.
    EXPECT_EQ(line[QcPersonalCost], "4");  // not reformatted
    EXPECT_EQ(line[QcCostMargin], "25.00");
    EXPECT_EQ(line[QcQuoteMargin], "27.27");
    EXPECT_EQ(line[QcProfit], "15.00");
    type(QcPersonalCost, QString());
    EXPECT_EQ(line[QcCostMargin], "");
    EXPECT_EQ(line[QcQuoteMargin], "");
    EXPECT_EQ(line[QcProfit], "");
}

// Divisors of 0 and cells that are not numbers leave the dependent cells
// empty; no cell ever shows inf, nan or a negative zero.
TEST_F(QuoteArithmetic, ZeroDivisorsAndBadNumbersLeaveDependentsEmpty) {
    line[QcQty] = QStringLiteral("10");
    line[QcStructCost] = QStringLiteral("3");
    line[QcPrice] = QStringLiteral("5.50");
    type(QcPersonalCost, QStringLiteral("0"));
    // With a personal cost of 0, the personal-cost rule still gives quote margin (5.50 − 0) / 5.50
    // = 100.00 and profit 10 × 5.50 = 55.00.
    EXPECT_EQ(line[QcCostMargin], "");  // (0 - s) / 0
    EXPECT_EQ(line[QcQuoteMargin], "100.00");
    EXPECT_EQ(line[QcProfit], "55.00");

    // Price typed while the personal cost is 0: no quote margin, profit q*p.
    type(QcPrice, QStringLiteral("6"));
    // After a typed price of 6 with the cost still 0, the quote margin is empty and the profit is
    // 10 × 6 = 60.00.
    EXPECT_EQ(line[QcQuoteMargin], "");
    EXPECT_EQ(line[QcProfit], "60.00");

    // Price 0: no quote margin from the personal cost rule.
    type(QcPrice, QStringLiteral("0"));
    type(QcPersonalCost, QStringLiteral("4"));
    // A price of 0 is a zero divisor for the quote margin. The cost margin (4 − 3) / 4 is still
    // 25.00.
    EXPECT_EQ(line[QcQuoteMargin], "");
    EXPECT_EQ(line[QcCostMargin], "25.00");

    // A cell that does not convert: the cells computed from it stay empty.
    line[QcStructCost] = QStringLiteral("abc");
    type(QcPersonalCost, QStringLiteral("4"));
    EXPECT_EQ(line[QcCostMargin], "");
    type(QcPrice, QStringLiteral("5,5"));
    // A comma decimal is not read as a number. The cell keeps "5,5", and the amount, quote margin
    // and profit stay empty.
    EXPECT_EQ(line[QcPrice], "5,5");
    EXPECT_EQ(line[QcAmount], "");
    EXPECT_EQ(line[QcQuoteMargin], "");
    EXPECT_EQ(line[QcProfit], "");
    type(QcQty, QStringLiteral("x"));
    EXPECT_EQ(line[QcAmount], "");
    // The texts "nan" and "inf" typed into the margins leave the personal cost and the price
    // empty.
    type(QcCostMargin, QStringLiteral("nan"));
    EXPECT_EQ(line[QcPersonalCost], "");
    type(QcQuoteMargin, QStringLiteral("inf"));
    EXPECT_EQ(line[QcPrice], "");

    // Overflow and tiny negative results never show inf or -0.00.
    line = QuoteLine();
    line[QcPersonalCost] = QStringLiteral("1e308");
    line[QcQty] = QStringLiteral("1e308");
    // Products of 1e308 overflow a double, and no cell may show the result.
    type(QcPrice, QStringLiteral("1e308"));
    for (const QString& cell : line.cells) {
        EXPECT_FALSE(cell.contains(QLatin1String("inf"), Qt::CaseInsensitive));
        EXPECT_FALSE(cell.contains(QLatin1String("nan"), Qt::CaseInsensitive));
    }
    line = QuoteLine();
    line[QcQty] = QStringLiteral("1");
    line[QcPersonalCost] = QStringLiteral("5.001");
    type(QcPrice, QStringLiteral("5"));
    // The profit 1 × (5 − 5.001) = −0.001 must show as "0.00", never "-0.00". The quote margin
    // −0.001 / 5 = −0.02%.
    EXPECT_EQ(line[QcProfit], "0.00");
    EXPECT_EQ(line[QcQuoteMargin], "-0.02");
}

TEST_F(QuoteArithmetic, ModelAndSpecLookUpCostsAndDefaultUnit) {
    cat.cost[{"YJV", "3*95"}] = "120.50";
    cat.list[{"YJV", "3*95"}] = "铜:68.5,PVC:9";
    cat.lastCost["YJV|3*95|华东电力"] = "118";
    line[QcPersonalCost] = QStringLiteral("99");
    type(QcModel, QStringLiteral("YJV"));
    // A typed model fills the default unit at once. The structure cost waits until a specification
    // is present.
    EXPECT_EQ(line[QcUnit], "米");
    EXPECT_EQ(line[QcStructCost], "");  // specification still empty
    type(QcSpec, QStringLiteral(" 3*95 "));
    // The specification " 3*95 " finds the "3*95" entry, so it is trimmed before the lookup. The
    // personal cost is neither looked up nor changed while the option is off.
    EXPECT_EQ(line[QcStructCost], "120.50");
    EXPECT_EQ(line[QcMaterialPrice], "铜:68.5,PVC:9");
    EXPECT_EQ(line[QcPersonalCost], "99");  // option off
    EXPECT_EQ(cat.lastCostCalls, 0);

    ctx.settings.autoPersonalCost = true;
    type(QcSpec, QStringLiteral("3*95"));
    // With the option on, the customer's last cost replaces the 99. An unknown customer empties
    // the cell, and a blank customer makes no lookup at all.
    EXPECT_EQ(line[QcPersonalCost], "118");
    // No earlier quote of this customer: the typed cost is replaced by nothing.
    ctx.customer = QStringLiteral("新客户");
    type(QcSpec, QStringLiteral("3*95"));
    EXPECT_EQ(line[QcPersonalCost], "");
    // Empty customer: nothing is looked up.
    const int calls = cat.lastCostCalls;
    ctx.customer = QStringLiteral("  ");
    type(QcSpec, QStringLiteral("3*95"));
    EXPECT_EQ(cat.lastCostCalls, calls);
    // Margins are not recomputed by the model and specification rule.
    EXPECT_EQ(line[QcCostMargin], "");
}

// The customer a personal cost is looked up under is trimmed as the save
// trims the customer it stores.
TEST_F(QuoteArithmetic, PersonalCostIsLookedUpUnderTheCustomerAsStored) {
    ctx.settings.autoPersonalCost = true;
    cat.lastCost["YJV|3*95|华东电力"] = "118";
    cat.lastCost["YJV|3*95|华东电力\u3000"] = "120";
    cat.lastCost["YJV|3*95|华东电力\u00a0"] = "121";
    const struct {
        QString customer;
        const char* cost;
    } cases[] = {
        {QStringLiteral(" 华东电力\t"), "118"},
        {QStringLiteral("华东电力\u3000"), "120"},
        {QStringLiteral("\t华东电力\u00a0 "), "121"},
    };
    line[QcModel] = QStringLiteral("YJV");
    for (const auto& c : cases) {
        ctx.customer = c.customer;
        type(QcSpec, QStringLiteral("3*95"));
        EXPECT_EQ(line[QcPersonalCost], c.cost) << c.customer.toStdString();
    }
}

TEST_F(QuoteArithmetic, RecalcRefreshesCostsAndMarginsButNotTheAmount) {
    cat.cost[{"YJV", "3*95"}] = "80.00";
    QuoteLines lines(3);
    lines[0][QcModel] = QStringLiteral("YJV");
    lines[0][QcSpec] = QStringLiteral("3*95");
    lines[0][QcStructCost] = QStringLiteral("70.00");
    lines[0][QcPersonalCost] = QStringLiteral("100");
    lines[0][QcPrice] = QStringLiteral("125");
    lines[0][QcQty] = QStringLiteral("2");
    lines[0][QcAmount] = QStringLiteral("1.00");
    lines[1][QcModel] = QStringLiteral("BV");  // no specification: skipped
    lines[1][QcStructCost] = QStringLiteral("5");
    for (QuoteLine& l : lines)
        recalcQuoteLine(l, ctx);
    EXPECT_EQ(lines[0][QcStructCost], "80.00");
    EXPECT_EQ(lines[0][QcCostMargin], "20.00");
    EXPECT_EQ(lines[0][QcQuoteMargin], "20.00");
    EXPECT_EQ(lines[0][QcProfit], "50.00");
    EXPECT_EQ(lines[0][QcAmount], "1.00");
    EXPECT_EQ(lines[1][QcStructCost], "5");
    EXPECT_EQ(lines[2].cells, QuoteLine().cells);
}

TEST_F(QuoteArithmetic, PickedProductFillsTheLineAfterTheLastProduct) {
    QuoteLines lines(3);
    EXPECT_EQ(pickTargetIndex(lines), 0);
    EXPECT_FALSE(pickNeedsNewLine(lines));
    lines[1][QcSpec] = QStringLiteral("1.5");
    EXPECT_EQ(pickTargetIndex(lines), 2);
    lines[2][QcModel] = QStringLiteral("BV");
    EXPECT_EQ(pickTargetIndex(lines), 3);
    EXPECT_TRUE(pickNeedsNewLine(lines));

    cat.cost[{"BV", "2.5"}] = "3.10";
    cat.list[{"BV", "2.5"}] = "铜:68.5";
    // The fields are taken in order as code, name, model, specification, unit and price. With a
    // model, the catalogue cost 3.10 replaces the picked 2.80, the quantity is kept and the amount
    // stays empty.
    PickedProduct p{"P01", "铜芯线", "BV", "2.5", "米", "2.80"};
    QuoteLine l;
    l[QcQty] = QStringLiteral("5");
    fillPickedProduct(l, p, ctx);
    EXPECT_EQ(l[QcCode], "P01");
    EXPECT_EQ(l[QcName], "铜芯线");
    EXPECT_EQ(l[QcUnit], "米");
    EXPECT_EQ(l[QcStructCost], "3.10");
    EXPECT_EQ(l[QcMaterialPrice], "铜:68.5");
    EXPECT_EQ(l[QcQty], "5");
    EXPECT_EQ(l[QcAmount], "");

    // Without a model the factory price stays the structure cost.
    ctx.settings.autoPersonalCost = true;
    QuoteLine bare;
    fillPickedProduct(bare, PickedProduct{"P02", "护套", "", "10", "米", "7.5"}, ctx);
    // With no model, the picked 7.5 stays as the structure cost, no material price is filled, and
    // the personal-cost lookup does not run even with the option on.
    EXPECT_EQ(bare[QcStructCost], "7.5");
    EXPECT_EQ(bare[QcMaterialPrice], "");
    EXPECT_EQ(cat.lastCostCalls, 0);
}

TEST(QuoteLineRule, ProductLineByNameModelSpecRule) {
    QuoteLine nameOnly, modelOnly, both;
    nameOnly[QcName] = QStringLiteral("电缆");
    modelOnly[QcModel] = QStringLiteral("YJV");
    both[QcModel] = QStringLiteral("YJV");
    both[QcSpec] = QStringLiteral(" 3*95");
    // Traced from the calls: under "1", a model alone counts and a name alone does not; under "2",
    // model plus a spec with a leading blank counts; under "3", a name alone counts but a
    // blank-only model does not; under "4", model plus spec does not.
    EXPECT_FALSE(isProductLine(nameOnly, "1"));
    EXPECT_TRUE(isProductLine(modelOnly, "1"));
    EXPECT_FALSE(isProductLine(modelOnly, "2"));
    EXPECT_TRUE(isProductLine(both, "2"));
    EXPECT_TRUE(isProductLine(nameOnly, "3"));
    EXPECT_FALSE(isProductLine(both, "4"));
    QuoteLine blanks;
    blanks[QcModel] = QStringLiteral("  ");
    EXPECT_FALSE(isProductLine(blanks, "3"));
}

}  // namespace
