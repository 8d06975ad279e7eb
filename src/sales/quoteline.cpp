/*
 * Decides which quote grid columns hold numbers and whether a line counts as a product line.
 * isProductLine hands the line's name, model and specification texts to isProductText, which tests
 * each for a non-empty TrimKey and combines them by the rule text.
 */
#include "sales/quoteline.h"

#include "core/datafunctions.h"

namespace sales {

bool isQuoteNumberColumn(int col) {
    // Columns 11 to 17, from structure cost to profit, are contiguous in QuoteColumn, so one range
    // test covers them; quantity at 9 is separate, and unit at 10 is text.
    return col == QcQty || (col >= QcStructCost && col <= QcProfit);
}

bool isProductLine(const QuoteLine& line, const QString& rule) {
    return isProductText(line[QcName], line[QcModel], line[QcSpec], rule);
}

bool isProductText(const QString& nameText, const QString& modelText, const QString& specText,
                   const QString& rule) {
    const bool name = !core::TrimKey(nameText).isEmpty();
    const bool model = !core::TrimKey(modelText).isEmpty();
    const bool specification = !core::TrimKey(specText).isEmpty();
    // Example: with model "A" and an empty specification, rule "2" gives false and rule "1" gives
    // true.
    if (rule == QLatin1String("1"))
        return model || specification;
    if (rule == QLatin1String("2"))
        return model && specification;
    if (rule == QLatin1String("3"))
        return name || model || specification;
    return false;
}

}  // namespace sales
