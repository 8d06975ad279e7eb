#include "report/workingtemplates.h"

#include "platform/paths.h"
#include "platform/privatefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace report {

namespace {
QString& shippedOverride() {
    static QString folder;
    return folder;
}
}  // namespace

QStringList DocumentTemplateNames() {
    return {QStringLiteral("报价单.vlt"), QStringLiteral("销售单.vlt"), QStringLiteral("收款单.vlt")};
}

QString ShippedTemplateFolder() {
    if (!shippedOverride().isEmpty())
        return shippedOverride();
    return platform::appPath() + QStringLiteral("templates/");
}

void SetShippedTemplateFolder(const QString& folder) {
    shippedOverride() = folder;
}

QStringList EnsureWorkingTemplates(const QString& dataDir, const QString& shippedDir) {
    QStringList failed;
    const QDir data(dataDir);
    const QDir shipped(shippedDir);
    const QStringList names = shipped.entryList({QStringLiteral("*.vlt")}, QDir::Files);
    for (const QString& name : names) {
        const QString target = data.filePath(name);
        if (QFileInfo::exists(target))
            continue;
        // Copy under a temporary name first, so that a failed copy leaves no
        // half file that would later pass for a working copy.
        const QString partial = target + QStringLiteral(".part");
        QFile::remove(partial);
        if (!QFile::copy(shipped.filePath(name), partial) || !QFile::rename(partial, target)) {
            QFile::remove(partial);
            failed << name;
            continue;
        }
        // The user fills it with the firm's details: private like the database.
        platform::restrictToOwner(target);
    }
    return failed;
}

}  // namespace report
