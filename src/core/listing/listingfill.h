#pragma once
// Puts a computed listing into a grid model: captions (centred), the rows in
// one bulk fill, then the attributes of the row kinds (subtotal colour,
// centred captions, right-aligned sums), check boxes and buttons, hidden and
// fixed-width columns. The model keeps no notion of groups; the kind of each
// row stays in the ListingResult.
#include "core/listing/listing.h"

namespace core::listing {

// Replaces the grid's whole content and layout with the listing. Columns
// without a fixed width get the default width back, so the window sizes them
// to their texts afterwards (hidden columns stay hidden).
void fillGrid(platform::GridModel& grid, const ListingResult& result);

// The grid row of the first row of a kind, or -1.
int firstRowOfKind(const ListingResult& result, RowKind kind);

}  // namespace core::listing
