/*
 * Opens and checks the program's SQLite file. A file counts as this system's database only when
 * six core tables exist. Such a file is then upgraded, with index progress at start, before the
 * system parameters are loaded, and restored backups go through the same check.
 */
#include <QSet>
#include <QSqlQuery>

#include "app/database_setup.h"
#include "core/backup.h"
#include "core/sysparas.h"
#include "platform/database.h"

namespace app {

// Table names are lowercased before the check, so the mixed-case picxGridsetting matches its
// lowercase entry.
bool IsSystemDatabase(const platform::Database& db) {
    // Reading the catalogue fails on a file that is not an SQLite database.
    QSqlQuery q = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
    QSet<QString> names;
    while (q.next())
        names.insert(q.value(0).toString().toLower());
    for (const char* t : {"pisysparameter", "picxgridsetting", "cqsalequote", "cqsalebill",
                          "cqsaleshoukuan", "cqproduct"})
        if (!names.contains(QString::fromLatin1(t)))
            return false;
    return true;
}

void PrepareRestoredDatabase(platform::Database& db) {
    if (!IsSystemDatabase(db))
        throw core::BackupError(core::kNotSystemBackup);
    UpgradeDatabase(db);
}

void InitDatabase(const QString& path, const IndexProgress& indexProgress) {
    platform::Database& db = platform::Database::instance();
    try {
        db.open(path, false);
        if (!IsSystemDatabase(db))
            throw DatabaseStartError(path, QStringLiteral("这不是本系统的数据库（缺少系统参数表等）。"));
        UpgradeDatabase(db, indexProgress);
        core::LoadSysParas(db);
    } catch (const DatabaseStartError&) {
        db.close();
        throw;
    } catch (const platform::SqlError& e) {
        db.close();
        throw DatabaseStartError(path, e.message());
    }
}

}  // namespace app
