#pragma once
// The one door from the document windows into the report engine.
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace core {

// The document's rows (the print query), given to the report as dataset "qx".
struct PrintQuery {
    QString sql;
    QVariantList params;
};

// print=true prints (flag: without the print dialog); print=false previews
// (flag: the preview mode). Errors are reported by the report engine itself.
// The template is the working copy in the data folder, copied from the
// shipped one when missing. A missing or unreadable template shows one
// message and nothing is built; while a report runs, a second call does nothing.
void RunReport(const QStringList& names, const QStringList& values, const PrintQuery& query,
               const QString& templateName, bool print, bool flag);

// True while RunReport previews or prints.
bool ReportRunning();

}  // namespace core
