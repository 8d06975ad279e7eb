#pragma once
// Reading and writing the report file layout that templates (".vlt") and
// built pages share: little-endian, no padding, strings in code page 936.
#include "report/papersettings.h"
#include "report/reporttable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace report {

inline const QString kOpenFileError = QStringLiteral("打开文件错误");

inline constexpr std::uint16_t kMagicV1 = 0xAA55;   // no format, no picture
inline constexpr std::uint16_t kMagicV2 = 0xAA56;   // with display format
inline constexpr std::uint16_t kMagicV3 = 0xAA57;   // with picture; the one written
inline constexpr int kHeaderBytes = 59;
inline constexpr int kLineRecordBytes = 32;
inline constexpr int kTrailerBytes = 20;

// What a file holds besides the table itself.
struct ReportFileExtras {
    PaperSetting Paper;
    std::uint16_t Magic = kMagicV3;                 // as read
};

// What the writer takes: header values, lines (not owned) and the last value.
struct ReportFileContent {
    TableHeader Header;
    QList<const TReportLine*> Lines;
    std::int32_t LinesBeforeFooter = 0;
};

struct WriteOptions {
    // Text written for a cell; the cell's own text when empty.
    std::function<QString(const TReportCell&)> CellText;
    // Page files store no display formats.
    bool EmptyDisplayFormats = false;
};

ReportFileContent ContentOf(const TReportTable& table);

// The bytes of a 0xAA57 file. The zoom is always written as 100; texts and
// formats longer than 3000 bytes are cut at a character boundary; merge
// references are positions within `content.Lines` (links to cells outside
// them are left out).
QByteArray SerializeReportFile(const ReportFileContent& content, const PaperSetting& paper,
                               const WriteOptions& options = {});

// Reads file bytes into `table` (replaced only on success) and lays it out.
// Every length, count and merge reference is checked against the bytes;
// false for anything that is not a complete, consistent file.
bool ParseReportFile(const QByteArray& bytes, TReportTable& table, ReportFileExtras* extras = nullptr);

// No template or page comes near this size (a page full of 24-bit pictures
// is a few megabytes); a larger file is refused before it is read.
inline constexpr qint64 kMaxReportFileBytes = 64LL * 1024 * 1024;

// The whole file, or false when it cannot be read or exceeds the bound above.
bool ReadReportFileBytes(const QString& fileName, QByteArray& bytes);

// Template files. Loading sets the app-wide paper setting from the file and
// keeps `table` as it was on failure; `error` gets "打开文件错误".
bool LoadTemplateFile(const QString& fileName, TReportTable& table, QString* error = nullptr);
// Writes a complete file or leaves the old one (atomic replace); the paper
// values come from the app-wide setting. `error` gets the system's message.
bool SaveTemplateFile(const QString& fileName, const TReportTable& table, QString* error = nullptr);
bool SaveReportFile(const QString& fileName, const ReportFileContent& content,
                    const WriteOptions& options = {}, QString* error = nullptr);

}  // namespace report
