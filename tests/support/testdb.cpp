#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "app/database_setup.h"
#include "core/sysparas.h"
#include "platform/database.h"

namespace testsupport {

namespace {
// The delivered database is built once per test program and copied for each
// test, which keeps every test on a fresh file without rebuilding it.
QString deliveredTemplate() {
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        const QString p = dir.filePath(QStringLiteral("template.db"));
        app::CreateDeliveredDatabase(p);
        path = p;
    }
    return path;
}
}  // namespace

ScopedDeliveredDatabase::ScopedDeliveredDatabase(bool upgradeAndLoad) {
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    if (!QFile::copy(deliveredTemplate(), path()))
        throw std::runtime_error("cannot copy the delivered database");
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (upgradeAndLoad) {
        app::InitDatabase(path());
    } else {
        platform::Database::instance().open(path(), false);
    }
}

ScopedDeliveredDatabase::~ScopedDeliveredDatabase() {
    platform::Database::instance().close();
    SysParas = TSysParas{};
}

QString ScopedDeliveredDatabase::path() const {
    return m_dir.filePath(app::kDatabaseFileName);
}

}  // namespace testsupport
