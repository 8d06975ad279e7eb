#pragma once
// The lists the quote window offers: header lists, customers and the header
// hints of the line grid.
#include "sales/documentlists.h"

#include <QString>
#include <QStringList>

namespace sales {

// The distinct texts of the header lists (made by, handled by, salesperson);
// the customer names are documentlists' CustomerNames.
QStringList QuoteDistinctValues(const QString& column);

// The header hints of the line grid by column (FHint of the grid settings).
QStringList QuoteHeaderHints();

}  // namespace sales
