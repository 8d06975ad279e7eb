/*
 * Turns a ListKind into the statements of a list window and runs its deletions on the shared
 * database. Class and search listings add the kind's item filter, then the class column or the
 * search condition, then its order, to the grid's select, binding the class id or the search terms
 * as parameters.
 */
#include "masterdata/listkind.h"

#include "core/datafunctions.h"
#include "core/searchcondition.h"
#include "platform/database.h"

namespace masterdata {

QString listSelectSql(const ListKind& kind) {
    return core::GridSelectSql(kind.gridKey, kind.table);
}

BoundSql classListQuery(const ListKind& kind, int classId, const QString& selectSql) {
    // Table, filter and columns are the kind's own fixed texts, never input.
    return {(selectSql.isEmpty() ? listSelectSql(kind) : selectSql) + QStringLiteral(" WHERE ") +
                kind.itemFilter + QStringLiteral(" AND ") + kind.classColumn +
                QStringLiteral("=? ORDER BY ") + kind.classOrder,
            {classId}};
}

BoundSql searchListQuery(const ListKind& kind, const QString& text, const QString& selectSql) {
    const BoundSql condition = core::SearchCondition(text, kind.searchColumns);
    // An empty statement tells the caller there is nothing to search.
    if (condition.sql.isEmpty())
        return {};
    return {(selectSql.isEmpty() ? listSelectSql(kind) : selectSql) + QStringLiteral(" WHERE ") +
                kind.itemFilter + QStringLiteral(" AND ") + condition.sql +
                QStringLiteral(" ORDER BY ") + kind.searchOrder,
            condition.params};
}

bool classHasItems(const ListKind& kind, int classId) {
    // No item filter is applied here, so hidden items also keep a class from being deleted.
    return core::GetRecordCount(kind.table, QStringLiteral("*"), QStringLiteral("where FParentID=?"),
                                {classId}) > 0;
}

bool deleteClassIfEmpty(const ListKind& kind, int classId) {
    platform::Database& db = platform::Database::instance();
    // The count and the delete share one transaction; commit is reached only after the delete.
    platform::Transaction tx(db);
    if (classHasItems(kind, classId))
        return false;
    // FParentID=0 limits the delete to a class row, so an item's id never deletes the item.
    db.execute(QStringLiteral("DELETE FROM %1 WHERE FItemID=? AND FParentID=0").arg(kind.table), {classId});
    tx.commit();
    return true;
}

void deleteListItem(const ListKind& kind, int key) {
    platform::Database::instance().execute(
        QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(kind.table, kind.keyColumn), {key});
}

// Every "%1" in the text is replaced in one pass. A "%1" inside the name itself is not replaced
// again.
QString listMessage(const QString& text, const QString& name) {
    return QString(text).replace(QStringLiteral("%1"), name);
}

}  // namespace masterdata
