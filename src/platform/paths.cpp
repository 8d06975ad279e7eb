/*
 * Works out where the program's files live: the executable's folder, and a data folder taken from
 * an environment override, else a folder beside the executable, else the user's writable data
 * location.
 */
#include "platform/paths.h"

#include "platform/privatefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

QString appPath() {
    QString p = QCoreApplication::applicationDirPath();
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

QString dataFolder() {
    // A data folder the program makes is its user's alone, like the database.
    const QString forced = qEnvironmentVariable("VELTRANO_DATA_DIR");
    if (!forced.isEmpty()) {
        // The override is returned even when the folder could not be made.
        makePrivateFolder(forced);
        return QDir(forced).absolutePath();
    }
    QDir app(QCoreApplication::applicationDirPath());
    const QString local = app.filePath(QStringLiteral("data"));
    if (QFileInfo(local).isDir() || makePrivateFolder(local))
        return local;
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    makePrivateFolder(user);
    return user;
}

}  // namespace platform
