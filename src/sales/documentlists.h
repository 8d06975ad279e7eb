#pragma once
// The lists the document editors offer: names used on earlier documents,
// customers, and the drop-down items of the line cells.
#include "sales/documentkind.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace sales {

// The distinct texts of a header list column of the kind's table (made by,
// handled by, salesperson, contract number); nonEmpty leaves out the empty one.
QStringList DocumentDistinctValues(const QString& table, const QString& column, bool nonEmpty);

// The customer names of the customer boxes.
QStringList CustomerNames();

// The drop-down items of a line cell, read afresh for every edit: names,
// models and specifications (of the model) from the product library (source
// "1") or from the kind's earlier documents ("2"); colours, packings, units;
// earlier companies of the kind's table.
QStringList LineColumnItems(const DocumentKind& kind, int col, const QString& model,
                            const QString& source);

// The line cells' lists read once per window: a list (column, source, model)
// is read the first time a cell asks for it and reused until clear(), which
// the window calls when it sets up a new document.
class LineItemsCache {
public:
    QStringList items(const DocumentKind& kind, int col, const QString& model, const QString& source);
    void clear() { m_items.clear(); }

private:
    QHash<QString, QStringList> m_items;
};

}  // namespace sales
