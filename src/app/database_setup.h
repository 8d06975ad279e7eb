#pragma once
// Creating, opening and upgrading the database file of the system.
//
//   app::CreateDeliveredDatabase(path)  the database as it ships: schema,
//                                       parameter rows 1-15, grid settings,
//                                       small lists, knowledge, starter
//                                       catalogue; the state before the upgrade.
//   app::UpgradeDatabase(db)            brings a file up to the current schema
//                                       in one transaction; changes nothing on a
//                                       current file.
//   app::InitDatabase(path)             opens `path` as Database::instance(),
//                                       checks it is ours, upgrades it, loads
//                                       SysParas (core::LoadSysParas). The main
//                                       window does NOT call it again: start-up
//                                       runs it before the window is created.
//   app::DefaultDatabasePath()          <data folder>/deruro.db
#include <QString>

#include <functional>
#include <stdexcept>

namespace platform {
class Database;
}

namespace app {

// Name of the database file in the data folder.
inline const QString kDatabaseFileName = QStringLiteral("deruro.db");

// The first tip, also shown in the main window's tip panel before any tip.
inline const QString kWelcomeTip =
    QStringLiteral("欢迎使用Torvik(CABLE)系列软件   登录www.torvik-cable.cn获取更多...");

// A database file that cannot be used: the text names the path and the cause.
class DatabaseStartError : public std::runtime_error {
public:
    DatabaseStartError(const QString& path, const QString& cause);
    QString path() const { return m_path; }
    QString cause() const { return m_cause; }
    QString text() const;  // the one message shown to the user

private:
    QString m_path;
    QString m_cause;
};

// Writes the delivered database to `path`, readable by the owner only. Refuses
// (DatabaseStartError) when the file exists: an existing file is never touched.
void CreateDeliveredDatabase(const QString& path);

// The schema upgrade, in one transaction on `db`; rolls back and rethrows on failure.
// `indexProgress` (when given) hears the build of missing indexes (EnsureIndexes).
using IndexProgress = std::function<void(int done, int total)>;
void UpgradeDatabase(platform::Database& db, const IndexProgress& indexProgress = {});
void UpgradeDatabase();  // on Database::instance()

// Whether `db` holds the tables that make it a database of this system;
// throws platform::SqlError when the file is not a readable SQLite database.
bool IsSystemDatabase(const platform::Database& db);

// A backup about to be restored, opened as `db`: refuses (core::BackupError) a file
// that is not a database of this system, then upgrades it, so that the
// program never meets an old schema after the swap.
void PrepareRestoredDatabase(platform::Database& db);

// Opens, checks, upgrades and loads SysParas; DatabaseStartError on any failure,
// with the connection closed again.
void InitDatabase(const QString& path, const IndexProgress& indexProgress = {});

// Refuses (DatabaseStartError naming the file or folder and why) a database
// file, or its folder, that cannot be written; touches neither.
void CheckDatabaseWritable(const QString& path);

// <data folder>/deruro.db
QString DefaultDatabasePath();

}  // namespace app
