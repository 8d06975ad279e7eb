#pragma once
// The one computation of every listing: result rows in, rows of explicit
// kinds out (details, a subtotal after each group, the footer).
#include "core/listing/listing.h"

#include <QVariant>

#include <functional>

namespace platform {
class Database;
}

namespace core::listing {

// Hears the number of result rows read so far, every few thousand rows.
using Progress = std::function<void(int rowsRead)>;

// Runs the statement on the program's connection (or on `db`) and computes
// its listing.
ListingResult computeListing(const Listing& listing, const Statement& statement, const Formats& formats);
ListingResult computeListing(const Listing& listing, const Statement& statement, const Formats& formats,
                             platform::Database& db, const Progress& progress = {});

// The same over rows already in memory (each in result-column order).
ListingResult computeListing(const Listing& listing, const QList<QVariantList>& records, const Formats& formats);

// The rows a listing's set-up leaves before its statement runs: one blank
// row and, when the listing shows one, a blank footer row.
ListingResult setUpListing(const Listing& listing);

// The group key of a row: the text of a single field as it stands; several
// fields each prefixed with their length, so that no two different tuples
// give one key whatever characters the data hold.
QString groupKey(const QStringList& parts);

}  // namespace core::listing
