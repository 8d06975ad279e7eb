/*
 * Starts outside programs without a shell: a URL goes to the desktop handler only when it parses
 * in strict mode with an http or https scheme, and the calculator is calc.exe from the given
 * folder or else the first of several desktop calculators found on the path.
 */
#include "platform/launcher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

void openWebSite(const QString& url) {
    const QUrl target(url, QUrl::StrictMode);
    if (target.isValid() && (target.scheme() == u"http" || target.scheme() == u"https"))
        QDesktopServices::openUrl(target);
}

bool startCalculator(const QString& appPath) {
    const QFileInfo own(QDir(appPath).filePath(QStringLiteral("calc.exe")));
    if (own.isFile() && own.isExecutable())
        return QProcess::startDetached(own.absoluteFilePath(), {}, own.absolutePath());
    // The first name found is started; its start result is returned without trying the rest.
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"}) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty())
            return QProcess::startDetached(program, {});
    }
    return false;
}

}  // namespace platform
