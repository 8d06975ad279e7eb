#include "core/gridexport.h"

#include "platform/gridmodel.h"
#include "platform/messages.h"
#include "platform/xlsxwriter_export.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace core {

namespace {

SaveFileAsker g_asker;
WorkbookOpener g_opener;

const QString kLastFolderKey = QStringLiteral("export/lastFolder");

QSettings programSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                     QCoreApplication::applicationName());
}

QString askFileName(QWidget* owner) {
    if (g_asker)
        return g_asker(owner);
    // The overwrite question is ours (after the suffix is added), not the
    // dialog's; the filter shows its name only, the pattern once inside it.
    return QFileDialog::getSaveFileName(owner, QStringLiteral("保存"), ExportStartFolder(),
                                        QStringLiteral("Excel文件（*.xlsx）(*.xlsx)"), nullptr,
                                        QFileDialog::DontConfirmOverwrite |
                                            QFileDialog::HideNameFilterDetails);
}

void openWorkbook(const QString& path) {
    if (g_opener)
        g_opener(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace

QString ExportStartFolder() {
    const QString last = programSettings().value(kLastFolderKey).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void RememberExportFolder(const QString& fileName) {
    programSettings().setValue(kLastFolderKey, QFileInfo(fileName).absolutePath());
}

void setExportSaveFileAsker(SaveFileAsker asker) {
    g_asker = std::move(asker);
}

void setExportWorkbookOpener(WorkbookOpener opener) {
    g_opener = std::move(opener);
}

bool ExportGridToExcel(const platform::GridModel& grid, const TSAVEGRID& target, QWidget* owner) {
    QString fileName = target.FileName.trimmed();
    bool chosen = false;
    if (fileName.isEmpty()) {
        fileName = askFileName(owner).trimmed();
        if (fileName.isEmpty())
            return false;
        chosen = true;
    }
    // The name must say what the file holds, an .xlsx workbook: any other
    // name gets the suffix, so that a dot in the name ("清单 v1.2") still
    // yields a file the spreadsheet opens, and the old ".xls" is replaced,
    // since a spreadsheet warns about a workbook under the wrong suffix.
    if (!fileName.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        if (fileName.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
            fileName.chop(4);
        fileName += QStringLiteral(".xlsx");
    }
    if (QFileInfo::exists(fileName) &&
        !platform::askYesNo(owner, QStringLiteral("File %1 文件已经存在，是否覆盖文件 ?").arg(fileName)))
        return false;
    const QString problem =
        platform::WriteGridToXlsx(grid, fileName, platform::ValidSheetName(target.SheetName));
    if (!problem.isEmpty()) {
        platform::showError(owner, problem);
        return false;
    }
    if (chosen)
        RememberExportFolder(fileName);
    openWorkbook(fileName);
    return chosen;
}

}  // namespace core
