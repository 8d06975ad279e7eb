#pragma once
// The lists the document editors offer: names used on earlier documents,
// customers, and the drop-down items of the line cells.
#include "sales/documentkind.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platform {
class PackedRows;
}

namespace sales {

// The distinct texts of a header list column of the kind's table (made by,
// handled by, salesperson, contract number); nonEmpty leaves out the empty one.
QStringList DocumentDistinctValues(const QString& table, const QString& column, bool nonEmpty);

// The customer names of the customer boxes; as packed rows for the boxes
// themselves (platform::setLongListRows), as texts for the rest.
std::shared_ptr<const platform::PackedRows> CustomerRows();
QStringList CustomerNames();

// The drop-down items of a line cell, read afresh each time the cell's
// editor opens: names, models and specifications (of the model) from the
// product library (source "1") or from the kind's earlier documents ("2");
// colours, packings, units; earlier companies of the kind's table.
std::shared_ptr<const platform::PackedRows> LineColumnRows(const DocumentKind& kind, int col,
                                                           const QString& model, const QString& source);

}  // namespace sales
