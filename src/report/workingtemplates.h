#pragma once
// The document templates ship beside the program; the data folder holds the
// working copies that preview and page setup read and write.
#include <QString>
#include <QStringList>

namespace report {

// The templates the document windows print with.
QStringList DocumentTemplateNames();

// The folder of the shipped templates: "<AppPath>/templates/" unless set.
QString ShippedTemplateFolder();
void SetShippedTemplateFolder(const QString& folder);  // empty restores the default

// Copies every shipped template that has no working copy in `dataDir`;
// existing working copies are never touched. Returns the names that could
// not be copied.
QStringList EnsureWorkingTemplates(const QString& dataDir, const QString& shippedDir);

}  // namespace report
