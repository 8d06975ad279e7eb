#pragma once
// The parse behind xlsreader.h, run in the calling process without the
// reading process around it. The program never calls these: FreeXL reads past
// its buffers on some damaged workbooks, and only the separate process keeps
// that away from the program. The .xls fuzz target calls them, so that the
// fuzzer sees the parse's own branches.
#include "platform/xlsreader.h"

namespace platform {

std::optional<QStringList> ParseXlsSheetNamesInProcess(const QString& fileName, XlsReadError* error);
std::optional<QList<QStringList>> ParseXlsUsedRangeInProcess(const QString& fileName, const QString& sheetName,
                                                             XlsReadError* error);

}  // namespace platform
