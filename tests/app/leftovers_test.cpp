// What crashed runs leave behind goes at the next start; what a running
// process still uses, what is not ours and what only looks alike stays.
#include "app/leftovers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A process number that no running process has: one that has just ended.
qint64 endedProcess() {
    QProcess p;
    p.start(QStringLiteral("true"), {});
    p.waitForFinished();
    return p.processId() > 0 ? p.processId() : 999999999;
}

void touch(const QString& path, int daysOld = 0) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.flush();  // a later flush would set the time again
    f.setFileTime(QDateTime::currentDateTime().addDays(-daysOld), QFileDevice::FileModificationTime);
}

QStringList names(const QString& folder) {
    QStringList out = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    out.sort();
    return out;
}

}  // namespace

TEST(Leftovers, AbandonedBuildsAndPageFoldersGoTheRestStays) {
    QTemporaryDir data, temp;
    const QString ended = QString::number(endedProcess());
    const QString running = QString::number(QCoreApplication::applicationPid());
    const QDir d(data.path()), t(temp.path());

    touch(d.filePath("deruro.db"));
    touch(d.filePath("deruro.db.building-" + ended + "-aB3dE9"));
    touch(d.filePath("deruro.db.building-" + ended + "-aB3dE9-journal"));
    touch(d.filePath("deruro.db.building-" + running + "-Zz9Zz9"));  // being built now
    touch(d.filePath("deruro.db.building-Old123"), 3);                 // earlier version, old
    touch(d.filePath("deruro.db.building-New123"));                    // earlier version, recent
    touch(d.filePath("notes.building.txt"));

    const QStringList folders = {"veltrano-pages-" + ended + "-Ab12Cd", "veltrano-pages-" + running + "-Ef34Gh",
                                 "veltrano-pages-Ij56Kl", "other-pages-" + ended};
    for (const QString& dir : folders) {
        ASSERT_TRUE(t.mkdir(dir));
        touch(t.filePath(dir + "/1.Tmp"));
    }
    touch(t.filePath("veltrano-pages-" + ended + "-Mn78Op"));  // a file, not a page folder

    app::RemoveLeftovers(data.path(), temp.path());

    EXPECT_EQ(names(data.path()),
              QStringList({"deruro.db", "deruro.db.building-" + running + "-Zz9Zz9", "deruro.db.building-New123",
                           "notes.building.txt"}));
    QStringList kept = {"other-pages-" + ended, "veltrano-pages-" + ended + "-Mn78Op",
                        "veltrano-pages-" + running + "-Ef34Gh", "veltrano-pages-Ij56Kl"};
    kept.sort();
    EXPECT_EQ(names(temp.path()), kept);
}
