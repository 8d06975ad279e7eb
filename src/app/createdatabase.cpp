#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "app/database_setup.h"
#include "app/deliveredschema.h"
#include "app/delivereddata.h"
#include "app/startercatalogue.h"
#include "platform/database.h"
#include "platform/paths.h"
#include "platform/privatefile.h"

namespace app {

DatabaseStartError::DatabaseStartError(const QString& path, const QString& cause)
    : std::runtime_error(QStringLiteral("%1: %2").arg(path, cause).toStdString()),
      m_path(path),
      m_cause(cause) {}

QString DatabaseStartError::text() const {
    return QStringLiteral("数据库文件无法使用：\n%1\n\n%2").arg(QDir::toNativeSeparators(m_path), m_cause);
}

QString DefaultDatabasePath() {
    return QDir(platform::dataFolder()).filePath(kDatabaseFileName);
}

void CreateDeliveredDatabase(const QString& path) {
    if (QFileInfo::exists(path))
        throw DatabaseStartError(path, QStringLiteral("文件已存在，不会覆盖。"));
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
        throw DatabaseStartError(path, QStringLiteral("无法建立文件夹 %1").arg(target.absolutePath()));

    // Build beside the target under a private temporary name and move it into
    // place only when complete: a failed build leaves no half-made database,
    // and the move never replaces a file that appeared meanwhile.
    QString building;
    {
        // Named with this process, so a later start knows when it is abandoned.
        QTemporaryFile tmp(target.absoluteFilePath() +
                           QStringLiteral(".building-%1-XXXXXX").arg(QCoreApplication::applicationPid()));
        tmp.setAutoRemove(false);
        if (!tmp.open())
            throw DatabaseStartError(path, tmp.errorString());
        building = tmp.fileName();
    }
    platform::restrictToOwner(building);
    try {
        platform::Database db;
        db.open(building, false);
        platform::Transaction tx(db);
        createDeliveredSchema(db);
        insertDeliveredRows(db);
        insertStarterCatalogue(db);
        tx.commit();
        db.close();
    } catch (const platform::SqlError& e) {
        QFile::remove(building);
        throw DatabaseStartError(path, e.message());
    }
    if (!QFile::rename(building, path)) {
        QFile::remove(building);
        throw DatabaseStartError(path, QStringLiteral("无法建立数据库文件。"));
    }
}

}  // namespace app
