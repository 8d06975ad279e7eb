#pragma once
// Files only their owner may read: the database and its backups.
#include <QString>

namespace platform {

// Restricts an existing file to its owner (read and write).
bool restrictToOwner(const QString& path);

}  // namespace platform
