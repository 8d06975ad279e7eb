#pragma once
// Quote lines saved before texts were bound as empty text hold NULL in cells
// nobody edited; "column=?" lookups never match NULL. The upgrade mends them.
#include <functional>

namespace platform {
class Database;
}

namespace app {

// Sets every NULL text of a quote line (dates aside) to empty text. A partial
// index holds exactly the rows with a NULL text, so on a mended file each
// start reads an empty index instead of the whole table. On an older file
// this rewrites every quote line: `progress` (when given) hears (done, total)
// before each part and once at the end, as the index build does; a file with
// nothing to mend calls it never.
void EmptyNullQuoteTexts(platform::Database& db, const std::function<void(int done, int total)>& progress = {});

}  // namespace app
