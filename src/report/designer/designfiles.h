#pragma once
// Opening the designer: from the preview's edit-template command and the
// runtime's design entry, always on the data folder's working copy of a
// shipped template.
#include <QString>

#include <functional>

class QWidget;

namespace report::designer {

class TCreportForm;

// The file the designer edits for `fileName`: a template in the shipped
// folder is edited in its working copy in the data folder (copied there
// first when missing); any other file is edited where it is.
QString DesignerFileFor(const QString& fileName);

// Shows the designer modally on a template (none: an empty designer).
void DesignTemplate(const QString& fileName, QWidget* parent = nullptr);

// Plugs the designer into the report runtime's design entry.
void InstallDesigner();

// Tests: called with the designer once its event loop runs; the designer
// closes afterwards (unsaved changes are then dropped).
void SetDesignerTestHook(std::function<void(TCreportForm&)> hook);

}  // namespace report::designer
