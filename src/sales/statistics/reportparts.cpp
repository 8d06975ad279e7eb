/*
 * Builds the SQL fragments that the statistics statements are assembled from. The condition
 * builders append their bound values to `params` in the same order as the "?" marks they add, so a
 * statement's values line up only when the fragments are joined in call order. The sum subqueries
 * take no values and are joined on their `k` column.
 */
#include "sales/statistics/reportparts.h"

#include "core/datafunctions.h"
#include "core/searchcondition.h"

#include <stdexcept>

namespace sales::statparts {

QString dateRange(const ReportInputs& in, QVariantList& params) {
    // Stored dates are ISO texts, some with a time of day: "< the next day"
    // keeps every time of the last day.
    params << in.from.toString(QStringLiteral("yyyy-MM-dd")) << in.to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    return QStringLiteral(" AND fdate >= ? AND fdate < ?");
}

QString filterClause(const QString& column, const QString& filter, QVariantList& params) {
    const QString text = core::TrimKey(filter);
    // A blank filter adds neither a condition nor a value, so the "?" marks and the values stay
    // matched.
    if (text.isEmpty())
        return {};
    const QString refusal = core::SearchTextRefusal(text);
    // The refusal is raised before any value is appended, so `params` is left unchanged.
    if (!refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    params << core::LikeContains(text);
    return QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(column);
}

QString billSumsByKey(const char* billColumn) {
    // GROUP BY gives one row per distinct key, including a single NULL key row, and no NULL key
    // ever matches in an equality join.
    return QStringLiteral("(SELECT %1 AS k, SUM(famount) AS amount FROM cqsalebill GROUP BY %1)")
        .arg(QLatin1String(billColumn));
}

QString paymentSumsByKey(const char* paymentColumn) {
    return QStringLiteral("(SELECT %1 AS k, SUM(famount) AS amount FROM cqsaleshoukuan GROUP BY %1)")
        .arg(QLatin1String(paymentColumn));
}

}  // namespace sales::statparts
