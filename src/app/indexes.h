#pragma once
// Indexes that the balance, cost, delivery-sync and list queries need on large
// files. Part of the schema: the upgrade calls EnsureIndexes at every start;
// each is CREATE INDEX IF NOT EXISTS, so a current file is left unchanged.
#include <QStringList>

namespace platform {
class Database;
}

namespace app {

QStringList IndexStatements();
void EnsureIndexes(platform::Database& db);

}  // namespace app
