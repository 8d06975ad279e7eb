#include "platform/xlsreader.h"

#include "platform/numfmt.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <freexl.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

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

    // infoOnly: the quick parse that knows the sheets but no cell values.
    bool open(const QString& fileName, bool infoOnly, QString* error) {
        const QFileInfo info(fileName);
        if (!info.exists() || !info.isFile())
            return fail(error, QStringLiteral("文件不存在: %1").arg(fileName));
        if (info.size() > kMaxXlsFileBytes)
            return fail(error, QStringLiteral("文件过大: %1").arg(fileName));
        const QByteArray path = QFile::encodeName(fileName);
        const int rc = infoOnly ? freexl_open_info(path.constData(), &m_handle)
                                : freexl_open(path.constData(), &m_handle);
        if (rc != FREEXL_OK)
            return fail(error, QStringLiteral("不是可读的EXCEL文件(%1): %2").arg(rc).arg(fileName));
        unsigned int value = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &value) != FREEXL_OK)
            return fail(error, QStringLiteral("不是可读的EXCEL文件: %1").arg(fileName));
        if (value == FREEXL_BIFF_OBFUSCATED)
            return fail(error, QStringLiteral("EXCEL文件有密码保护: %1").arg(fileName));
        return true;
    }

    bool sheetNames(QStringList* names, QString* error) const {
        unsigned int count = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            return fail(error, QStringLiteral("无法读取工作表"));
        // Sheet indexes are 16 bits wide.
        if (count > 0xFFFF)
            return fail(error, QStringLiteral("无法读取工作表"));
        for (unsigned int i = 0; i < count; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(m_handle, (unsigned short)i, &name) != FREEXL_OK || !name)
                return fail(error, QStringLiteral("无法读取工作表"));
            names->append(QString::fromUtf8(name));
        }
        return true;
    }

    const void* handle() const { return m_handle; }

    static bool fail(QString* error, const QString& text) {
        if (error)
            *error = text;
        return false;
    }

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

// What one read found, as it crosses from the reading process to the caller.
struct Parsed {
    bool ok = false;
    QString error;
    QStringList names;
    QList<QStringList> range;
};

Parsed refused(const QString& why) {
    Parsed p;
    p.error = why;
    return p;
}

std::optional<QStringList> readSheetNames(const QString& fileName, QString* error) {
    Workbook wb;
    QStringList names;
    if (!wb.open(fileName, true, error) || !wb.sheetNames(&names, error))
        return std::nullopt;
    return names;
}

std::optional<QList<QStringList>> readUsedRange(const QString& fileName, const QString& sheetName,
                                                QString* error) {
    Workbook wb;
    QStringList names;
    if (!wb.open(fileName, false, error) || !wb.sheetNames(&names, error))
        return std::nullopt;
    int index = -1;
    for (int i = 0; i < names.size() && index < 0; ++i)
        if (names.at(i).compare(sheetName, Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0) {
        Workbook::fail(error, QStringLiteral("工作表不存在: %1").arg(sheetName));
        return std::nullopt;
    }
    const void* h = wb.handle();
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(h, (unsigned short)index) != FREEXL_OK ||
        freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK) {
        Workbook::fail(error, QStringLiteral("无法读取工作表: %1").arg(sheetName));
        return std::nullopt;
    }

    // First pass: where the values are. FreeXL hands out every cell of the
    // sheet's declared dimensions, most of them empty.
    bool found = false;
    unsigned int top = 0, bottom = 0;
    unsigned int left = 0, right = 0;
    FreeXL_CellValue v;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned int c = 0; c < cols; ++c) {
            if (freexl_get_cell_value(h, r, (unsigned short)c, &v) != FREEXL_OK) {
                Workbook::fail(error, QStringLiteral("无法读取单元格: %1").arg(sheetName));
                return std::nullopt;
            }
            if (!cellText(v))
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
        Workbook::fail(error, QStringLiteral("工作表过大: %1").arg(sheetName));
        return std::nullopt;
    }
    QList<QStringList> out;
    out.reserve(height);
    for (unsigned int r = top; r <= bottom; ++r) {
        QStringList line;
        line.reserve(width);
        for (unsigned int c = left; c <= right; ++c) {
            if (freexl_get_cell_value(h, r, (unsigned short)c, &v) != FREEXL_OK) {
                Workbook::fail(error, QStringLiteral("无法读取单元格: %1").arg(sheetName));
                return std::nullopt;
            }
            line.append(cellText(v).value_or(QString()));
        }
        out.append(std::move(line));
    }
    return out;
}

Parsed parse(const QString& fileName, const QString* sheetName) {
    Parsed p;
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
    return p;
}

#ifdef Q_OS_UNIX
// FreeXL reads past its buffers on some damaged workbooks (the fuzz target
// found stack over-reads in its string conversion), so it runs in a forked
// child: a workbook that trips it ends the child, not the program, and one
// that makes it loop is stopped after a while. The child only parses, writes
// its answer into a pipe and leaves without running any exit handler.
constexpr int kReadSeconds = 60;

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

// The child's answer, or nothing when it died, overran its time or sent garbage.
std::optional<Parsed> readAnswer(int fd, pid_t child) {
    QByteArray bytes;
    QDeadlineTimer deadline(kReadSeconds * 1000);
    char buffer[65536];
    bool timedOut = false;
    for (;;) {
        pollfd pfd{fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, int(std::max<qint64>(deadline.remainingTime(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = true;
            break;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, qsizetype(n));
    }
    if (timedOut)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    QDataStream in(bytes);
    Parsed p;
    in >> p.ok >> p.error >> p.names >> p.range;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return p;
}

Parsed parseIsolated(const QString& fileName, const QString* sheetName) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return refused(QStringLiteral("无法读取EXCEL文件: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return refused(QStringLiteral("无法读取EXCEL文件: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    }
    if (child == 0) {
        ::close(fds[0]);
        const Parsed p = parse(fileName, sheetName);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << p.ok << p.error << p.names << p.range;
        }
        ::_exit(writeAll(fds[1], bytes.constData(), bytes.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::optional<Parsed> answer = readAnswer(fds[0], child);
    ::close(fds[0]);
    if (!answer)
        return refused(QStringLiteral("不是可读的EXCEL文件: %1").arg(fileName));
    return std::move(*answer);
}
#else
Parsed parseIsolated(const QString& fileName, const QString* sheetName) {
    return parse(fileName, sheetName);
}
#endif

}  // namespace

std::optional<QStringList> ReadXlsSheetNames(const QString& fileName, QString* error) {
    Parsed p = parseIsolated(fileName, nullptr);
    if (!p.ok) {
        Workbook::fail(error, p.error.isEmpty() ? QStringLiteral("不是可读的EXCEL文件") : p.error);
        return std::nullopt;
    }
    return std::move(p.names);
}

std::optional<QList<QStringList>> ReadXlsUsedRange(const QString& fileName, const QString& sheetName,
                                                   QString* error) {
    Parsed p = parseIsolated(fileName, &sheetName);
    if (!p.ok) {
        Workbook::fail(error, p.error.isEmpty() ? QStringLiteral("不是可读的EXCEL文件") : p.error);
        return std::nullopt;
    }
    // The answer crossed a process boundary: hold it to the promised shape.
    const qsizetype width = p.range.isEmpty() ? 0 : p.range.first().size();
    bool rectangular = width > 0 && p.range.size() * width <= kMaxXlsRangeCells;
    for (const QStringList& row : p.range)
        rectangular = rectangular && row.size() == width;
    if (!rectangular) {
        Workbook::fail(error, QStringLiteral("不是可读的EXCEL文件: %1").arg(fileName));
        return std::nullopt;
    }
    return std::move(p.range);
}

}  // namespace platform
