/*
 * Deletes the entries of a folder whose names match a pattern and that look abandoned. When the
 * pattern's first capture is nonempty, it is read as a process number and the entry counts as
 * abandoned once that process no longer runs. Otherwise the entry counts as abandoned once it is
 * more than a day old.
 */
#include "platform/abandonedfiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <limits>
#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

// Whether a process with this number runs (also one of another user).
bool processRuns(qint64 pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 only tests whether the process exists. EPERM means it exists but belongs to another
    // user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool abandoned(const QFileInfo& info, const QString& pid) {
    // Symbolic links and entries owned by another user are never removed.
    if (info.isSymLink() || info.ownerId() != ::geteuid())
        return false;
    if (pid.isEmpty())
        return info.lastModified().secsTo(QDateTime::currentDateTime()) > 24 * 3600;
    return !processRuns(pid.toLongLong());
}

}  // namespace

void RemoveAbandoned(const QString& folder, const QRegularExpression& name, QDir::Filters filter) {
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    // Hidden entries are included so that dot-named ones are found, while . and .. are excluded.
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

}  // namespace platform
