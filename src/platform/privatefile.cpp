#include "platform/privatefile.h"

#include <QFile>

namespace platform {

bool createPrivateFile(const QString& path) {
    QFile f(path);
    // NewOnly refuses an existing file; the permissions apply from creation on.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    f.close();
    return true;
}

bool restrictToOwner(const QString& path) {
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace platform
