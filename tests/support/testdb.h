#pragma once
// A fresh delivered database in a temporary folder, opened as the program's
// connection, upgraded and with SysParas loaded, for the life of the object.
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class ScopedDeliveredDatabase {
public:
    explicit ScopedDeliveredDatabase(bool upgradeAndLoad = true);
    ~ScopedDeliveredDatabase();
    QString path() const;
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

}  // namespace testsupport
