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
void RunReport(const QStringList& names, const QStringList& values, const PrintQuery& query,
               const QString& templateName, bool print, bool flag);

}  // namespace core
