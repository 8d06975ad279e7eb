/*
 * Creates owner-only folders, restricts files to their owner, and checks a folder before it holds
 * files that steer the program, tightening it when only reading or entering is open to others.
 */
#include "platform/privatefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace platform {

namespace {
constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOthersWrite = QFileDevice::WriteGroup | QFileDevice::WriteOther;
constexpr QFileDevice::Permissions kOthersAny = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
}  // namespace

bool restrictToOwner(const QString& path) {
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool makePrivateFolder(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    const QString absolute = info.absoluteFilePath();
    const QFileInfo leaf(absolute);
    // Missing parents are made with the default mode; only the last folder gets kOwnerOnlyFolder.
    if (!QDir().mkpath(leaf.absolutePath()))
        return false;
    // Made with the mode at once, so it is never open to others meanwhile.
    return QDir().mkdir(absolute, kOwnerOnlyFolder) || QFileInfo(absolute).isDir();
}

bool isTrustedPrivateFolder(const QString& path) {
    const QFileInfo info(path);
    // Owner is compared with the effective user id, so another account's folder fails however
    // private.
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::geteuid())
        return false;
    if (info.permissions() & kOthersWrite)
        return false;  // others may have put anything there
    // Clears only group and other bits, so 0755 becomes 0700; the result is whether that change
    // succeeded.
    if (info.permissions() & kOthersAny)
        return QFile::setPermissions(path, info.permissions() & ~kOthersAny);
    return true;
}

}  // namespace platform
