#pragma once
// Reads sheets of an ".xls" workbook (BIFF5/BIFF8) through FreeXL: the sheet
// names, and the used range of one sheet as texts. Workbooks come from
// outside: every refusal is an error text, never a crash, and nothing is
// half-read.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// Bounds no product list reaches, checked before anything is held in memory:
// a file larger than kMaxXlsFileBytes is refused unopened, a used range of
// more than kMaxXlsRangeCells cells is refused before it is copied.
inline constexpr qint64 kMaxXlsFileBytes = 64LL * 1024 * 1024;
inline constexpr qint64 kMaxXlsRangeCells = 1024LL * 1024;

// The names of the workbook's sheets in workbook order; nullopt (and why, in
// *error) when the file is missing, too large, not a readable workbook or
// protected by a password.
std::optional<QStringList> ReadXlsSheetNames(const QString& fileName, QString* error = nullptr);

// The used range of the sheet named sheetName (compared as Excel does,
// without regard to letter case): the smallest block holding every cell that
// carries a value, as rows of equal length, its top-left cell first. Texts as
// stored, numbers with up to 15 significant digits ("12.5", "1E15"), dates as
// "yyyy-MM-dd", date and time as "yyyy-MM-dd HH:mm:ss", times as "HH:mm:ss";
// cells holding anything else are empty. A sheet without values gives one
// empty cell. nullopt (and why) for the failures of ReadXlsSheetNames, a
// missing sheet and a range above the bound.
std::optional<QList<QStringList>> ReadXlsUsedRange(const QString& fileName, const QString& sheetName,
                                                   QString* error = nullptr);

}  // namespace platform
