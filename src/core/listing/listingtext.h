#pragma once
// A listing as tab-separated lines, as the grid shows it: the caption row,
// then every row in order (subtotal and footer rows included) with the texts
// of its visible columns; hidden columns are left out, a button shows its
// caption, a check box "[ ]". Tabs and line breaks inside a text become
// blanks so that one grid row stays one line. The command-line listing tool
// prints this, and the golden listings of the tests are files of it.
#include "core/listing/listing.h"

namespace core::listing {

QString listingText(const ListingResult& result);

}  // namespace core::listing
