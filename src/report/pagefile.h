#pragma once
// Page files: every built page is written, in the template layout, to a
// file "1.Tmp", "2.Tmp", ... of a private temporary folder that lives as long
// as the build's owner (preview or print job) and is removed with it, also
// after an error.
#include "report/templatefile.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace report {

inline const QString kPageFileFormatError = QStringLiteral("文件格式不对...");

class PageFileFolder {
public:
    PageFileFolder();                      // creates the private folder
    ~PageFileFolder();                     // removes it with every file in it
    PageFileFolder(const PageFileFolder&) = delete;
    PageFileFolder& operator=(const PageFileFolder&) = delete;

    bool IsValid() const;
    QString Path() const;
    // <folder>/<n>.Tmp
    QString PageFileName(int pageNumber) const;

    // Writes page `pageNumber` (replacing a file of that number) with the
    // texts `options.CellText` gives and empty display formats; the paper
    // values come from the app-wide setting. False with `error` set when the
    // file cannot be written.
    bool WritePageFile(int pageNumber, const ReportFileContent& page, const WriteOptions& options = {},
                       QString* error = nullptr);
    // Reads page `pageNumber` into `page` (replaced only on success), sets
    // the app-wide paper setting; `error` gets "文件格式不对..." for a bad file.
    bool ReadPageFile(int pageNumber, TReportTable& page, QString* error = nullptr) const;

    // Deletes every page file (the folder stays until destruction).
    void ClearTempFolder();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Reads a page from the bytes of a page file (same checks and message).
bool ReadPageBytes(const QByteArray& bytes, TReportTable& page, QString* error = nullptr);
// Reads any page file by name (same checks and message as above).
bool ReadPageFile(const QString& fileName, TReportTable& page, QString* error = nullptr);
// Writes a page file by name (used for a fixed output file).
bool WritePageFileTo(const QString& fileName, const ReportFileContent& page, const WriteOptions& options = {},
                     QString* error = nullptr);

}  // namespace report
