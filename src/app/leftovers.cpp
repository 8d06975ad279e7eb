#include "app/leftovers.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace app {

namespace {

bool processRuns(qint64 pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Whether a leftover named with `pid` (empty: named without one) is free to go.
bool abandoned(const QFileInfo& info, const QString& pid) {
    if (info.isSymLink() || info.ownerId() != ::geteuid())
        return false;
    if (pid.isEmpty())
        return info.lastModified().secsTo(QDateTime::currentDateTime()) > 24 * 3600;
    return !processRuns(pid.toLongLong());
}

void removeMatching(const QString& folder, const QRegularExpression& name, QDir::Filters filter) {
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(filter | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = name.match(info.fileName());
        if (!m.hasMatch() || !abandoned(info, m.captured(1)))
            continue;
        if (info.isDir())
            QDir(info.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(info.absoluteFilePath());
    }
}

}  // namespace

void RemoveLeftovers(const QString& dataFolder, const QString& tempFolder) {
    static const QRegularExpression building(
        QStringLiteral("^.+\\.building-(?:(\\d+)-)?[A-Za-z0-9]{6}(?:-journal|-wal|-shm)?$"));
    static const QRegularExpression pages(QStringLiteral("^veltrano-pages-(?:(\\d+)-)?[A-Za-z0-9]{6}$"));
    if (!dataFolder.isEmpty())
        removeMatching(dataFolder, building, QDir::Files | QDir::System);
    if (!tempFolder.isEmpty())
        removeMatching(tempFolder, pages, QDir::Dirs);
}

}  // namespace app
