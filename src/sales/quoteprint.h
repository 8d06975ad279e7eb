#pragma once
// What a printed quote hands to the report: the named values and the query
// of its lines.
#include "sales/documentprint.h"
#include "sales/quotestore.h"

#include <QString>
#include <QStringList>

namespace sales {

inline const QString kQuoteTemplate = QStringLiteral("报价单.vlt");

// What a printed quote hands to the report: names and values, and the query of
// the lines under the dataset name "qx".
using QuotePrintData = DocumentPrintData;
QuotePrintData BuildQuotePrint(const QString& interId, const QuoteHeader& header);

}  // namespace sales
