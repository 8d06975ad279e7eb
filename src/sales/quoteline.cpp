#include "sales/quoteline.h"

namespace sales {

bool isQuoteNumberColumn(int col) {
    return col == QcQty || (col >= QcStructCost && col <= QcProfit);
}

bool isProductLine(const QuoteLine& line, const QString& rule) {
    const bool name = !line.isEmpty(QcName);
    const bool model = !line.isEmpty(QcModel);
    const bool specification = !line.isEmpty(QcSpec);
    if (rule == QLatin1String("1"))
        return model || specification;
    if (rule == QLatin1String("2"))
        return model && specification;
    if (rule == QLatin1String("3"))
        return name || model || specification;
    return false;
}

}  // namespace sales
