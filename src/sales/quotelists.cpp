#include "sales/quotelists.h"

#include "core/datafunctions.h"
#include "platform/database.h"
#include "sales/quoteline.h"

#include <QSqlQuery>

namespace sales {

namespace {
platform::Database& db() {
    return platform::Database::instance();
}
}  // namespace

QStringList QuoteDistinctValues(const QString& column) {
    // Only the three header lists come here: the column name is one of ours.
    static const QStringList allowed = {QStringLiteral("fzhidan"), QStringLiteral("fjingshou"),
                                        QStringLiteral("fyewuyuan")};
    QStringList out;
    if (!allowed.contains(column))
        return out;
    QSqlQuery q = db().query(QStringLiteral("SELECT DISTINCT %1 FROM cqsalequote").arg(column));
    while (q.next())
        out << core::VariantText(q.value(0));
    return out;
}

QStringList CustomerNames() {
    QStringList out;
    QSqlQuery q = db().query(QStringLiteral(
        "SELECT DISTINCT fname FROM picuslink WHERE FParentID<>0 AND FHide=0"));
    while (q.next())
        out << core::VariantText(q.value(0));
    return out;
}

namespace {
QStringList column(const QString& sql, const QVariantList& params = {}) {
    QStringList out;
    QSqlQuery q = db().query(sql, params);
    while (q.next())
        out << core::VariantText(q.value(0));
    return out;
}
}  // namespace

QStringList QuoteColumnItems(int col, const QString& model, const QString& source) {
    const QString table = source == QLatin1String("1")   ? QStringLiteral("cqproduct")
                          : source == QLatin1String("2") ? QStringLiteral("cqsalequote")
                                                         : QString();
    switch (col) {
    case QcName:
        if (table.isEmpty())
            return {};
        return column(QStringLiteral("SELECT DISTINCT fname FROM %1 ORDER BY fname").arg(table));
    case QcModel:
        if (table.isEmpty())
            return {};
        return column(
            QStringLiteral("SELECT DISTINCT fxinghao FROM %1 ORDER BY fxinghao").arg(table));
    case QcSpec:
        if (table.isEmpty())
            return {};
        return column(QStringLiteral("SELECT DISTINCT fguige FROM %1 WHERE fxinghao=? "
                                     "ORDER BY fguige")
                          .arg(table),
                      {model});
    case QcColor:
        return column(QStringLiteral("SELECT FName FROM cqColor ORDER BY FItemID"));
    case QcPack:
        return column(QStringLiteral("SELECT FName FROM cqPack ORDER BY FItemID"));
    case QcUnit:
        return column(QStringLiteral("SELECT FName FROM cqunit ORDER BY FItemID"));
    case QcCompany:
        return column(QStringLiteral("SELECT DISTINCT fcompany FROM cqsalequote"));
    default:
        return {};
    }
}

QStringList QuoteHeaderHints() {
    // One read for every column; where an index is stored twice its first row counts.
    QStringList hints(QuoteColumnCount);
    QList<bool> seen(QuoteColumnCount, false);
    QSqlQuery q = db().query(
        QStringLiteral("SELECT findex, FHint FROM picxGridsetting WHERE ftablename='cqsalequote' "
                       "ORDER BY rowid"));
    while (q.next()) {
        bool ok = false;
        const int col = q.value(0).toInt(&ok);
        if (!ok || col < 0 || col >= QuoteColumnCount || seen[col])
            continue;
        seen[col] = true;
        hints[col] = core::VariantText(q.value(1));
    }
    return hints;
}

}  // namespace sales
