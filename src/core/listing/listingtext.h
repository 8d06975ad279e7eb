#pragma once
// A listing as tab-separated lines, as the grid shows it: the caption row,
// then every row in order (subtotal and footer rows included) with the texts
// of its visible columns; hidden columns are left out, a button shows its
// caption, a check box "[ ]". Tabs and line breaks inside a text become
// blanks so that one grid row stays one line. The command-line listing tool
// writes this as it goes, and the golden listings of the tests are files of it.
#include "core/listing/listing.h"

#include <QByteArrayView>

#include <functional>

namespace core::listing {

QString listingText(const ListingResult& result);

// The same lines as UTF-8, handed to `sink` in pieces of about 64 KB while
// they are made, so a long listing is written without one text of it all.
void writeListingText(const ListingResult& result, const std::function<void(QByteArrayView)>& sink);

}  // namespace core::listing
