#pragma once
// Indexes that the windows' look-ups, lists, ranges and the balance, cost and
// delivery-sync queries need on large files. Part of the schema: the upgrade
// calls EnsureIndexes at every start; a file that has them all is not touched,
// and only the missing ones are built.
#include <QStringList>

#include <functional>

namespace platform {
class Database;
}

namespace app {

// Every CREATE INDEX IF NOT EXISTS statement, in build order.
QStringList IndexStatements();
// The statements whose index the file does not have yet.
QStringList MissingIndexStatements(const platform::Database& db);
// The index's name in one of the statements above.
QString IndexName(const QString& statement);

// Builds the missing indexes in one transaction. `progress` (when given) is
// called before each with (done, total), e.g. for a progress dialog.
void EnsureIndexes(platform::Database& db,
                   const std::function<void(int done, int total)>& progress = {});

}  // namespace app
