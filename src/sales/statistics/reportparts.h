#pragma once
// Pieces the statistics reports share: the date range and filter conditions,
// the per-key balance sums, and each page's listings and statements. Used by
// the report table (statisticsreports.cpp) only.
#include "core/listing/listing.h"
#include "sales/statistics/statisticsreports.h"

namespace sales::statparts {

using core::listing::Listing;
using core::listing::Statement;

// " AND fdate >= ? AND fdate < ?" (whole days, both picker days included)
// with its two values appended to `params`.
QString dateRange(const ReportInputs& in, QVariantList& params);
// " AND <column> LIKE ? ESCAPE '\'" keeping the rows whose column contains
// the filter text literally; empty for an empty filter. A text too long for
// a search is refused with the search boxes' message.
QString filterClause(const QString& column, const QString& filter, QVariantList& params);

// Balances by key, computed once per key and joined to the rows instead of
// a look-up per row. `billColumn`/`paymentColumn` name the key columns
// (fcs/fcs, fcontractno/fcontractno, fchepai/FInvoiceNo).
QString billSumsByKey(const char* billColumn);        // (SELECT col AS k, SUM(famount) AS amount ...)
QString paymentSumsByKey(const char* paymentColumn);  // the same over the payments

// Records (pages 0, 2, 3).
Listing billRecordsListing();
Statement billRecordsStatement(const ReportInputs& in);
Listing quoteRecordsListing();
Statement quoteRecordsStatement(const ReportInputs& in, QuoteChoice choice);
Listing paymentRecordsListing(platform::Database& db);
Statement paymentRecordsStatement(const ReportInputs& in);

// Delivery summaries (page 1).
Listing summaryListing(SummaryChoice choice);
Statement summaryStatement(const ReportInputs& in, SummaryChoice choice);

// Receivables (page 4).
Listing receivablesListing(ReceivablesChoice choice);
Statement receivablesStatement(const ReportInputs& in, ReceivablesChoice choice);

}  // namespace sales::statparts
