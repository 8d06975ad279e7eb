/*
 * Answers the list requests of the document editors from the database. Header-column texts pass a
 * fixed allow-list of tables and columns. Customer names come from picuslink. Each line cell gets
 * its own drop-down rows. Table and column names reach SQL only after the allow-list or the source
 * switch picks them, while cell values such as the model are bound as parameters.
 */
#include "sales/documentlists.h"

#include "core/distinctlist.h"
#include "platform/database.h"
#include "platform/packedrows.h"

namespace sales {

namespace {

// Only the document tables and their header list columns come here.
bool knownList(const QString& table, const QString& col) {
    // Both lists must match exactly, with case counted by QStringList::contains. For example,
    // ("cqsalebill", "fzhidan") passes and ("cqsalebill", "fname") does not.
    static const QStringList tables = {QStringLiteral("cqsalequote"), QStringLiteral("cqsalebill"),
                                       QStringLiteral("cqsaleshoukuan")};
    static const QStringList columns = {QStringLiteral("fzhidan"), QStringLiteral("fjingshou"),
                                        QStringLiteral("fyewuyuan"),
                                        QStringLiteral("fcontractno")};
    return tables.contains(table) && columns.contains(col);
}

}  // namespace

QStringList DocumentDistinctValues(const QString& table, const QString& col, bool nonEmpty) {
    // An unknown pair gives an empty list without any query, so only listed names are handed on as
    // table and column.
    if (!knownList(table, col))
        return {};
    return core::DistinctColumnTexts(table, col, nonEmpty);
}

std::shared_ptr<const platform::PackedRows> CustomerRows() {
    // Only rows with a nonzero FParentID and FHide 0 count, and DISTINCT folds a name found under
    // several parents into one entry.
    return core::ColumnRows(
        QStringLiteral("SELECT DISTINCT fname FROM picuslink WHERE FParentID<>0 AND FHide=0"));
}

QStringList CustomerNames() {
    return core::FirstColumnTexts(*CustomerRows());
}

std::shared_ptr<const platform::PackedRows> LineColumnRows(const DocumentKind& kind, int col,
                                                           const QString& model, const QString& source) {
    const LineColumns& c = kind.columns;
    // Source "1" reads the product library and "2" the kind's own table. Any other source leaves
    // table empty, so name, model and specification fall back to the plain list below.
    const QString table = source == QLatin1String("1")   ? QStringLiteral("cqproduct")
                          : source == QLatin1String("2") ? kind.table
                                                         : QString();
    // The whole-table lists are read by seeking an index (as the DISTINCT
    // statements give them, in their order), so a list of a few names costs
    // a few seeks however many products or lines the file holds.
    if (col == c.name || col == c.model || col == c.specification) {
        if (table.isEmpty())
            return std::make_shared<platform::PackedRows>(1);
        if (col == c.specification)
            return core::ColumnRows(
                QStringLiteral("SELECT DISTINCT fguige FROM %1 WHERE fxinghao=? ORDER BY fguige").arg(table),
                {platform::textValue(model)});
        return core::DistinctColumnRows(table, col == c.name ? QStringLiteral("fname") : QStringLiteral("fxinghao"),
                                        false, true);
    }
    if (col == c.color)
        return core::ColumnRows(QStringLiteral("SELECT FName FROM cqColor ORDER BY FItemID"));
    if (col == c.pack)
        return core::ColumnRows(QStringLiteral("SELECT FName FROM cqPack ORDER BY FItemID"));
    if (col == c.unit)
        return core::ColumnRows(QStringLiteral("SELECT FName FROM cqunit ORDER BY FItemID"));
    // Companies always come from the kind's own table, whatever the source.
    if (col == c.company)
        return core::DistinctColumnRows(kind.table, QStringLiteral("fcompany"), false);
    return std::make_shared<platform::PackedRows>(1);
}

}  // namespace sales
