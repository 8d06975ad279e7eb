#pragma once
// The lists the quote window offers: header lists, customers, the drop-down
// items of the line cells and the header hints of the line grid.
#include "sales/documentlists.h"

#include <QString>
#include <QStringList>

namespace sales {

// The distinct texts of the header lists (made by, handled by, salesperson);
// the customer names are documentlists' CustomerNames.
QStringList QuoteDistinctValues(const QString& column);

// The drop-down items of a line cell, read afresh for every edit: names,
// models and specs (of the model) from the product library (source "1") or
// from earlier quotes ("2"); colours, packings, units; earlier companies.
QStringList QuoteColumnItems(int col, const QString& model, const QString& source);

// The header hints of the line grid by column (FHint of the grid settings).
QStringList QuoteHeaderHints();

}  // namespace sales
