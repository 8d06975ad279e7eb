#include "core/backupcommands.h"

#include "core/mainwindow.h"
#include "core/syssettingdialog.h"
#include "core/unsavedinput.h"
#include "core/windowregistry.h"
#include "platform/database.h"
#include "platform/messages.h"

#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStandardPaths>

#include <optional>

namespace core {

namespace {

BackupFileChooser& chooserHook() {
    static BackupFileChooser hook;
    return hook;
}

QString chooseFile(QWidget* parent, bool save, const QString& proposed) {
    if (chooserHook())
        return chooserHook()(parent, save, proposed);
    QFileDialog dialog(parent, save ? QStringLiteral("数据备份") : QStringLiteral("数据还原"));
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.setNameFilter(QStringLiteral("TQS (*.TQS)"));
    dialog.setDefaultSuffix(kBackupSuffix);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // An existing file is refused with our own message, never replaced.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.selectFile(proposed);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// A copy of a large database takes a while; the cursor says so.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

void setBackupFileChooser(BackupFileChooser chooser) {
    chooserHook() = std::move(chooser);
}

void RunBackup(QWidget* parent) {
    const QString target = chooseFile(parent, true, ProposedBackupName(QDate::currentDate()));
    if (target.isEmpty())
        return;
    try {
        WaitCursor wait;
        BackupDatabase(platform::Database::instance(), target);
    } catch (const BackupError& e) {
        platform::showError(parent, e.message());
    }
}

void RunRestore(QWidget* parent, const DatabasePreparation& prepare) {
    QPointer<QWidget> owner = parent;
    const QString source = chooseFile(parent, false, {});
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return;
    platform::Database& db = platform::Database::instance();
    try {
        std::optional<RestoreCopy> copy;
        {
            WaitCursor wait;
            copy.emplace(PrepareRestore(source, db.path(), prepare));
        }
        // Closing a document window drops what was typed into it without a
        // word, so the user decides once, before any window closes.
        if (AnyWindowHoldsUnsavedInput() && !platform::askYesNo(owner, kRestoreLosesInput))
            return;
        // A window left open would later save its document into the restored
        // file under a key that may belong to another document there.
        if (!CloseOpenWindows())
            return;
        WaitCursor wait;
        ReplaceDatabase(db, *copy);
    } catch (const BackupError& e) {
        platform::showError(owner, e.message());
    }
}

bool AnyWindowHoldsUnsavedInput() {
    TfrmMain* frame = TfrmMain::instance();
    if (!frame)
        return false;
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList()) {
        const auto* input = dynamic_cast<const UnsavedInput*>(sub->widget());
        if (sub->isVisible() && input && input->hasUnsavedInput())
            return true;
    }
    return false;
}

bool CloseOpenWindows() {
    TfrmMain* frame = TfrmMain::instance();
    if (!frame)
        return true;
    const QList<QMdiSubWindow*> windows = frame->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    // The front window first, as the user sees them.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QPointer<QMdiSubWindow> sub = *it;
        if (sub && sub->isVisible() && !sub->close())
            return false;
    }
    if (QWidget* material = frame->materialWindow(); material && material->isVisible() && !material->close())
        return false;
    // The closed frames go now, before the connection they may have used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

void registerSystemWindows(const DatabasePreparation& prepare) {
    registerWindow(QStringLiteral("settings"), [] { return new TFRMSYSSETTING; });
    registerWindow(QStringLiteral("backup"), [] {
        RunBackup(QApplication::activeWindow());
        return nullptr;
    });
    registerWindow(QStringLiteral("restore"), [prepare] {
        RunRestore(QApplication::activeWindow(), prepare);
        return nullptr;
    });
}

}  // namespace core
