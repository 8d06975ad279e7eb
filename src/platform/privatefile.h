#pragma once
// Files only their owner may read: the database and its backups.
#include <QString>

namespace platform {

// Creates an empty file readable and writable by the owner only; false when
// it exists already or cannot be made (an existing file is left alone).
bool createPrivateFile(const QString& path);

// Restricts an existing file to its owner (read and write).
bool restrictToOwner(const QString& path);

}  // namespace platform
