// The program writes from its first step on (the upgrade, a login with an
// old digest, every save): a database it cannot write is refused at start.
#include "app/database_setup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace app {

namespace {

// The mode is asked as well as the system: a file marked read-only is
// refused even for a user who could write it anyway.
bool markedWritable(const QFileInfo& info) {
    return info.isWritable() && info.permission(QFileDevice::WriteOwner);
}

}  // namespace

void CheckDatabaseWritable(const QString& path) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    const QString folderName = QDir::toNativeSeparators(folder.absoluteFilePath());
    if (folder.exists()) {
        // SQLite writes its journal beside the database.
        const QString refused = QStringLiteral("数据文件夹 %1 不可写，程序无法在其中保存数据（%2）。");
        if (!markedWritable(folder))
            throw DatabaseStartError(path, refused.arg(folderName, QStringLiteral("文件夹没有写入权限")));
        QTemporaryFile probe(QDir(folder.absoluteFilePath()).filePath(QStringLiteral(".write-check-XXXXXX")));
        if (!probe.open())
            throw DatabaseStartError(path, refused.arg(folderName, probe.errorString()));
    }
    if (!file.exists())
        return;
    QFile f(path);
    if (!markedWritable(file) || !f.open(QIODevice::ReadWrite))
        throw DatabaseStartError(path, QStringLiteral("数据库文件是只读的，程序无法保存任何数据。"
                                                      "请取消它的只读属性，或把它复制到可写的文件夹。"));
}

}  // namespace app
