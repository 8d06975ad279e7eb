/*
 * Reads and writes report pages as template-format files, either named inside a private temporary
 * folder or at any path. Every read goes through readPage and ReadPageBytes, which parse the bytes
 * and then make the file's paper the app-wide current paper. Folder writes serialize with that
 * current paper, so a page read before a write decides the paper the write stores. Both write
 * paths force empty display formats.
 */
#include "report/pagefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace report {

namespace {

// A failed file read gets the same format message as bad content, not the I/O error.
bool readPage(const QString& fileName, TReportTable& page, QString* error) {
    QByteArray bytes;
    if (!ReadReportFileBytes(fileName, bytes)) {
        if (error)
            *error = kPageFileFormatError;
        return false;
    }
    return ReadPageBytes(bytes, page, error);
}

}  // namespace

bool ReadPageBytes(const QByteArray& bytes, TReportTable& page, QString* error) {
    ReportFileExtras extras;
    if (!ParseReportFile(bytes, page, &extras)) {
        if (error)
            *error = kPageFileFormatError;
        return false;
    }
    // The paper is replaced only after the bytes have parsed.
    SetCurrentPaper(extras.Paper);
    return true;
}

PageFileFolder::PageFileFolder()
    // Named with this process, so a later start knows when it is abandoned.
    : m_dir(std::make_unique<QTemporaryDir>(
          QDir::tempPath() +
          QStringLiteral("/veltrano-pages-%1-XXXXXX").arg(QCoreApplication::applicationPid()))) {}

PageFileFolder::~PageFileFolder() {
    if (m_dir->isValid())
        m_dir->remove();
}

bool PageFileFolder::IsValid() const { return m_dir->isValid(); }

QString PageFileFolder::Path() const { return m_dir->path(); }

// Page 3 gives "<folder>/3.Tmp".
QString PageFileFolder::PageFileName(int pageNumber) const {
    return m_dir->filePath(QString::number(pageNumber) + QStringLiteral(".Tmp"));
}

bool PageFileFolder::WritePageFile(int pageNumber, const ReportFileContent& page, const WriteOptions& options,
                                   QString* error) {
    if (!m_dir->isValid()) {
        if (error)
            *error = QStringLiteral("无法创建临时文件夹：%1").arg(m_dir->errorString());
        return false;
    }
    // Pages live only as long as this private folder: a plain write will do,
    // the synced replace of a saved template costs a disk flush per page.
    WriteOptions pageOptions = options;
    pageOptions.EmptyDisplayFormats = true;
    const QByteArray bytes = SerializeReportFile(page, CurrentPaper(), pageOptions);
    // The permissions passed to open apply to a newly created file, and setPermissions narrows a
    // file that already existed. A short write counts as a failure.
    QFile file(PageFileName(pageNumber));
    // A page holds the customer's data: its owner alone may read it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFile::ReadOwner | QFile::WriteOwner) ||
        !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || file.write(bytes) != bytes.size()) {
        if (error)
            *error = QStringLiteral("无法保存文件 %1：%2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

bool PageFileFolder::ReadPageFile(int pageNumber, TReportTable& page, QString* error) const {
    return readPage(PageFileName(pageNumber), page, error);
}

void PageFileFolder::ClearTempFolder() {
    if (!m_dir->isValid())
        return;
    QDir dir(m_dir->path());
    // Only files that match the pattern are removed, hidden and system ones included; subfolders
    // stay.
    const QStringList files = dir.entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files)
        dir.remove(name);
}

bool ReadPageFile(const QString& fileName, TReportTable& page, QString* error) {
    return readPage(fileName, page, error);
}

bool WritePageFileTo(const QString& fileName, const ReportFileContent& page, const WriteOptions& options,
                     QString* error) {
    // A named file goes through SaveReportFile, the template's own save, not the plain write that
    // folder pages use.
    WriteOptions pageOptions = options;
    pageOptions.EmptyDisplayFormats = true;
    return SaveReportFile(fileName, page, pageOptions, error);
}

}  // namespace report
