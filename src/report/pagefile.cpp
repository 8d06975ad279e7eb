#include "report/pagefile.h"

namespace report {

PageFileFolder::PageFileFolder() : m_dir(std::make_unique<QTemporaryDir>()) {}
PageFileFolder::~PageFileFolder() = default;
bool PageFileFolder::IsValid() const { return m_dir->isValid(); }
QString PageFileFolder::Path() const { return m_dir->path(); }
QString PageFileFolder::PageFileName(int n) const { return m_dir->filePath(QString::number(n) + QStringLiteral(".Tmp")); }
bool PageFileFolder::WritePageFile(int, const ReportFileContent&, const WriteOptions&, QString*) { return false; }
bool PageFileFolder::ReadPageFile(int, TReportTable&, QString*) const { return false; }
void PageFileFolder::ClearTempFolder() {}
bool ReadPageFile(const QString&, TReportTable&, QString*) { return false; }
bool WritePageFileTo(const QString&, const ReportFileContent&, const WriteOptions&, QString*) { return false; }

}  // namespace report
