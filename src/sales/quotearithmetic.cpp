#include "sales/quotearithmetic.h"

#include "core/datafunctions.h"
#include "core/sysparas.h"
#include "platform/numfmt.h"

#include <cmath>
#include <optional>

namespace sales {

QuoteSettings QuoteSettings::fromSysParas() {
    QuoteSettings s;
    s.readSysParas(SysParas.QuoteAutoPersonalCost);
    return s;
}

namespace {

using Num = std::optional<double>;

// A present cell's number; nullopt for an empty cell or one that does not
// convert. Callers test emptiness first where the two cases differ.
Num number(const QString& text) {
    return platform::ParseNumber(text);
}

// A cell that reads 0 when empty (quantity and price in the amount rules);
// nullopt only for a cell that does not convert.
Num numberOrZero(const QString& text) {
    if (text.trimmed().isEmpty())
        return 0.0;
    return platform::ParseNumber(text);
}

// Formatted result, or the empty text for a value that is missing or not
// finite: a cell never shows "inf" or "nan".
QString show(const QString& pattern, Num value) {
    if (!value || !std::isfinite(*value))
        return {};
    return platform::FormatFloat(pattern, *value);
}

Num product(Num a, Num b) {
    if (!a || !b)
        return std::nullopt;
    return *a * *b;
}

// (top - cost) / top * 100; no margin over a divisor of 0.
Num margin(Num top, Num cost, Num divisor) {
    if (!top || !cost || !divisor || *divisor == 0.0)
        return std::nullopt;
    return (*top - *cost) / *divisor * 100.0;
}

// base / (1 - m/100); m below 100 here, so the divisor is positive.
Num fromMargin(Num base, Num m) {
    if (!base || !m)
        return std::nullopt;
    const double divisor = 1.0 - *m / 100.0;
    if (divisor <= 0.0)
        return std::nullopt;
    return *base / divisor;
}

// Profit q * (p - c).
Num profit(Num q, Num p, Num c) {
    if (!q || !p || !c)
        return std::nullopt;
    return *q * (*p - *c);
}

// The margin as typed, without a trailing "%".
QString marginText(const QString& v) {
    QString t = v.trimmed();
    if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    return t;
}

void lookupCosts(QuoteLine& line, const QuoteContext& ctx) {
    const QString model = line.trimmed(QcModel);
    const QString specification = line.trimmed(QcSpec);
    if (ctx.lookups.materialCost)
        line[QcStructCost] = ctx.lookups.materialCost(model, specification);
    if (ctx.lookups.materialList)
        line[QcMaterialPrice] = ctx.lookups.materialList(model, specification);
    if (ctx.settings.autoPersonalCost) {
        const QString customer = core::TrimKey(ctx.customer);
        line[QcPersonalCost] = (customer.isEmpty() || !ctx.lookups.lastPersonalCost)
                                   ? QString()
                                   : ctx.lookups.lastPersonalCost(model, specification, customer);
    }
}

void modelOrSpecRule(QuoteLine& line, int col, const QuoteContext& ctx) {
    if (!line[col].isEmpty() && line.isEmpty(QcUnit))
        line[QcUnit] = ctx.settings.defaultUnit;
    if (!line.isEmpty(QcModel) && !line.isEmpty(QcSpec))
        lookupCosts(line, ctx);
}

void quantityRule(QuoteLine& line, const QuoteContext& ctx) {
    const QString v = line[QcQty];
    const bool typed = !v.trimmed().isEmpty();
    const Num q = numberOrZero(v);
    const Num p = numberOrZero(line[QcPrice]);
    if (typed && q)
        line[QcQty] = show(ctx.settings.qtyFormat, q);
    line[QcAmount] = typed ? show(kAmountFormat, product(q, p)) : QString();
    if (!line.isEmpty(QcPrice)) {
        line[QcProfit] = line.isEmpty(QcPersonalCost)
                             ? QString()
                             : show(kAmountFormat, profit(q, p, number(line[QcPersonalCost])));
    }
}

// The cost margin from the structure and personal costs as they stand.
void setCostMargin(QuoteLine& line) {
    const Num c = number(line[QcPersonalCost]);
    const Num s = number(line[QcStructCost]);
    line[QcCostMargin] = !line.isEmpty(QcPersonalCost) && !line.isEmpty(QcStructCost)
                             ? show(kAmountFormat, margin(c, s, c))
                             : QString();
}

// The quote margin from the personal cost and the price as they stand.
void setQuoteMargin(QuoteLine& line) {
    const Num c = number(line[QcPersonalCost]);
    const Num p = number(line[QcPrice]);
    line[QcQuoteMargin] = !line.isEmpty(QcPersonalCost) && !line.isEmpty(QcPrice)
                              ? show(kAmountFormat, margin(p, c, p))
                              : QString();
}

// The profit once personal cost, price and quantity are all present.
void setProfit(QuoteLine& line) {
    line[QcProfit] =
        !line.isEmpty(QcPersonalCost) && !line.isEmpty(QcPrice) && !line.isEmpty(QcQty)
            ? show(kAmountFormat, profit(number(line[QcQty]), number(line[QcPrice]),
                                         number(line[QcPersonalCost])))
            : QString();
}

void personalCostRule(QuoteLine& line) {
    setCostMargin(line);
    setQuoteMargin(line);
    setProfit(line);
}

// A typed margin, without its "%" (nullopt when empty or not a number); a
// margin of 100 or more has no cost or price behind it, so the cell is
// cleared and the edit refused.
bool readMargin(QString& cell, Num& value) {
    value = number(marginText(cell));
    if (value && *value >= 100.0) {
        cell.clear();
        return false;
    }
    return true;
}

// Cost margin typed: works back to the personal cost.
bool costMarginRule(QuoteLine& line) {
    Num mv;
    if (!readMargin(line[QcCostMargin], mv))
        return false;
    line[QcPersonalCost] = !line.isEmpty(QcStructCost)
                               ? show(kAmountFormat, fromMargin(number(line[QcStructCost]), mv))
                               : QString();
    setQuoteMargin(line);
    setProfit(line);
    if (mv)
        line[QcCostMargin] = show(kAmountFormat, mv);
    return true;
}

void priceRule(QuoteLine& line, const QuoteContext& ctx) {
    const QString v = line[QcPrice];
    const bool hasPrice = !v.trimmed().isEmpty();
    const Num typed = number(v);
    const Num q = numberOrZero(line[QcQty]);
    if (hasPrice && typed)
        line[QcPrice] = show(ctx.settings.priceFormat, typed);
    // The amount uses the price as shown, the profit the price as typed.
    const Num shown = number(line[QcPrice]);
    const Num c = number(line[QcPersonalCost]);
    line[QcAmount] =
        hasPrice && !line.isEmpty(QcQty) ? show(kAmountFormat, product(q, shown)) : QString();
    line[QcQuoteMargin] = hasPrice && !line.isEmpty(QcPersonalCost) && c && *c != 0.0
                              ? show(kAmountFormat, margin(shown, c, shown))
                              : QString();
    line[QcProfit] = hasPrice && !line.isEmpty(QcPersonalCost) && !line.isEmpty(QcQty)
                         ? show(kAmountFormat, profit(q, typed, c))
                         : QString();
}

// Quote margin typed: works back to the price.
bool quoteMarginRule(QuoteLine& line) {
    Num mv;
    if (!readMargin(line[QcQuoteMargin], mv))
        return false;
    line[QcPrice] = !line.isEmpty(QcPersonalCost)
                        ? show(kAmountFormat, fromMargin(number(line[QcPersonalCost]), mv))
                        : QString();
    line[QcAmount] = !line.isEmpty(QcPrice) && !line.isEmpty(QcQty)
                         ? show(kAmountFormat, product(number(line[QcQty]), number(line[QcPrice])))
                         : QString();
    setProfit(line);
    if (mv)
        line[QcQuoteMargin] = show(kAmountFormat, mv);
    return true;
}

}  // namespace

bool applyQuoteCellRule(QuoteLine& line, int col, const QuoteContext& ctx) {
    switch (col) {
    case QcModel:
    case QcSpec:
        modelOrSpecRule(line, col, ctx);
        return true;
    case QcQty:
        quantityRule(line, ctx);
        return true;
    case QcPersonalCost:
        personalCostRule(line);
        return true;
    case QcCostMargin:
        return costMarginRule(line);
    case QcPrice:
        priceRule(line, ctx);
        return true;
    case QcQuoteMargin:
        return quoteMarginRule(line);
    default:
        return true;
    }
}

void recalcQuoteLine(QuoteLine& line, const QuoteContext& ctx) {
    if (line.isEmpty(QcModel) || line.isEmpty(QcSpec))
        return;
    lookupCosts(line, ctx);
    personalCostRule(line);
}

namespace {
bool hasModelOrSpec(const QuoteLine& line) {
    return !(line.trimmed(QcModel) + line.trimmed(QcSpec)).isEmpty();
}
int lastProductIndex(const QuoteLines& lines) {
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
        if (hasModelOrSpec(lines[static_cast<size_t>(i)]))
            return i;
    return -1;
}
}  // namespace

int pickTargetIndex(const QuoteLines& lines) {
    return lastProductIndex(lines) + 1;
}

bool pickNeedsNewLine(const QuoteLines& lines) {
    return pickTargetIndex(lines) >= static_cast<int>(lines.size());
}

void fillPickedProduct(QuoteLine& line, const PickedProduct& product, const QuoteContext& ctx) {
    line[QcCode] = product.code;
    line[QcName] = product.name;
    line[QcModel] = product.model;
    line[QcSpec] = product.specification;
    line[QcUnit] = product.unit;
    line[QcStructCost] = product.factoryPrice;
    if (!line.isEmpty(QcModel) && !line.isEmpty(QcSpec))
        lookupCosts(line, ctx);
}

}  // namespace sales
