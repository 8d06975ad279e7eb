// Backup and restore of the database file: the copies, the checks a restored
// file must pass, and that every refusal or failure leaves the database as it was.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cstdio>
#include <utility>

#include "app/database_setup.h"
#include "core/backup.h"
#include "platform/database.h"
#include "support/testdb.h"

namespace {

// The shared connection that backup and restore act on and reopen.
platform::Database& db() {
    return platform::Database::instance();
}

// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate replaces earlier content, since the header test rewrites the same file for each case.
void write(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

QStringList entries(const QString& folder) {
    // Hidden files and folders are listed too, so a journal, -wal or temporary file left behind
    // makes the list differ.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

bool ownerOnly(const QString& path) {
    const QFile::Permissions p = QFile::permissions(path);
    // The file must have no group or other read or write bits, and the owner must be able to read
    // it.
    return (p & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)) == 0 &&
           (p & QFile::ReadOwner);
}

// Whether this process is stopped by a folder's permissions (not so for root).
bool permissionsBind(const QString& folder) {
    // If the probe can be written, the folder's permissions do not stop this process. The probe is
    // removed again so it never shows in the listings.
    QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
    if (!probe.open(QIODevice::WriteOnly))
        return true;
    probe.close();
    probe.remove();
    return false;
}

QStringList customers() {
    QStringList out;
    // Names are sorted, so lists compare in a fixed order.
    QSqlQuery q = db().query(QStringLiteral("SELECT FName FROM picuslink ORDER BY FName"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void addCustomer(const QString& name) {
    db().execute(QStringLiteral("INSERT INTO picuslink(FParentID,FName) VALUES(1,?)"), {name});
}

class BackupTest : public ::testing::Test {
protected:
    // The upgraded delivered database in its own folder. m_out is a separate folder for backups,
    // so each folder's listing can be checked on its own.
    testsupport::ScopedDeliveredDatabase m_db;
    QTemporaryDir m_out;

    QString out(const QString& name) const { return m_out.filePath(name); }

    // A backup holding the customer "备份时的客户".
    QString makeBackup() {
        addCustomer(QStringLiteral("备份时的客户"));
        const QString target = out(QStringLiteral("good.TQS"));
        // The backup is taken while the customer exists. The live row is then deleted, so only a
        // restore can bring it back.
        core::BackupDatabase(db(), target);
        db().execute(QStringLiteral("DELETE FROM picuslink WHERE FName=?"), {QStringLiteral("备份时的客户")});
        return target;
    }

    // The database is byte for byte as before, open, and nothing was left beside it.
    void expectUntouched(const QByteArray& before) {
        EXPECT_EQ(bytes(m_db.path()), before);
        EXPECT_TRUE(db().isOpen());
        EXPECT_NO_THROW(customers());
        // The data folder holds only the database file: no .bak, temporary or journal file.
        EXPECT_EQ(entries(m_db.folder()), QStringList{QStringLiteral("deruro.db")});
    }
};

TEST_F(BackupTest, ProposedNameCarriesTheDay) {
    // The date is written year-month-day, zero-padded, between the fixed prefix and the .TQS
    // extension.
    EXPECT_EQ(core::ProposedBackupName(QDate(2026, 3, 5)), "TorvikVeltrano2026-03-05.TQS");
}

TEST_F(BackupTest, BackupAndRestoreBringBackThatMoment) {
    addCustomer(QStringLiteral("备份时的客户"));
    const QString target = out(QStringLiteral("TorvikVeltrano2026-03-05.TQS"));
    core::BackupDatabase(db(), target);
    EXPECT_TRUE(ownerOnly(target));
    // The backup file is owner-only, and the folder holds only that one file, so no temporary copy
    // was left.
    EXPECT_EQ(entries(m_out.path()), QStringList{QFileInfo(target).fileName()});  // no temporary left

    db().execute(QStringLiteral("DELETE FROM picuslink WHERE FName=?"), {QStringLiteral("备份时的客户")});
    addCustomer(QStringLiteral("后来的客户"));
    // The counter is set to 7 so that seeing "0" after the restore proves parameters come back
    // too.
    db().execute(QStringLiteral("UPDATE pisysparameter SET fparameter='7' WHERE fname='单据编号'"));

    // PrepareRestoredDatabase is given the copy's connection before the copy replaces the live
    // file. The failing-upgrade test relies on this order.
    core::RestoreDatabase(db(), target, &app::PrepareRestoredDatabase);
    ASSERT_TRUE(db().isOpen());
    EXPECT_TRUE(customers().contains(QStringLiteral("备份时的客户")));
    EXPECT_FALSE(customers().contains(QStringLiteral("后来的客户")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT fparameter FROM pisysparameter WHERE fname='单据编号'")).toString(),
              "0");
    EXPECT_TRUE(ownerOnly(m_db.path()));
    // The replaced database is kept beside it, and nothing else is.
    EXPECT_EQ(entries(m_db.folder()), (QStringList{QStringLiteral("deruro.db"), QStringLiteral("deruro.db.bak")}));
    const QString bak = m_db.path() + QStringLiteral(".bak");
    EXPECT_TRUE(ownerOnly(bak));
    // The kept .bak is the replaced database. It still holds the customer added after the backup.
    platform::Database old;
    old.open(bak);
    EXPECT_TRUE(old.exists(QStringLiteral("SELECT 1 FROM picuslink WHERE FName=?"), {QStringLiteral("后来的客户")}));
}

TEST_F(BackupTest, ExistingTargetIsRefusedAndKept) {
    const QString target = out(QStringLiteral("twice.TQS"));
    core::BackupDatabase(db(), target);
    const QByteArray first = bytes(target);
    addCustomer(QStringLiteral("新客户"));
    try {
        core::BackupDatabase(db(), target);
        FAIL() << "an existing file was replaced";
    } catch (const core::BackupError& e) {
        // The refusal names the existing file, and its bytes and the folder listing stay as they
        // were.
        EXPECT_EQ(e.message(), core::kBackupExists);
    }
    EXPECT_EQ(bytes(target), first);
    EXPECT_EQ(entries(m_out.path()), QStringList{QStringLiteral("twice.TQS")});
}

TEST_F(BackupTest, FailedBackupLeavesNoFile) {
    // A folder that is not there.
    EXPECT_THROW(core::BackupDatabase(db(), out(QStringLiteral("nosuch/x.TQS"))), core::BackupError);
    // SQLite refuses the copy (inside a transaction) after the temporary file exists.
    db().begin();
    EXPECT_THROW(core::BackupDatabase(db(), out(QStringLiteral("x.TQS"))), core::BackupError);
    db().rollback();
    EXPECT_TRUE(entries(m_out.path()).isEmpty());

    // A read-only folder.
    QFile::setPermissions(m_out.path(), QFile::ReadOwner | QFile::ExeOwner);
    // This case runs only when permissions bind. Run as root, the read-only-folder case checks
    // nothing.
    if (permissionsBind(m_out.path())) {
        try {
            core::BackupDatabase(db(), out(QStringLiteral("x.TQS")));
            ADD_FAILURE() << "a backup into a read-only folder reported success";
        } catch (const core::BackupError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("备份失败"))) << e.message().toStdString();
        }
        EXPECT_TRUE(entries(m_out.path()).isEmpty());
    }
    // The write bit is given back so QTemporaryDir can remove the folder.
    QFile::setPermissions(m_out.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(BackupTest, RestoreRefusesWhatIsNotABackupOfThisSystem) {
    const QString good = makeBackup();
    const QByteArray goodBytes = bytes(good);

    write(out("text.TQS"), "这只是一个文本文件\r\n不是数据库\r\n");
    // SQLite accepts a zero-length file as an empty database. So this case gets past the header
    // check and is refused by the table check, with kNotSystemBackup.
    write(out("empty.TQS"), {});
    // Half of a good backup fails the header and size checks, so it is refused as an invalid
    // backup file.
    write(out("truncated.TQS"), goodBytes.left(goodBytes.size() / 2));
    {
        platform::Database other;
        other.open(out("other.TQS"), true);
        other.execute(QStringLiteral("CREATE TABLE invoices(id INTEGER, total REAL)"));
        other.execute(QStringLiteral("INSERT INTO invoices VALUES(1, 2.5)"));
        // Having one of the system's tables is not enough to be accepted as a backup.
        platform::Database half;  // our parameter table, but nothing else of ours
        half.open(out("half.TQS"), true);
        half.execute(QStringLiteral("CREATE TABLE pisysparameter(fname TEXT, fparameter TEXT)"));
    }
    // The block above has closed both foreign connections before anything is restored.
    const QByteArray before = bytes(m_db.path());
    const QString invalid = QStringLiteral("所选文件不是有效的备份文件");
    const struct {
        const char* name;
        QString message;  // how the refusal starts
    } cases[] = {
        {"text.TQS", invalid},        {"truncated.TQS", invalid},
        {"empty.TQS", core::kNotSystemBackup}, {"other.TQS", core::kNotSystemBackup},
        {"half.TQS", core::kNotSystemBackup},  {"missing.TQS", QStringLiteral("找不到文件")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            core::RestoreDatabase(db(), out(QString::fromLatin1(c.name)), &app::PrepareRestoredDatabase);
            ADD_FAILURE() << "restored";
        } catch (const core::BackupError& e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
        }
        expectUntouched(before);
    }
    // The checks themselves need no preparation step: core alone refuses the foreign file.
    EXPECT_THROW(core::RestoreDatabase(db(), out("other.TQS")), core::BackupError);
    expectUntouched(before);
}

TEST_F(BackupTest, ReadOnlyDataFolderRefusesTheRestore) {
    const QString good = makeBackup();
    const QByteArray before = bytes(m_db.path());
    QFile::setPermissions(m_db.folder(), QFile::ReadOwner | QFile::ExeOwner);
    // The write bit is given back before skipping, so the temporary folders can still be removed.
    if (!permissionsBind(m_db.folder())) {
        QFile::setPermissions(m_db.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "folder permissions do not bind this user; see SwapFailureKeepsTheDatabase";
    }
    EXPECT_THROW(core::RestoreDatabase(db(), good, &app::PrepareRestoredDatabase), core::BackupError);
    QFile::setPermissions(m_db.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    expectUntouched(before);
}

TEST_F(BackupTest, SwapFailureKeepsTheDatabase) {
    const QString good = makeBackup();
    // The old file cannot be kept: a folder is in the way of "deruro.db.bak".
    const QString bak = m_db.path() + QStringLiteral(".bak");
    // A non-empty folder stands where the old database would be kept. Moving the old file aside
    // therefore fails after the copy is ready.
    ASSERT_TRUE(QDir().mkpath(bak + QStringLiteral("/inside")));
    const QByteArray before = bytes(m_db.path());
    EXPECT_THROW(core::RestoreDatabase(db(), good, &app::PrepareRestoredDatabase), core::BackupError);
    EXPECT_EQ(bytes(m_db.path()), before);
    ASSERT_TRUE(db().isOpen());
    EXPECT_FALSE(customers().contains(QStringLiteral("备份时的客户")));
    // The database stays as it was and open, without the backed-up customer. The folder in the way
    // is the only other entry, so no temporary is left behind.
    EXPECT_EQ(entries(m_db.folder()), (QStringList{QStringLiteral("deruro.db"), QStringLiteral("deruro.db.bak")}));
}

TEST_F(BackupTest, OldBackupIsUpgradedAndLeftInRollbackJournalMode) {
    // A backup from before the schema upgrade, in write-ahead-log mode.
    const QString old = out(QStringLiteral("old.TQS"));
    // The file is created without the upgrade, switched to WAL mode, and given a customer. The
    // block closes that connection before the restore reads the file.
    app::CreateDeliveredDatabase(old);
    {
        platform::Database o;
        o.open(old);
        ASSERT_FALSE(o.hasTable(QStringLiteral("cqchangeprice")));
        o.execute(QStringLiteral("PRAGMA journal_mode=WAL"));
        o.execute(QStringLiteral("INSERT INTO picuslink(FItemID,FParentID,FName) VALUES(901,1,'旧客户')"));
    }
    // A log left beside the current file must not reach the restored one.
    write(m_db.path() + QStringLiteral("-wal"), "stale");

    core::RestoreDatabase(db(), old, &app::PrepareRestoredDatabase);
    EXPECT_TRUE(db().hasTable(QStringLiteral("cqchangeprice")));
    EXPECT_TRUE(db().hasColumn(QStringLiteral("cqsaleshoukuan"), QStringLiteral("FInvoiceNo")));
    EXPECT_TRUE(customers().contains(QStringLiteral("旧客户")));
    // The restored file is in rollback-journal mode, and the stale log beside the live path is
    // gone.
    EXPECT_EQ(db().scalar(QStringLiteral("PRAGMA journal_mode")).toString(), "delete");
    EXPECT_FALSE(QFileInfo::exists(m_db.path() + QStringLiteral("-wal")));
}

TEST_F(BackupTest, RestoringAFailedUpgradeChangesNothing) {
    const QString good = makeBackup();
    const QByteArray before = bytes(m_db.path());
    // This step deletes every customer in the copy and then throws. The refusal carries the step's
    // message, and the live file must not see the deletion.
    auto failing = [](platform::Database& copy) {
        copy.execute(QStringLiteral("DELETE FROM picuslink"));
        throw platform::SqlError(QStringLiteral("upgrade failed"));
    };
    try {
        core::RestoreDatabase(db(), good, failing);
        FAIL() << "no error";
    } catch (const core::BackupError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("upgrade failed")));
    }
    expectUntouched(before);
}

// ---- restores while another seat runs

const QString kSavedDuringRestore = QStringLiteral("还原时保存的客户");

// The other seat: saves a customer in a transaction that it holds until the
// restore at this seat waits for it (a line on its input says so), then commits.
TEST(OtherSeatHelper, DISABLED_SavesWhileTheRestoreRuns) {
    // This runs only as a child process. The DISABLED_ prefix keeps it out of normal runs, and the
    // parent selects it with --gtest_also_run_disabled_tests and a filter.
    const QString path = qEnvironmentVariable("VELTRANO_SEAT_DB");
    ASSERT_FALSE(path.isEmpty());
    platform::Database seat;
    seat.open(path);
    // The transaction holds the write lock from the insert until the commit, so a restore at the
    // other seat has to wait for it.
    platform::Transaction tx(seat);
    seat.execute(QStringLiteral("INSERT INTO picuslink(FParentID,FName) VALUES(1,?)"), {kSavedDuringRestore});
    std::printf("holding\n");
    // stdout to a pipe is fully buffered, so the flush is needed for the parent to see "holding"
    // while the child waits.
    std::fflush(stdout);
    char line[8];
    // The child blocks until a line arrives or the input is closed. Either way it then commits.
    std::fgets(line, sizeof line, stdin);
    tx.commit();
    std::printf("committed\n");
}

// A save another seat commits while this seat restores is reported saved:
// it must be in the kept old file, the restored file being the backup's.
TEST_F(BackupTest, ASaveOfAnotherSeatDuringTheRestoreIsKeptInTheOldFile) {
    const QString good = makeBackup();
    QProcess seat;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELTRANO_SEAT_DB"), m_db.path());
    seat.setProcessEnvironment(env);
    seat.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=OtherSeatHelper.DISABLED_SavesWhileTheRestoreRuns")});
    QByteArray said;
    // Output is read until "holding" arrives, waiting up to 30 seconds for each read.
    while (!said.contains("holding") && seat.waitForReadyRead(30000))
        said += seat.readAllStandardOutput();
    ASSERT_TRUE(said.contains("holding")) << said.toStdString();

    // The restore's first wait is for the other seat's lock: only then may it commit.
    bool restoreWaited = false;
    platform::Database::setLockWaitHook([&] {
        // std::exchange returns false only on the first call. So the child is told to commit once,
        // at the restore's first lock wait, and the save lands while the restore is waiting.
        if (!std::exchange(restoreWaited, true)) {
            seat.write("go\n");
            seat.waitForBytesWritten(10000);
        }
    });
    {
        // The guard removes the hook even if the restore throws, so the hook never outlives the
        // locals it captures.
        const auto unhook = qScopeGuard([] { platform::Database::setLockWaitHook({}); });
        core::RestoreDatabase(db(), good, &app::PrepareRestoredDatabase);
    }
    // Closing the child's input releases its read even if "go" was never sent, so waitForFinished
    // cannot hang on it.
    seat.closeWriteChannel();
    EXPECT_TRUE(restoreWaited);
    ASSERT_TRUE(seat.waitForFinished(60000));
    said += seat.readAllStandardOutput();
    EXPECT_EQ(seat.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains("committed"));

    EXPECT_TRUE(customers().contains(QStringLiteral("备份时的客户")));
    // The save committed during the restore is not in the restored file. It is in the kept .bak,
    // since the restored file is the backup's.
    EXPECT_FALSE(customers().contains(kSavedDuringRestore));
    platform::Database old;
    old.open(m_db.path() + QStringLiteral(".bak"));
    EXPECT_TRUE(old.exists(QStringLiteral("SELECT 1 FROM picuslink WHERE FName=?"), {kSavedDuringRestore}));
}

// A seat that has the replaced file open is told at its next transaction,
// its next write and its next read; nothing it writes goes anywhere.
TEST_F(BackupTest, AnotherSeatIsToldThatTheDataWasRestored) {
    const QString good = makeBackup();
    platform::Database seat;
    // This second seat opens the live file before the restore replaces it.
    seat.open(m_db.path());
    ASSERT_GT(seat.scalar(QStringLiteral("SELECT COUNT(*) FROM picuslink")).toInt(), 0);

    core::RestoreDatabase(db(), good, &app::PrepareRestoredDatabase);

    const QString late = QStringLiteral("还原后另一座席的客户");
    try {
        seat.begin();
        ADD_FAILURE() << "a transaction began on the replaced file";
    } catch (const platform::DatabaseReplaced& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("还原"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("重新启动"))) << e.message().toStdString();
    }
    // The refused begin leaves no transaction open on the seat.
    EXPECT_FALSE(seat.inTransaction());
    EXPECT_THROW(seat.execute(QStringLiteral("INSERT INTO picuslink(FParentID,FName) VALUES(1,?)"), {late}),
                 platform::DatabaseReplaced);
    EXPECT_THROW(seat.scalar(QStringLiteral("SELECT COUNT(*) FROM picuslink")), platform::DatabaseReplaced);
    EXPECT_THROW(seat.readRows(QStringLiteral("SELECT FName FROM picuslink")), platform::DatabaseReplaced);
    // A write refused after the restore reaches neither the restored file nor the kept old one.
    EXPECT_FALSE(customers().contains(late));
    {
        platform::Database old;
        old.open(m_db.path() + QStringLiteral(".bak"));
        EXPECT_FALSE(old.exists(QStringLiteral("SELECT 1 FROM picuslink WHERE FName=?"), {late}));
    }
    // Started again, the seat works on the restored file.
    seat.open(m_db.path());
    EXPECT_TRUE(seat.exists(QStringLiteral("SELECT 1 FROM picuslink WHERE FName=?"),
                            {QStringLiteral("备份时的客户")}));
    EXPECT_NO_THROW(seat.execute(QStringLiteral("INSERT INTO picuslink(FParentID,FName) VALUES(1,?)"), {late}));
}

// ---- the chosen file's header, looked at before anything is copied

QByteArray header(quint16 pageSize) {
    // SQLite's 100-byte header starts with this 16-byte magic, NUL included. The page size follows
    // at offset 16 as two big-endian bytes, and the rest is padding up to 100 bytes.
    QByteArray h("SQLite format 3\0", 16);
    h.append(char(pageSize >> 8)).append(char(pageSize & 0xff));
    h.append(QByteArray(100 - h.size(), '\1'));
    return h;
}

TEST_F(BackupTest, AFileWithoutADatabaseHeaderIsRefusedBeforeItIsCopied) {
    const QString good = makeBackup();
    const QByteArray goodBytes = bytes(good);
    const QByteArray before = bytes(m_db.path());
    const struct {
        const char* name;
        QByteArray content;
        QString reason;
    } cases[] = {
        {"words", QByteArray(8192, 'x'), QStringLiteral("不是SQLite数据库文件")},
        {"short", QByteArray("SQLite format 3"), QStringLiteral("不是SQLite数据库文件")},
        {"page size 1000", header(1000) + QByteArray(1900, '\0'), QStringLiteral("页大小无效")},
        {"page size 256", header(256) + QByteArray(412, '\0'), QStringLiteral("页大小无效")},
        {"page size 0", header(0) + QByteArray(924, '\0'), QStringLiteral("页大小无效")},
        {"header only", header(4096), QStringLiteral("文件不完整")},
        {"cut inside a page", goodBytes.left(goodBytes.size() - 1000), QStringLiteral("文件不完整")},
    };
    // Each content fills whole pages of its stated size: 100 + 1900 = 2000 = 2 × 1000, 100 + 412 =
    // 512 = 2 × 256, 100 + 924 = 1024. Only the page size itself can be refused. "header only"
    // claims 4096-byte pages in 100 bytes, and the cut file is 1000 bytes short of a page
    // boundary.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = out(QStringLiteral("bad.TQS"));
        write(file, c.content);
        try {
            core::RestoreDatabase(db(), file, &app::PrepareRestoredDatabase);
            ADD_FAILURE() << "restored";
        } catch (const core::BackupError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("所选文件不是有效的备份文件")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.reason)) << e.message().toStdString();
        }
        expectUntouched(before);
    }
}

TEST_F(BackupTest, PageSizeStoredAsOneMeans65536) {
    const QString good = makeBackup();
    const QString big = out(QStringLiteral("big-pages.TQS"));
    {
        platform::Database b;
        b.open(good);
        b.execute(QStringLiteral("PRAGMA page_size=65536"));
        // VACUUM INTO writes a new file using the page size set just before.
        b.execute(QStringLiteral("VACUUM INTO ?"), {big});
    }
    // A page size of 65536 does not fit in two bytes, so SQLite stores it as 1. The restore's
    // checks must read 1 as 65536, or the file's size would not be a whole number of pages.
    ASSERT_EQ(bytes(big).mid(16, 2), QByteArray("\0\1", 2));
    core::RestoreDatabase(db(), big, &app::PrepareRestoredDatabase);
    EXPECT_TRUE(customers().contains(QStringLiteral("备份时的客户")));
}

}  // namespace
