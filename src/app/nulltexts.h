#pragma once
// Quote lines saved before texts were bound as empty text hold NULL in cells
// nobody edited; "column=?" lookups never match NULL. The upgrade mends them.
namespace platform {
class Database;
}

namespace app {

// Sets every NULL text of a quote line (dates aside) to empty text. A partial
// index holds exactly the rows with a NULL text, so on a mended file each
// start reads an empty index instead of the whole table.
void EmptyNullQuoteTexts(platform::Database& db);

}  // namespace app
