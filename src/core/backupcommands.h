#pragma once
// The main window's 数据备份 and 数据还原: the file dialogs and the closing of
// the open windows around the rules of core/backup.h.
#include "core/backup.h"

#include <QString>
#include <functional>

class QWidget;

namespace core {

// Tests replace the file dialogs: the chooser gets whether a file is to be
// written and the proposed name, and returns the chosen path (empty: cancelled).
using BackupFileChooser = std::function<QString(QWidget* parent, bool save, const QString& proposed)>;
void setBackupFileChooser(BackupFileChooser chooser);

// Asks for the backup file (proposed "TorvikVeltrano<today>.TQS") and writes
// it; a refusal or failure is shown with the error icon.
void RunBackup(QWidget* parent);

// The question a restore asks when a document window holds unsaved input.
inline const QString kRestoreLosesInput =
    QStringLiteral("有单据尚未保存，恢复数据将丢失这些输入，是否继续？");

// Asks for a backup file, checks and prepares it, asks once when a document
// window holds unsaved input, closes the open windows and puts the file in
// place of the database. A file that does not exist, a No, or a window that
// stays open stops it with nothing changed.
void RunRestore(QWidget* parent, const DatabasePreparation& prepare);

// Closes the main window's child windows one by one, each through its own
// close handling (which may ask about unsaved changes), then the material
// window. Stops at the first that stays open and returns false.
bool CloseOpenWindows();

// Whether any window of the main window's work area holds unsaved input.
bool AnyWindowHoldsUnsavedInput();

// Registers "settings", "backup" and "restore" with the window registry.
void registerSystemWindows(const DatabasePreparation& prepare);

}  // namespace core
