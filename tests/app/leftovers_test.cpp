// What crashed runs leave behind goes at the next start; what a running
// process still uses, what is not ours and what only looks alike stays.
#include "app/leftovers.h"

#include "app/database_setup.h"
#include "core/backup.h"
#include "platform/database.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <memory>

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

// ---- restores and backups killed half way

namespace {

// The killed run: a restore that stops inside the preparation of its copy
// (a write open on it, so its journal is there too), or a backup that waits
// for the lock the test holds. Either says when it got there, then waits.
TEST(KilledRunHelper, DISABLED_RestoreOrBackup) {
    const QString database = qEnvironmentVariable("VELTRANO_KILLED_DB");
    const QString other = qEnvironmentVariable("VELTRANO_KILLED_FILE");
    ASSERT_FALSE(database.isEmpty());
    platform::Database db;
    db.open(database);
    if (qEnvironmentVariable("VELTRANO_KILLED_MODE") == QLatin1String("backup")) {
        std::printf("backing up\n");
        std::fflush(stdout);
        core::BackupDatabase(db, other);
        return;
    }
    core::RestoreDatabase(db, other, [](platform::Database& copy) {
        app::PrepareRestoredDatabase(copy);
        copy.begin();
        copy.execute(QStringLiteral("CREATE TABLE killed_here(x INTEGER)"));
        std::printf("prepared\n");
        std::fflush(stdout);
        QThread::sleep(600);
    });
}

std::unique_ptr<QProcess> startKilledRun(const QString& mode, const QString& database, const QString& other) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELTRANO_KILLED_MODE"), mode);
    env.insert(QStringLiteral("VELTRANO_KILLED_DB"), database);
    env.insert(QStringLiteral("VELTRANO_KILLED_FILE"), other);
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_also_run_disabled_tests"),
              QStringLiteral("--gtest_filter=KilledRunHelper.DISABLED_RestoreOrBackup")});
    return p;
}

bool waitForLine(QProcess& p, const QByteArray& line) {
    QByteArray said;
    while (!said.contains(line) && p.waitForReadyRead(60000))
        said += p.readAllStandardOutput();
    return said.contains(line);
}

// Hidden files of the folder whose names carry `mark`.
QStringList hiddenWith(const QString& folder, const QString& mark) {
    QStringList out;
    for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (n.startsWith(QLatin1Char('.')) && n.contains(mark))
            out << n;
    return out;
}

void kill(QProcess& p) {
    p.kill();  // SIGKILL: nothing is cleaned up
    p.waitForFinished(10000);
}

}  // namespace

TEST(KilledRuns, RestoreCopiesOfKilledRunsGoAtTheNextStart) {
    testsupport::ScopedDeliveredDatabase scoped;
    QTemporaryDir out, temp;
    const QString backup = QDir(out.path()).filePath(QStringLiteral("b.TQS"));
    core::BackupDatabase(platform::Database::instance(), backup);
    const QString data = scoped.folder();
    for (int run = 0; run < 3; ++run) {
        auto p = startKilledRun(QStringLiteral("restore"), scoped.path(), backup);
        ASSERT_TRUE(waitForLine(*p, "prepared"));
        kill(*p);
    }
    const QStringList left = hiddenWith(data, QStringLiteral("veltrano-restore"));
    EXPECT_EQ(left.filter(QStringLiteral("-journal")).size(), 3) << left.join(' ').toStdString();
    EXPECT_EQ(left.size(), 6) << left.join(' ').toStdString();
    // One of a run that goes on stays.
    const QString running = QStringLiteral(".deruro.db.veltrano-restore-%1-Ab12Cd")
                                .arg(QCoreApplication::applicationPid());
    touch(QDir(data).filePath(running));

    app::RemoveLeftovers(data, temp.path());
    EXPECT_EQ(hiddenWith(data, QStringLiteral("veltrano-restore")), QStringList{running});
    EXPECT_TRUE(QFileInfo::exists(scoped.path()));
}

TEST(KilledRuns, PartialBackupsOfKilledRunsGoAtTheNextBackupThere) {
    testsupport::ScopedDeliveredDatabase scoped;
    QTemporaryDir out;
    const QString target = QDir(out.path()).filePath(QStringLiteral("TorvikVeltrano2026-12-12.TQS"));
    {
        // The lock keeps the backups waiting until they are killed.
        platform::Database holder;
        holder.open(scoped.path());
        platform::Transaction lock(holder, platform::LockKind::Exclusive);
        // The second run removes what the first left, before it makes its own.
        for (int run = 0; run < 2; ++run) {
            auto p = startKilledRun(QStringLiteral("backup"), scoped.path(), target);
            ASSERT_TRUE(waitForLine(*p, "backing up"));
            const QString mark = QStringLiteral(".veltrano-backup-%1-").arg(p->processId());
            ASSERT_TRUE(QTest::qWaitFor([&] { return !hiddenWith(out.path(), mark).isEmpty(); }, 30000));
            kill(*p);
            const QStringList left = hiddenWith(out.path(), QStringLiteral("veltrano-backup"));
            ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
            EXPECT_TRUE(left[0].startsWith(QStringLiteral(".TorvikVeltrano2026-12-12.TQS") + mark))
                << left[0].toStdString();
        }
    }
    const QString running = QStringLiteral(".x.TQS.veltrano-backup-%1-Ab12Cd").arg(QCoreApplication::applicationPid());
    touch(QDir(out.path()).filePath(running));

    core::BackupDatabase(platform::Database::instance(), QDir(out.path()).filePath(QStringLiteral("next.TQS")));
    EXPECT_EQ(hiddenWith(out.path(), QStringLiteral("veltrano-backup")), QStringList{running});
    EXPECT_TRUE(QFileInfo::exists(QDir(out.path()).filePath(QStringLiteral("next.TQS"))));
}
