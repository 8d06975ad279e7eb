#pragma once
// Stored values as the document grids show them: the one place where a
// store's values become grid text.
#include <QString>
#include <QVariant>

namespace sales {

// A stored text (or any value) as the grid shows it; empty for NULL.
QString gridText(const QVariant& value);

// A stored number formatted with a number pattern; NULL shows empty, and so
// does 0 when zeroBlank (the quote blanks zeros, the bill shows them). A
// value that is not a number shows as stored.
QString gridNumber(const QVariant& value, const QString& pattern, bool zeroBlank);

}  // namespace sales
