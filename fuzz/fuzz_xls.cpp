// Fuzz target for the .xls import path: the bytes become a workbook file (the
// FreeXL wrapper reads files), then the sheet names and every sheet's used
// range are read. Any bytes must be refused with a reason or give sheets
// whose ranges are rectangular and within the bounds.
//
// The parse runs in this process, not in the reading process the program
// starts, so that the fuzzer sees its branches and its faults. FreeXL itself
// is the uninstrumented system library: its known over-reads surface only
// where it calls into checked C functions (memcpy), and asan.supp keeps those
// out of the findings (run with ASAN_OPTIONS=suppressions=<this folder>/asan.supp).
#include "platform/xlsparse.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

const QString& workbookPath() {
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("fuzz.xls"));
    return path;
}

bool withinBounds(const QList<QStringList>& range) {
    if (range.isEmpty())
        return false;
    const qsizetype width = range.first().size();
    if (width == 0 || range.size() * width > platform::kMaxXlsRangeCells)
        return false;
    qint64 chars = 0;
    for (const QStringList& row : range) {
        if (row.size() != width)
            return false;
        for (const QString& text : row)
            chars += text.size();
    }
    return chars <= platform::kMaxXlsTextChars;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QFile file(workbookPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    platform::XlsReadError why;
    const std::optional<QStringList> names = platform::ParseXlsSheetNamesInProcess(file.fileName(), &why);
    if (!names) {
        if (why.text.isEmpty())
            std::abort();
        return 0;
    }
    for (const QString& name : *names) {
        why = {};
        const auto range = platform::ParseXlsUsedRangeInProcess(file.fileName(), name, &why);
        if (!range) {
            if (why.text.isEmpty() || why.kind == platform::XlsRefusal::Canceled)
                std::abort();
            continue;
        }
        if (!withinBounds(*range))
            std::abort();
    }
    return 0;
}
