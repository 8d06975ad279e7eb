#pragma once
// Turning chosen quote lines into the lines of a new bill: each keeps the
// keys of its quote line, takes the quantity still to deliver and its amount.
#include "sales/billstore.h"

#include <QList>

namespace sales {

struct QuoteLineRef {
    qlonglong interId = 0;  // the quote's FInterID
    qlonglong entryId = 0;  // the line's FEntryID
};

struct ImportedQuoteLines {
    BillHeader header;  // customer, contract, address, invoice number, memo and
                        // the three names of the first line's quote
    BillLines lines;    // in the order of the references, numbered 1..n
};

// Reads the referenced quote lines. A line that is no longer stored is left
// out. Quantity: fqty - FOutQty with QtyFormat; price with PriceFormat;
// amount their product ("0.00"); personal cost as stored.
ImportedQuoteLines ReadQuoteLinesForBill(const QList<QuoteLineRef>& refs,
                                         const BillSettings& settings);

}  // namespace sales
