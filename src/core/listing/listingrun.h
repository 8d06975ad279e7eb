#pragma once
// Computing a listing while the window stays painted: the statement runs on a
// connection of its own in a worker thread, the window shows the busy cursor,
// and a progress window with the rows read so far appears when the work takes
// longer than a second. User input waits until the listing is done, so no
// command can start a second run or change the window meanwhile.
//
//   const ListingResult r = computeListingBusy(listing, statement, formats, this);
//   fillGrid(*grid, r);
#include "core/listing/listingcompute.h"

class QWidget;

namespace core::listing {

ListingResult computeListingBusy(const Listing& listing, const Statement& statement, const Formats& formats,
                                 QWidget* parent, const QString& progressText = QStringLiteral("正在生成报表"));

}  // namespace core::listing
