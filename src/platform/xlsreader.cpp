#include "platform/xlsreader.h"

#include "platform/numfmt.h"
#include "platform/xlsparse.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <freexl.h>

#include <atomic>
#include <cerrno>
#include <new>

#ifdef Q_OS_UNIX
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace platform {
namespace {

bool fail(XlsReadError* error, XlsRefusal kind, const QString& text) {
    if (error)
        *error = XlsReadError{kind, text};
    return false;
}

bool unreadable(XlsReadError* error, const QString& text) {
    return fail(error, XlsRefusal::Unreadable, text);
}

QString memoryRefusal(const QString& fileName) {
    return QStringLiteral("EXCEL文件过大：读取它需要超过%1 MB的内存，无法导入: %2")
        .arg(kMaxXlsReadMemoryBytes / (1024 * 1024))
        .arg(fileName);
}

// One open FreeXL handle, closed on every way out (FreeXL wants a close even
// after a failed open).
class Workbook {
public:
    Workbook() = default;
    ~Workbook() {
        if (m_handle)
            freexl_close(m_handle);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // The whole parse: the quick one that only knows the sheets passes
    // workbooks whose cells FreeXL then refuses.
    bool open(const QString& fileName, XlsReadError* error) {
        const QFileInfo info(fileName);
        if (!info.exists() || !info.isFile())
            return unreadable(error, QStringLiteral("文件不存在: %1").arg(fileName));
        if (info.size() > kMaxXlsFileBytes)
            return fail(error, XlsRefusal::TooLarge, QStringLiteral("文件过大: %1").arg(fileName));
        const QByteArray path = QFile::encodeName(fileName);
        errno = 0;
        const int rc = freexl_open(path.constData(), &m_handle);
        // FreeXL does not always pass on why it gave up; a failed allocation
        // (the reading process's bound) leaves its mark in errno.
        if (rc == FREEXL_INSUFFICIENT_MEMORY || (!m_handle && errno == ENOMEM))
            return fail(error, XlsRefusal::TooLarge, memoryRefusal(fileName));
        // FreeXL may report success without a handle when it gave up half-way.
        if (rc != FREEXL_OK)
            return unreadable(error, QStringLiteral("不是可读的EXCEL文件(%1): %2").arg(rc).arg(fileName));
        if (!m_handle)
            return unreadable(error, QStringLiteral("不是可读的EXCEL文件: %1").arg(fileName));
        unsigned int value = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &value) != FREEXL_OK)
            return unreadable(error, QStringLiteral("不是可读的EXCEL文件: %1").arg(fileName));
        if (value == FREEXL_BIFF_OBFUSCATED)
            return unreadable(error, QStringLiteral("EXCEL文件有密码保护: %1").arg(fileName));
        return true;
    }

    bool sheetNames(QStringList* names, XlsReadError* error) const {
        unsigned int count = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            return unreadable(error, QStringLiteral("无法读取工作表"));
        // Sheet indexes are 16 bits wide.
        if (count > 0xFFFF)
            return unreadable(error, QStringLiteral("无法读取工作表"));
        for (unsigned int i = 0; i < count; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(m_handle, (unsigned short)i, &name) != FREEXL_OK || !name)
                return unreadable(error, QStringLiteral("无法读取工作表"));
            names->append(QString::fromUtf8(name));
        }
        return true;
    }

    // Makes sheet `index` the one cells are read from; its declared size.
    bool select(int index, const QString& sheetName, unsigned int* rows, unsigned short* cols,
                XlsReadError* error) const {
        if (freexl_select_active_worksheet(m_handle, (unsigned short)index) != FREEXL_OK ||
            freexl_worksheet_dimensions(m_handle, rows, cols) != FREEXL_OK)
            return unreadable(error, QStringLiteral("无法读取工作表: %1").arg(sheetName));
        return true;
    }

    const void* handle() const { return m_handle; }

private:
    const void* m_handle = nullptr;
};

// A cell as the grid shows it; nullopt for an empty cell or a kind we do not
// read (it still does not widen the used range).
std::optional<QString> cellText(const FreeXL_CellValue& v) {
    switch (v.type) {
    case FREEXL_CELL_INT:
        return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return FloatToText(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
    default:
        return std::nullopt;
    }
}

// Whether cellText gives a value, without making it.
bool hasValue(const FreeXL_CellValue& v) {
    switch (v.type) {
    case FREEXL_CELL_INT:
    case FREEXL_CELL_DOUBLE:
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return true;
    default:
        return false;
    }
}

std::optional<QStringList> readSheetNames(const QString& fileName, XlsReadError* error) {
    Workbook wb;
    QStringList names;
    if (!wb.open(fileName, error) || !wb.sheetNames(&names, error))
        return std::nullopt;
    for (int i = 0; i < names.size(); ++i) {
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (!wb.select(i, names.at(i), &rows, &cols, error))
            return std::nullopt;
    }
    return names;
}

QString tooLargeSheet(const QString& sheetName, qint64 height, qint64 width) {
    return QStringLiteral("工作表“%1”过大：%2行×%3列，超过了一次可导入的%4个单元格。")
        .arg(sheetName)
        .arg(height)
        .arg(width)
        .arg(kMaxXlsRangeCells);
}

std::optional<QList<QStringList>> readUsedRange(const QString& fileName, const QString& sheetName,
                                                XlsReadError* error) {
    Workbook wb;
    QStringList names;
    if (!wb.open(fileName, error) || !wb.sheetNames(&names, error))
        return std::nullopt;
    int index = -1;
    for (int i = 0; i < names.size() && index < 0; ++i)
        if (names.at(i).compare(sheetName, Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0) {
        unreadable(error, QStringLiteral("工作表不存在: %1").arg(sheetName));
        return std::nullopt;
    }
    const void* h = wb.handle();
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (!wb.select(index, sheetName, &rows, &cols, error))
        return std::nullopt;
    // A sheet may declare billions of rows and no column: it holds no cell.
    if (rows == 0 || cols == 0)
        return QList<QStringList>{QStringList{QString()}};

    // First pass: where the values are. FreeXL hands out every cell of the
    // sheet's declared dimensions, most of them empty.
    bool found = false;
    unsigned int top = 0, bottom = 0;
    unsigned int left = 0, right = 0;
    FreeXL_CellValue v;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned int c = 0; c < cols; ++c) {
            if (freexl_get_cell_value(h, r, (unsigned short)c, &v) != FREEXL_OK) {
                unreadable(error, QStringLiteral("无法读取单元格: %1").arg(sheetName));
                return std::nullopt;
            }
            if (!hasValue(v))
                continue;
            if (!found) {
                top = bottom = r;
                left = right = c;
                found = true;
            }
            bottom = r;  // rows come in order
            left = std::min(left, c);
            right = std::max(right, c);
        }
    }
    if (!found)
        return QList<QStringList>{QStringList{QString()}};  // Excel's used range of an empty sheet: A1

    const qint64 height = qint64(bottom) - top + 1;
    const qint64 width = qint64(right) - left + 1;
    if (height * width > kMaxXlsRangeCells) {
        fail(error, XlsRefusal::TooLarge, tooLargeSheet(sheetName, height, width));
        return std::nullopt;
    }
    // Many cells may show one long shared text: the copies, not the file, are what grow.
    qint64 chars = 0;
    QList<QStringList> out;
    out.reserve(height);
    for (unsigned int r = top; r <= bottom; ++r) {
        QStringList line;
        line.reserve(width);
        for (unsigned int c = left; c <= right; ++c) {
            if (freexl_get_cell_value(h, r, (unsigned short)c, &v) != FREEXL_OK) {
                unreadable(error, QStringLiteral("无法读取单元格: %1").arg(sheetName));
                return std::nullopt;
            }
            line.append(cellText(v).value_or(QString()));
            chars += line.constLast().size();
            if (chars > kMaxXlsTextChars) {
                fail(error, XlsRefusal::TooLarge,
                     QStringLiteral("工作表“%1”的文字过多，超过了一次可导入的%2个字符。")
                         .arg(sheetName)
                         .arg(kMaxXlsTextChars));
                return std::nullopt;
            }
        }
        out.append(std::move(line));
    }
    return out;
}

// What one read found, as it crosses from the reading process to the caller.
struct Parsed {
    bool ok = false;
    XlsReadError error;
    QStringList names;
    QList<QStringList> range;
};

Parsed refused(XlsRefusal kind, const QString& why) {
    Parsed p;
    p.error = XlsReadError{kind, why};
    return p;
}

Parsed parse(const QString& fileName, const QString* sheetName) {
    Parsed p;
    try {
        if (sheetName) {
            auto range = readUsedRange(fileName, *sheetName, &p.error);
            p.ok = range.has_value();
            if (range)
                p.range = std::move(*range);
        } else {
            auto names = readSheetNames(fileName, &p.error);
            p.ok = names.has_value();
            if (names)
                p.names = std::move(*names);
        }
    } catch (const std::bad_alloc&) {
        // The reading process's address space is bounded; the copies did not fit.
        p = refused(XlsRefusal::TooLarge, memoryRefusal(fileName));
    }
    return p;
}

std::atomic<int> g_startDelayMs{0};

#ifdef Q_OS_UNIX
// FreeXL reads past its buffers on some damaged workbooks (the fuzz target
// found stack over-reads in its string conversion) and believes the sheet
// sizes a file declares, so it runs in a forked child: a workbook that trips
// it ends the child, not the program; one that makes it loop is stopped
// after a while; one that makes it allocate without end hits the child's
// address-space limit. The child only parses, writes its answer into a pipe
// and leaves without running any exit handler.
constexpr int kReadSeconds = 60;
constexpr int kPollMs = 40;

bool writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(std::min<qint64>(size, 1 << 20)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// The child may take kMaxXlsReadMemoryBytes beyond what the program had
// mapped when it forked. Under the address sanitizer the mapped size is its
// shadow's reservation and means nothing, so the limit is left out there.
void limitAddressSpace() {
#if defined(__SANITIZE_ADDRESS__)
    return;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return;
#endif
#endif
    QFile statm(QStringLiteral("/proc/self/statm"));
    qint64 mapped = 0;
    if (statm.open(QIODevice::ReadOnly))
        mapped = statm.readLine().split(' ').value(0).trimmed().toLongLong() * ::sysconf(_SC_PAGESIZE);
    rlimit limit{};
    if (mapped <= 0 || ::getrlimit(RLIMIT_AS, &limit) != 0)
        return;
    const rlim_t wanted = rlim_t(mapped + kMaxXlsReadMemoryBytes);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted)
        return;
    limit.rlim_cur = wanted;
    ::setrlimit(RLIMIT_AS, &limit);
}

[[noreturn]] void runChild(int fd, pid_t parent, const QString& fileName, const QString* sheetName) {
    // A group of its own (the parent sets it too, whoever runs first): should
    // the child be stopped before the lines below, the program's death leaves
    // the group orphaned, and the system ends or wakes its stopped members.
    ::setpgid(0, 0);
#ifdef Q_OS_LINUX
    // Ends with the program, even when the program is killed.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    // The program may have gone before the request took effect.
    if (::getppid() != parent)
        ::_exit(1);
    limitAddressSpace();
    if (const int delay = g_startDelayMs.load())
        ::usleep(useconds_t(delay) * 1000);
    const Parsed p = parse(fileName, sheetName);
    bool written = false;
    try {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << p.ok << int(p.error.kind) << p.error.text << p.names << p.range;
        }
        written = writeAll(fd, bytes.constData(), bytes.size());
    } catch (const std::bad_alloc&) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << false << int(XlsRefusal::TooLarge) << memoryRefusal(fileName) << QStringList()
            << QList<QStringList>();
        written = writeAll(fd, bytes.constData(), bytes.size());
    }
    ::_exit(written ? 0 : 1);
}

// The child's answer; a refusal when it died, overran its time, sent garbage
// or the caller stopped it.
Parsed readAnswer(int fd, pid_t child, const QString& fileName, const XlsReadPoll& keepWaiting) {
    QByteArray bytes;
    QDeadlineTimer deadline(kReadSeconds * 1000);
    char buffer[65536];
    bool timedOut = false;
    bool canceled = false;
    for (;;) {
        if (keepWaiting && !keepWaiting()) {
            canceled = true;
            break;
        }
        if (deadline.hasExpired()) {
            timedOut = true;
            break;
        }
        const int wait = keepWaiting ? kPollMs : int(std::max<qint64>(deadline.remainingTime(), 0));
        pollfd pfd{fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, wait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            break;
        if (ready == 0)
            continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, qsizetype(n));
    }
    if (timedOut || canceled)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (canceled)
        return refused(XlsRefusal::Canceled, QStringLiteral("已停止读取EXCEL文件: %1").arg(fileName));
    if (timedOut)
        return refused(XlsRefusal::Unreadable,
                       QStringLiteral("读取EXCEL文件超过了%1秒，已停止: %2").arg(kReadSeconds).arg(fileName));
    const auto garbage = [&] {
        return refused(XlsRefusal::Unreadable, QStringLiteral("不是可读的EXCEL文件: %1").arg(fileName));
    };
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return garbage();
    QDataStream in(bytes);
    Parsed p;
    int kind = 0;
    in >> p.ok >> kind >> p.error.text >> p.names >> p.range;
    if (in.status() != QDataStream::Ok || !in.atEnd() || kind < int(XlsRefusal::Unreadable) ||
        kind > int(XlsRefusal::Canceled))
        return garbage();
    p.error.kind = XlsRefusal(kind);
    return p;
}

Parsed parseIsolated(const QString& fileName, const QString* sheetName, const XlsReadPoll& poll) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return refused(XlsRefusal::Unreadable,
                       QStringLiteral("无法读取EXCEL文件: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return refused(XlsRefusal::Unreadable,
                       QStringLiteral("无法读取EXCEL文件: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    }
    if (child == 0) {
        ::close(fds[0]);
        runChild(fds[1], parent, fileName, sheetName);
    }
    ::setpgid(child, child);
    ::close(fds[1]);
    Parsed answer = readAnswer(fds[0], child, fileName, poll);
    ::close(fds[0]);
    return answer;
}
#else
Parsed parseIsolated(const QString& fileName, const QString* sheetName, const XlsReadPoll&) {
    return parse(fileName, sheetName);
}
#endif

QString defaultText(const XlsReadError& e) {
    return e.text.isEmpty() ? QStringLiteral("不是可读的EXCEL文件") : e.text;
}

// Whether the parse succeeded; if not, says why in *error.
bool accepted(const Parsed& p, XlsReadError* error) {
    return p.ok || fail(error, p.error.kind, defaultText(p.error));
}

}  // namespace

std::optional<QStringList> ReadXlsSheetNames(const QString& fileName, XlsReadError* error, const XlsReadPoll& poll) {
    Parsed p = parseIsolated(fileName, nullptr, poll);
    if (!accepted(p, error))
        return std::nullopt;
    return std::move(p.names);
}

std::optional<QList<QStringList>> ReadXlsUsedRange(const QString& fileName, const QString& sheetName,
                                                   XlsReadError* error, const XlsReadPoll& poll) {
    Parsed p = parseIsolated(fileName, &sheetName, poll);
    if (!accepted(p, error))
        return std::nullopt;
    // The answer crossed a process boundary: hold it to the promised shape.
    const qsizetype width = p.range.isEmpty() ? 0 : p.range.first().size();
    bool rectangular = width > 0 && p.range.size() * width <= kMaxXlsRangeCells;
    for (const QStringList& row : p.range)
        rectangular = rectangular && row.size() == width;
    if (!rectangular) {
        unreadable(error, QStringLiteral("不是可读的EXCEL文件: %1").arg(fileName));
        return std::nullopt;
    }
    return std::move(p.range);
}

void setXlsReadStartDelayForTesting(int milliseconds) {
    g_startDelayMs = std::max(0, milliseconds);
}

std::optional<QStringList> ParseXlsSheetNamesInProcess(const QString& fileName, XlsReadError* error) {
    Parsed p = parse(fileName, nullptr);
    if (!accepted(p, error))
        return std::nullopt;
    return std::move(p.names);
}

std::optional<QList<QStringList>> ParseXlsUsedRangeInProcess(const QString& fileName, const QString& sheetName,
                                                             XlsReadError* error) {
    Parsed p = parse(fileName, &sheetName);
    if (!accepted(p, error))
        return std::nullopt;
    return std::move(p.range);
}

}  // namespace platform
