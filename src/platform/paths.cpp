#include "platform/paths.h"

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
    const QString forced = qEnvironmentVariable("VELTRANO_DATA_DIR");
    if (!forced.isEmpty()) {
        QDir().mkpath(forced);
        return QDir(forced).absolutePath();
    }
    QDir app(QCoreApplication::applicationDirPath());
    const QString local = app.filePath(QStringLiteral("data"));
    if (QFileInfo(local).isDir() || app.mkdir(QStringLiteral("data")))
        return local;
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(user);
    return user;
}

}  // namespace platform
