#pragma once
// Files and folders only their owner may use: the database, its backups,
// the data folder and the single-instance folder.
#include <QString>

namespace platform {

// Restricts an existing file to its owner (read and write).
bool restrictToOwner(const QString& path);

// Makes the folder (and missing parents) when it is not there, the folder
// itself owner-only (0700); an existing folder keeps its mode. True when the
// folder exists afterwards.
bool makePrivateFolder(const QString& path);

// Whether the folder can be trusted with files that decide what the program
// does (a lock, a socket): a real folder, not a link, of this user, that no
// one else may write. A folder of this user that others may only read or
// enter is made owner-only first.
bool isTrustedPrivateFolder(const QString& path);

}  // namespace platform
