/*
 * Applies the bill's cell rules after a single cell is edited. A quantity or price edit recomputes
 * the amount and reformats the typed number. A model or specification entry fills an empty unit.
 * Settings are the shared line settings read from SysParas, together with the bill's own personal
 * cost flag.
 */
#include "sales/billline.h"

#include "core/sysparas.h"
#include "platform/numfmt.h"
#include "sales/quotearithmetic.h"
#include "sales/quoteline.h"

#include <cmath>
#include <optional>

namespace sales {

bool isProductLine(const BillLine& line, const QString& rule) {
    return isProductText(line[BcName], line[BcModel], line[BcSpec], rule);
}

BillSettings BillSettings::fromSysParas() {
    BillSettings s;
    s.readSysParas(SysParas.BillAutoPersonalCost);
    return s;
}

namespace {

// A blank cell counts as zero, so a half-filled line still gets an amount. A non-blank text that
// does not parse yields no value.
std::optional<double> numberOrZero(const QString& text) {
    if (text.trimmed().isEmpty())
        return 0.0;
    return platform::ParseNumber(text);
}

// The amount from the quantity and price texts as they stand; the typed
// text itself takes its number's format.
void amountRule(BillLine& line, int col, const QString& pattern) {
    const auto q = numberOrZero(line[BcQty]);
    const auto p = numberOrZero(line[BcPrice]);
    // If either side does not parse, the amount is NaN, which the next step turns into an empty
    // cell: quantity 3 with price "abc" leaves the amount blank.
    const double amount = q && p ? *q * *p : NAN;
    line[BcAmount] =
        std::isfinite(amount) ? platform::FormatFloat(kAmountFormat, amount) : QString();
    // Only the edited cell is reformatted, and only when its text parses. Otherwise it stays
    // exactly as typed.
    if (!line.isEmpty(col))
        if (const auto v = platform::ParseNumber(line[col]))
            line[col] = platform::FormatFloat(pattern, *v);
}

}  // namespace

void applyBillCellRule(BillLine& line, int col, const BillSettings& s) {
    switch (col) {
    case BcQty:
        amountRule(line, col, s.qtyFormat);
        break;
    case BcPrice:
        amountRule(line, col, s.priceFormat);
        break;
    case BcModel:
    case BcSpec:
        // The unit is filled only when the edited cell now has text and the unit is still empty. A
        // unit already present is kept.
        if (!line[col].isEmpty() && line.isEmpty(BcUnit))
            line[BcUnit] = s.defaultUnit;
        break;
    default:
        break;
    }
}

}  // namespace sales
