/*
 * Matches leftovers by name and lets platform::RemoveAbandoned decide on each; the optional first
 * capture of each pattern is the process number, absent in older names.
 */
#include "app/leftovers.h"

#include "app/database_setup.h"
#include "core/backup.h"
#include "platform/abandonedfiles.h"

#include <QRegularExpression>

namespace app {

void RemoveLeftovers(const QString& dataFolder, const QString& tempFolder) {
    static const QRegularExpression building(
        QStringLiteral("^.+\\.building-(?:(\\d+)-)?[A-Za-z0-9]{6}(?:-journal|-wal|-shm)?$"));
    static const QRegularExpression pages(QStringLiteral("^veltrano-pages-(?:(\\d+)-)?[A-Za-z0-9]{6}$"));
    platform::RemoveAbandoned(dataFolder, building, QDir::Files | QDir::System);
    // An empty folder would make QDir resolve against the current folder.
    if (!dataFolder.isEmpty())
        core::RemoveAbandonedRestoreCopies(QDir(dataFolder).filePath(kDatabaseFileName));
    platform::RemoveAbandoned(tempFolder, pages, QDir::Dirs);
}

}  // namespace app
