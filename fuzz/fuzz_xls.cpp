// Fuzz target for the .xls import path: the bytes become a workbook file (the
// FreeXL wrapper reads files), then the sheet names and every sheet's used
// range are read. Any bytes must be refused with a reason or give sheets
// whose ranges are rectangular and within the bounds.
//
// The parse runs in this process, not in the reading process the program
// starts, so that the fuzzer sees its branches and its faults. FreeXL itself
// is the uninstrumented system library with faults of its own, which the
// program's reading process contains and which are no findings here:
// - its over-reads through checked C functions (memcpy, iconv) are kept out
//   by asan.supp (run with ASAN_OPTIONS=suppressions=<this folder>/asan.supp);
// - every input first goes through FreeXL alone, in a forked probe: an input
//   that makes the library itself crash (a double free, a wild read), hang,
//   or set up more cells than the program's reading process may hold is
//   skipped. What then fails in this process fails in our code.
#include "platform/xlsparse.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include <fcntl.h>
#include <freexl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

// What the library alone makes of the file, in a forked process: whether it
// opens and hands out every declared cell of every sheet without dying, within
// the program's bound on the reading process's memory (FreeXL holds 16 bytes
// per declared cell).
enum class Probe { Fine, LibraryFault, OverBound };

[[noreturn]] void probeChild(const QByteArray& path) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0)
        ::dup2(null, 2);  // the library's faults are not reported from here
    const void* h = nullptr;
    if (freexl_open(path.constData(), &h) != FREEXL_OK || !h)
        ::_exit(0);  // refused: our wrapper's business
    unsigned int count = 0;
    freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count);
    double cells = 0;
    for (unsigned int i = 0; i < count && i < 0xFFFF; ++i) {
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_select_active_worksheet(h, (unsigned short)i) != FREEXL_OK ||
            freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK)
            continue;
        cells += double(rows) * cols;
        if (cells * 16 > double(platform::kMaxXlsReadMemoryBytes))
            ::_exit(3);
        if (rows == 0 || cols == 0)
            continue;
        FreeXL_CellValue v;
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned int c = 0; c < cols; ++c)
                freexl_get_cell_value(h, r, (unsigned short)c, &v);
    }
    freexl_close(h);
    ::_exit(0);
}

Probe probe(const QString& fileName) {
    const QByteArray path = QFile::encodeName(fileName);
    const pid_t child = ::fork();
    if (child < 0)
        std::abort();
    if (child == 0)
        probeChild(path);
    int status = 0;
    for (int waited = 0;; ++waited) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (waited > 5000 * 5) {  // about five seconds: the library loops
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return Probe::LibraryFault;
        }
        ::usleep(200);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return Probe::Fine;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        return Probe::OverBound;
    return Probe::LibraryFault;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QFile file(workbookPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    if (probe(file.fileName()) != Probe::Fine)
        return 0;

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
