#include "core/backup.h"

#include "platform/abandonedfiles.h"
#include "platform/database.h"
#include "platform/privatefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>

#include <QtEndian>

#include <filesystem>
#include <system_error>

namespace core {

namespace {

const QString kNotValid = QStringLiteral("所选文件不是有效的备份文件，还原失败。数据未作任何改动。\n（%1）");
const QString kNotUsable = QStringLiteral("所选文件不能还原，数据未作任何改动。\n（%1）");

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdU16String());
}

// Half-made files carry the process number, so that a later run can tell a
// killed run's leftovers from a copy being made right now.
const QString kRestoreMark = QStringLiteral("veltrano-restore");
const QString kBackupMark = QStringLiteral("veltrano-backup");

// ".<name>.<mark>-<pid>-XXXXXX" and the logs SQLite writes beside it.
QRegularExpression abandonedPattern(const QString& mark) {
    return QRegularExpression(QStringLiteral("^\\..+\\.") + mark +
                              QStringLiteral("-(\\d+)-[A-Za-z0-9]{6}(?:-journal|-wal|-shm)?$"));
}

// A temporary file in the folder of `beside`, so that the final rename stays
// on one file system; QTemporaryFile makes it readable by its owner only.
std::unique_ptr<QTemporaryFile> temporaryBeside(const QString& beside, const QString& mark, const QString& failure) {
    const QFileInfo info(beside);
    auto file = std::make_unique<QTemporaryFile>(info.absoluteDir().filePath(
        QStringLiteral(".%1.%2-%3-XXXXXX").arg(info.fileName(), mark).arg(QCoreApplication::applicationPid())));
    if (!file->open())
        throw BackupError(failure.arg(QDir::toNativeSeparators(info.absolutePath()), file->errorString()));
    return file;
}

// Copies the bytes of `from` into the open, empty temporary file.
void copyInto(const QString& from, QTemporaryFile& to, const QString& failure) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw BackupError(failure.arg(QDir::toNativeSeparators(from), source.errorString()));
    QByteArray chunk;
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (to.write(chunk) != chunk.size())
            throw BackupError(failure.arg(QDir::toNativeSeparators(to.fileName()), to.errorString()));
    }
    if (source.error() != QFileDevice::NoError)
        throw BackupError(failure.arg(QDir::toNativeSeparators(from), source.errorString()));
    if (!to.flush())
        throw BackupError(failure.arg(QDir::toNativeSeparators(to.fileName()), to.errorString()));
    to.close();
}

// Renames over an existing file in one step (the old name never goes missing).
void renameReplacing(const QString& from, const QString& to, const QString& failure) {
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec)
        throw BackupError(failure.arg(QDir::toNativeSeparators(to), QString::fromLocal8Bit(ec.message())));
}

// What the first bytes and the size of an SQLite file must be; checked on the
// chosen file before anything is copied. Empty: it may be a database.
QString headerProblem(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return f.errorString();
    const QByteArray head = f.read(100);
    static const QByteArray magic("SQLite format 3\0", 16);
    if (head.size() < 100 || !head.startsWith(magic))
        return QStringLiteral("不是SQLite数据库文件");
    // Bytes 16-17, big-endian; 1 stands for 65536.
    const quint32 stored = qFromBigEndian<quint16>(head.constData() + 16);
    const quint32 pageSize = stored == 1 ? 65536u : stored;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return QStringLiteral("数据库页大小无效");
    const qint64 size = f.size();
    if (size < qint64(pageSize) || size % pageSize != 0)
        return QStringLiteral("文件大小与数据库页大小不符，文件不完整");
    return {};
}

// The checks a restored file must pass, run on the private copy; `prepare`
// then brings it up to the current schema there.
void checkCopy(const QString& path, const DatabasePreparation& prepare) {
    platform::Database check;
    try {
        check.open(path, false);
        QSqlQuery q = check.query(QStringLiteral("PRAGMA quick_check"));
        QStringList problems;
        while (q.next())
            problems << q.value(0).toString();
        if (problems != QStringList{QStringLiteral("ok")})
            throw BackupError(kNotValid.arg(problems.value(0, QStringLiteral("无法检查"))));
        if (!check.hasTable(QStringLiteral("pisysparameter")))
            throw BackupError(kNotSystemBackup);
    } catch (const platform::SqlError& e) {
        throw BackupError(kNotValid.arg(e.message()));
    }
    try {
        if (prepare)
            prepare(check);
        // Swapped in under another name, the file must not depend on a log of its own.
        check.execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    } catch (const platform::SqlError& e) {
        throw BackupError(kNotUsable.arg(e.message()));
    } catch (const BackupError&) {
        throw;
    } catch (const std::exception& e) {
        throw BackupError(kNotUsable.arg(QString::fromUtf8(e.what())));
    }
}

// The database as it was stays as "<database>.bak": the file itself, under
// a second name, so that every commit made before the swap is in it. A
// folder without hard links gets the file renamed (true), and the name is
// missing until the copy is renamed into place.
bool keepReplaced(const QString& database, const QString& failure) {
    const QString bak = database + QStringLiteral(".bak");
    std::error_code ec;
    std::filesystem::remove(fsPath(bak), ec);
    ec.clear();
    std::filesystem::create_hard_link(fsPath(database), fsPath(bak), ec);
    bool moved = false;
    if (ec) {
        ec.clear();
        std::filesystem::rename(fsPath(database), fsPath(bak), ec);
        moved = !ec;
    }
    if (ec)
        throw BackupError(failure.arg(QDir::toNativeSeparators(bak), QString::fromLocal8Bit(ec.message())));
    platform::restrictToOwner(bak);
    return moved;
}

}  // namespace

BackupError::BackupError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

QString ProposedBackupName(const QDate& day) {
    return QStringLiteral("TorvikVeltrano") + day.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".") + kBackupSuffix;
}

void BackupDatabase(platform::Database& db, const QString& target) {
    const QFileInfo info(target);
    if (info.exists() || info.isSymLink())
        throw BackupError(kBackupExists);
    const QString failure = QStringLiteral("备份失败，无法写入“%1”：%2");
    // What an earlier backup here left when it was killed.
    platform::RemoveAbandoned(info.absolutePath(), abandonedPattern(kBackupMark), QDir::Files);
    auto copy = temporaryBeside(target, kBackupMark, failure);
    copy->close();
    try {
        // SQLite writes a consistent copy itself, also while a log file is in use.
        db.execute(QStringLiteral("VACUUM INTO ?"), {copy->fileName()});
    } catch (const platform::SqlError& e) {
        throw BackupError(failure.arg(QDir::toNativeSeparators(target), e.message()));
    }
    platform::restrictToOwner(copy->fileName());
    // A plain rename never replaces: a file that appeared meanwhile stays.
    if (!QFile::rename(copy->fileName(), target)) {
        if (QFileInfo::exists(target))
            throw BackupError(kBackupExists);
        throw BackupError(failure.arg(QDir::toNativeSeparators(target), QStringLiteral("无法改名")));
    }
    copy->setAutoRemove(false);
}

RestoreCopy::RestoreCopy(std::unique_ptr<QTemporaryFile> file, const QString& databasePath)
    : m_file(std::move(file)), m_databasePath(databasePath) {}
RestoreCopy::~RestoreCopy() = default;
RestoreCopy::RestoreCopy(RestoreCopy&&) noexcept = default;
RestoreCopy& RestoreCopy::operator=(RestoreCopy&&) noexcept = default;

QString RestoreCopy::copyPath() const {
    return m_file ? m_file->fileName() : QString();
}

RestoreCopy PrepareRestore(const QString& source, const QString& databasePath,
                           const DatabasePreparation& prepare) {
    if (databasePath.isEmpty())
        throw BackupError(QStringLiteral("数据库未连接，还原失败。"));
    if (!QFileInfo(source).isFile())
        throw BackupError(QStringLiteral("找不到文件“%1”，还原失败。").arg(QDir::toNativeSeparators(source)));
    // An empty file is an empty database to SQLite: none of this system.
    if (QFileInfo(source).size() == 0)
        throw BackupError(kNotSystemBackup);
    // A file that is no database is refused before anything is copied.
    const QString problem = headerProblem(source);
    if (!problem.isEmpty())
        throw BackupError(kNotValid.arg(problem));
    const QString failure = QStringLiteral("还原失败，无法复制“%1”：%2。数据未作任何改动。");
    auto file = temporaryBeside(databasePath, kRestoreMark, failure);
    copyInto(source, *file, failure);
    checkCopy(file->fileName(), prepare);
    platform::restrictToOwner(file->fileName());
    return RestoreCopy(std::move(file), databasePath);
}

void ReplaceDatabase(platform::Database& db, RestoreCopy& copy) {
    if (!copy.m_file)
        throw BackupError(QStringLiteral("还原失败：没有准备好的备份。"));
    const QString database = copy.databasePath();
    if (db.inTransaction())
        throw BackupError(QStringLiteral("还原失败：数据库正在保存数据。数据未作任何改动。"));
    try {
        // The old file's write lock, held across both renames: a seat that
        // saves meanwhile either committed before (its data stays in the
        // .bak) or finds the new file at its next transaction and is told.
        platform::Transaction lock(db, platform::LockKind::Exclusive);
        const QString failure = QStringLiteral("还原失败，无法保留原数据库“%1”：%2。数据未作任何改动。");
        const bool moved = keepReplaced(database, failure);
        try {
            // Under the lock no seat is writing: a log still there belongs to
            // no commit and would be played into the new file.
            for (const char* suffix : {"-journal", "-wal", "-shm"}) {
                const QString log = database + QString::fromLatin1(suffix);
                if (QFileInfo::exists(log) && !QFile::remove(log))
                    throw BackupError(QStringLiteral("还原失败，无法删除“%1”。数据未作任何改动。")
                                          .arg(QDir::toNativeSeparators(log)));
            }
            renameReplacing(copy.copyPath(), database,
                            QStringLiteral("还原失败，无法替换“%1”：%2。数据未作任何改动。"));
        } catch (const BackupError&) {
            if (moved)
                renameReplacing(database + QStringLiteral(".bak"), database, failure);
            throw;
        }
        copy.m_file->setAutoRemove(false);
        copy.m_file.reset();
        // Nothing was written: leaving the scope lets the lock go.
    } catch (const platform::SqlError& e) {
        throw BackupError(QStringLiteral("还原失败：%1\n数据未作任何改动。").arg(e.message()));
    }
    db.close();
    db.open(database, false);
}

void RemoveAbandonedRestoreCopies(const QString& databasePath) {
    const QFileInfo database(databasePath);
    const QString folder = database.absolutePath();
    platform::RemoveAbandoned(folder, abandonedPattern(kRestoreMark), QDir::Files | QDir::System);
    // Earlier versions named them without a process: those a day old go.
    const QRegularExpression unnamed(QStringLiteral("^\\.%1(?:\\.bak)?\\.()[A-Za-z0-9]{6}(?:-journal|-wal|-shm)?$")
                                         .arg(QRegularExpression::escape(database.fileName())));
    platform::RemoveAbandoned(folder, unnamed, QDir::Files | QDir::System);
}

void RestoreDatabase(platform::Database& db, const QString& source, const DatabasePreparation& prepare) {
    RestoreCopy copy = PrepareRestore(source, db.path(), prepare);
    ReplaceDatabase(db, copy);
}

}  // namespace core
