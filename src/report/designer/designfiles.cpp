/*
 * Decides which file the designer edits and shows the designer modally, with a test hook that
 * drives and closes it. DesignerFileFor redirects shipped templates to their data-folder copy.
 * DesignTemplate builds a TCreportForm, opens the file and runs its loop. InstallDesigner routes
 * the runtime's design entry to DesignTemplate.
 */
#include "report/designer/designfiles.h"

#include "platform/paths.h"
#include "report/designer/creportform.h"
#include "report/reportruntime.h"
#include "report/workingtemplates.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>

namespace report::designer {

namespace {
std::function<void(TCreportForm&)>& testHook() {
    static std::function<void(TCreportForm&)> hook;
    return hook;
}
}  // namespace

void SetDesignerTestHook(std::function<void(TCreportForm&)> hook) { testHook() = std::move(hook); }

QString DesignerFileFor(const QString& fileName) {
    if (fileName.isEmpty())
        return fileName;
    const QFileInfo info(fileName);
    const QString shipped = QFileInfo(ShippedTemplateFolder()).absoluteFilePath();
    // Both folders are made absolute and cleaned before comparing, so "a/./b" matches "a/b".
    if (QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(shipped))
        return fileName;
    const QString data = platform::dataFolder();
    EnsureWorkingTemplates(data, ShippedTemplateFolder());
    const QString working = QDir(data).filePath(info.fileName());
    // Falls back to the shipped file when no working copy exists after the copy step.
    return QFileInfo::exists(working) ? working : fileName;
}

void DesignTemplate(const QString& fileName, QWidget* parent) {
    TCreportForm form(parent ? parent : QApplication::activeWindow());
    if (const QScreen* screen = form.screen())
        form.setGeometry(screen->availableGeometry());
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    if (!fileName.isEmpty())
        form.FileOpen1(fileName);
    if (const auto& hook = testHook()) {
        // The zero-delay timer fires once exec() has started the loop. The form stays on the stack
        // until exec() returns, so the reference capture holds.
        QTimer::singleShot(0, &form, [&form, hook] {
            hook(form);
            form.TableSaved = true;
            form.reject();
        });
    }
    form.exec();
}

void InstallDesigner() {
    // The runtime's own report file is passed as is, not through DesignerFileFor.
    ReportRuntimeHooks().Design = [](TReportRunTime& rt) { DesignTemplate(rt.ReportFile()); };
}

}  // namespace report::designer
