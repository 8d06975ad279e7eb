#include "sales/documentlists.h"

#include "core/datafunctions.h"
#include "core/distinctlist.h"
#include "platform/database.h"

#include <QSqlQuery>

namespace sales {

namespace {

QStringList column(const QString& sql, const QVariantList& params = {}) {
    return core::ColumnTexts(sql, params);
}

// Only the document tables and their header list columns come here.
bool knownList(const QString& table, const QString& col) {
    static const QStringList tables = {QStringLiteral("cqsalequote"), QStringLiteral("cqsalebill"),
                                       QStringLiteral("cqsaleshoukuan")};
    static const QStringList columns = {QStringLiteral("fzhidan"), QStringLiteral("fjingshou"),
                                        QStringLiteral("fyewuyuan"),
                                        QStringLiteral("fcontractno")};
    return tables.contains(table) && columns.contains(col);
}

}  // namespace

QStringList DocumentDistinctValues(const QString& table, const QString& col, bool nonEmpty) {
    if (!knownList(table, col))
        return {};
    return core::DistinctColumnTexts(table, col, nonEmpty);
}

QStringList CustomerNames() {
    return core::ColumnTexts(QStringLiteral(
        "SELECT DISTINCT fname FROM picuslink WHERE FParentID<>0 AND FHide=0"));
}

QStringList LineItemsCache::items(const DocumentKind& kind, int col, const QString& model,
                                  const QString& source) {
    const QString key = QStringLiteral("%1\x1f%2\x1f%3").arg(col).arg(source, model);
    auto it = m_items.constFind(key);
    if (it == m_items.constEnd())
        it = m_items.insert(key, LineColumnItems(kind, col, model, source));
    return it.value();
}

QStringList LineColumnItems(const DocumentKind& kind, int col, const QString& model,
                            const QString& source) {
    const LineColumns& c = kind.columns;
    const QString table = source == QLatin1String("1")   ? QStringLiteral("cqproduct")
                          : source == QLatin1String("2") ? kind.table
                                                         : QString();
    if (col == c.name || col == c.model || col == c.specification) {
        if (table.isEmpty())
            return {};
        if (col == c.name)
            return column(
                QStringLiteral("SELECT DISTINCT fname FROM %1 ORDER BY fname").arg(table));
        if (col == c.model)
            return column(
                QStringLiteral("SELECT DISTINCT fxinghao FROM %1 ORDER BY fxinghao").arg(table));
        return column(QStringLiteral("SELECT DISTINCT fguige FROM %1 WHERE fxinghao=? "
                                     "ORDER BY fguige")
                          .arg(table),
                      {platform::textValue(model)});
    }
    if (col == c.color)
        return column(QStringLiteral("SELECT FName FROM cqColor ORDER BY FItemID"));
    if (col == c.pack)
        return column(QStringLiteral("SELECT FName FROM cqPack ORDER BY FItemID"));
    if (col == c.unit)
        return column(QStringLiteral("SELECT FName FROM cqunit ORDER BY FItemID"));
    if (col == c.company)
        return column(QStringLiteral("SELECT DISTINCT fcompany FROM %1").arg(kind.table));
    return {};
}

}  // namespace sales
