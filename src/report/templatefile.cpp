#include "report/templatefile.h"

namespace report {

ReportFileContent ContentOf(const TReportTable& table) {
    ReportFileContent c;
    c.Header = table.Header;
    for (TReportLine* l : table.Lines())
        c.Lines.append(l);
    c.LinesBeforeFooter = table.LinesBeforeFooter;
    return c;
}

QByteArray SerializeReportFile(const ReportFileContent&, const PaperSetting&, const WriteOptions&) { return {}; }
bool ParseReportFile(const QByteArray&, TReportTable&, ReportFileExtras*) { return false; }
bool LoadTemplateFile(const QString&, TReportTable&, QString*) { return false; }
bool SaveTemplateFile(const QString&, const TReportTable&, QString*) { return false; }
bool SaveReportFile(const QString&, const ReportFileContent&, const WriteOptions&, QString*) { return false; }

}  // namespace report
