// Fuzz target for the .xls import path: the bytes become a workbook file (the
// FreeXL wrapper reads files), then the sheet names and every sheet's used
// range are read. Any bytes must be refused with a reason or give sheets
// whose ranges are rectangular and within the bound.
#include "platform/xlsreader.h"

#include <QByteArray>
#include <QCoreApplication>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QFile file(workbookPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    QString why;
    const std::optional<QStringList> names = platform::ReadXlsSheetNames(file.fileName(), &why);
    if (!names) {
        if (why.isEmpty())
            std::abort();
        return 0;
    }
    for (const QString& name : *names) {
        why.clear();
        const auto range = platform::ReadXlsUsedRange(file.fileName(), name, &why);
        if (!range) {
            if (why.isEmpty())
                std::abort();
            continue;
        }
        if (range->isEmpty())
            std::abort();
        const qsizetype width = range->first().size();
        if (width == 0 || range->size() * width > platform::kMaxXlsRangeCells)
            std::abort();
        for (const QStringList& row : *range)
            if (row.size() != width)
                std::abort();
    }
    return 0;
}
