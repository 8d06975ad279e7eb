#include "core/backup.h"

#include "platform/database.h"
#include "platform/privatefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace core {

namespace {

const QString kNotValid = QStringLiteral("所选文件不是有效的备份文件，还原失败。数据未作任何改动。\n（%1）");
const QString kNotUsable = QStringLiteral("所选文件不能还原，数据未作任何改动。\n（%1）");

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdU16String());
}

// A temporary file in the folder of `beside`, so that the final rename stays
// on one file system; QTemporaryFile makes it readable by its owner only.
std::unique_ptr<QTemporaryFile> temporaryBeside(const QString& beside, const QString& failure) {
    const QFileInfo info(beside);
    auto file = std::make_unique<QTemporaryFile>(
        info.absoluteDir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".XXXXXX")));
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

// The database as it was, kept as "<database>.bak" for a restore regretted.
void keepReplaced(const QString& database) {
    const QString failure = QStringLiteral("还原失败，无法保留原数据库“%1”：%2。数据未作任何改动。");
    const QString bak = database + QStringLiteral(".bak");
    auto copy = temporaryBeside(bak, failure);
    copyInto(database, *copy, failure);
    renameReplacing(copy->fileName(), bak, failure);
    copy->setAutoRemove(false);
    platform::restrictToOwner(bak);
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
    auto copy = temporaryBeside(target, failure);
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
    const QString failure = QStringLiteral("还原失败，无法复制“%1”：%2。数据未作任何改动。");
    auto file = temporaryBeside(databasePath, failure);
    copyInto(source, *file, failure);
    checkCopy(file->fileName(), prepare);
    platform::restrictToOwner(file->fileName());
    return RestoreCopy(std::move(file), databasePath);
}

void ReplaceDatabase(platform::Database& db, RestoreCopy& copy) {
    if (!copy.m_file)
        throw BackupError(QStringLiteral("还原失败：没有准备好的备份。"));
    const QString database = copy.databasePath();
    db.close();
    try {
        keepReplaced(database);
        // A log left by the old file would be played into the new one.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            const QString log = database + QString::fromLatin1(suffix);
            if (QFileInfo::exists(log) && !QFile::remove(log))
                throw BackupError(
                    QStringLiteral("还原失败，无法删除“%1”。数据未作任何改动。").arg(QDir::toNativeSeparators(log)));
        }
        renameReplacing(copy.copyPath(), database,
                        QStringLiteral("还原失败，无法替换“%1”：%2。数据未作任何改动。"));
        copy.m_file->setAutoRemove(false);
        copy.m_file.reset();
    } catch (const BackupError&) {
        db.open(database, false);
        throw;
    }
    db.open(database, false);
}

void RestoreDatabase(platform::Database& db, const QString& source, const DatabasePreparation& prepare) {
    RestoreCopy copy = PrepareRestore(source, db.path(), prepare);
    ReplaceDatabase(db, copy);
}

}  // namespace core
