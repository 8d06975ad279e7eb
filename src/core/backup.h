#pragma once
// Backup and restore of the database file, without windows.
//
// A backup ("*.TQS") is a complete SQLite copy of the database, taken by
// SQLite itself so that it is consistent whatever the journal mode, written
// under a temporary name in the target folder and renamed into place. A
// restore looks at the chosen file's header, copies it beside the database,
// checks it (an SQLite file that passes quick_check and holds this system's
// parameter table), brings it up to the current schema there, and only then
// swaps it in under the old file's write lock: the replaced database stays
// as "<name>.bak", and any failure before the swap leaves the database
// exactly as it was. Other seats find the new file at their next transaction
// (platform::DatabaseReplaced).
//
// The half-made files are hidden and named with the process number:
// ".<backup name>.veltrano-backup-<pid>-XXXXXX" in the backup's folder and
// ".<database name>.veltrano-restore-<pid>-XXXXXX" beside the database.
#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

class QTemporaryFile;

namespace platform {
class Database;
}

namespace core {

inline const QString kBackupSuffix = QStringLiteral("TQS");
inline const QString kBackupExists = QStringLiteral("文件已存在，备份失败。");
inline const QString kNotSystemBackup =
    QStringLiteral("所选文件不是本系统的备份文件，还原失败。数据未作任何改动。");

// A refused or failed backup or restore; message() is the text for the user.
class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// "TorvikVeltrano" + the day as yyyy-MM-dd + ".TQS".
QString ProposedBackupName(const QDate& day);

// Writes a backup of the open database to `target`, readable by its owner
// only. An existing target is refused with kBackupExists and left alone; a
// copy that fails leaves no file behind. Half-made backups of this user's
// killed runs in the target's folder are removed first. Not inside a
// transaction.
void BackupDatabase(platform::Database& db, const QString& target);

// Brings a checked copy up to the program's schema (the start-up upgrade);
// throws on a file it cannot use (a BackupError is shown as it is).
using DatabasePreparation = std::function<void(platform::Database&)>;

// A checked and prepared copy of a backup, waiting beside the database.
// Dropping it removes the copy.
class RestoreCopy {
public:
    RestoreCopy(std::unique_ptr<QTemporaryFile> file, const QString& databasePath);
    ~RestoreCopy();
    RestoreCopy(RestoreCopy&&) noexcept;
    RestoreCopy& operator=(RestoreCopy&&) noexcept;
    QString copyPath() const;
    QString databasePath() const { return m_databasePath; }

private:
    friend void ReplaceDatabase(platform::Database& db, RestoreCopy& copy);
    std::unique_ptr<QTemporaryFile> m_file;
    QString m_databasePath;
};

// Copies `source` beside `databasePath`, checks it and runs `prepare` on it.
// Refuses (BackupError) a missing file, a file that is not a sound SQLite
// database (a wrong header or size is refused before anything is copied), or
// one of another program; nothing of the database changes.
RestoreCopy PrepareRestore(const QString& source, const QString& databasePath,
                           const DatabasePreparation& prepare = {});

// Puts the prepared copy in place of the database `db` has open: holding the
// old file's exclusive lock (waiting for other seats like any write), keeps
// it as "<database>.bak" (owner-only), removes stale log files, renames the
// copy over it, and opens `db` on the new file. On failure `db` is open on
// the unchanged old file and BackupError says why.
void ReplaceDatabase(platform::Database& db, RestoreCopy& copy);

// Removes the restore copies beside the database that this user's killed
// runs left (those of earlier versions, named without a process, once they
// are a day old).
void RemoveAbandonedRestoreCopies(const QString& databasePath);

// PrepareRestore and ReplaceDatabase in one, for the database `db` has open.
void RestoreDatabase(platform::Database& db, const QString& source,
                     const DatabasePreparation& prepare = {});

}  // namespace core
