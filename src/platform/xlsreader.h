#pragma once
// Reads sheets of an ".xls" workbook (BIFF5/BIFF8) through FreeXL: the sheet
// names, and the used range of one sheet as texts. Workbooks come from
// outside: every refusal is an error text, never a crash, and nothing is
// half-read. The parse runs in a separate process that may grow by a bounded
// amount of memory and dies with the program; the caller may keep its window
// alive while it waits and stop the read.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {

// Bounds no product list reaches, checked before anything is held in memory:
// a file larger than kMaxXlsFileBytes is refused unopened, a used range of
// more than kMaxXlsRangeCells cells is refused before it is copied, and so is
// one whose texts hold more than kMaxXlsTextChars characters in all. The
// reading process may take kMaxXlsReadMemoryBytes more address space than the
// program had; a workbook that needs more is refused as too large.
inline constexpr qint64 kMaxXlsFileBytes = 64LL * 1024 * 1024;
inline constexpr qint64 kMaxXlsRangeCells = 1024LL * 1024;
inline constexpr qint64 kMaxXlsTextChars = 16LL * 1024 * 1024;
inline constexpr qint64 kMaxXlsReadMemoryBytes = 512LL * 1024 * 1024;

// Why a read was refused: the file cannot be read as a workbook (missing,
// damaged, protected, a missing sheet), it is beyond one of the bounds above,
// or the caller stopped it.
enum class XlsRefusal { Unreadable, TooLarge, Canceled };

struct XlsReadError {
    XlsRefusal kind = XlsRefusal::Unreadable;
    QString text;
};

// Called every few tens of milliseconds while a read is under way (to run the
// caller's event loop); returning false stops the read, which is then refused
// as Canceled.
using XlsReadPoll = std::function<bool()>;

// The names of the workbook's sheets in workbook order; nullopt (and why, in
// *error) when the file is missing, too large, not a readable workbook or
// protected by a password. A workbook is read whole to list it, so that one
// whose names can be listed but whose sheets cannot be read is refused here
// rather than at every load.
std::optional<QStringList> ReadXlsSheetNames(const QString& fileName, XlsReadError* error = nullptr,
                                             const XlsReadPoll& poll = {});

// The used range of the sheet named sheetName (compared as Excel does,
// without regard to letter case): the smallest block holding every cell that
// carries a value, as rows of equal length, its top-left cell first. Texts as
// stored, numbers with up to 15 significant digits ("12.5", "1E15"), dates as
// "yyyy-MM-dd", date and time as "yyyy-MM-dd HH:mm:ss", times as "HH:mm:ss";
// cells holding anything else are empty. A sheet without values gives one
// empty cell. nullopt (and why) for the failures of ReadXlsSheetNames, a
// missing sheet and a range above the bounds.
std::optional<QList<QStringList>> ReadXlsUsedRange(const QString& fileName, const QString& sheetName,
                                                   XlsReadError* error = nullptr, const XlsReadPoll& poll = {});

// Test seam: the reading process waits this long before it parses, so that
// tests can stop a read or end its caller while it runs. 0 (the default) for none.
void setXlsReadStartDelayForTesting(int milliseconds);

}  // namespace platform
