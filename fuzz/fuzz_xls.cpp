// Fuzz target for the .xls import path: the bytes become a workbook file (the
// FreeXL wrapper reads files), then the sheet names and every sheet's used
// range are read. Any bytes must be refused with a reason or give sheets
// whose ranges are rectangular and within the bounds.
//
// The parse is our own code around FreeXL, the uninstrumented system library,
// which has faults of its own (over-reads, a double free, wild reads that
// depend on the heap's layout); the program's reading process contains them,
// and they are no findings here. So each input is parsed in a forked copy of
// this process, without the program's reading process around the parse:
// - the copy hands its coverage counters back, so the fuzzer sees the parse;
// - a fault in the copy is ours unless the first frame outside the sanitizer
//   runtime lies in FreeXL; ours end this process as a finding, with the
//   copy's report; FreeXL's are skipped;
// - FreeXL's over-reads through checked C functions are also kept out by
//   asan.supp (run with ASAN_OPTIONS=suppressions=<this folder>/asan.supp);
// - the copy may take kMaxXlsReadMemoryBytes of address space more than this
//   process, the bound of the program's reading process.
#include "platform/xlsparse.h"
#include "platform/xlsreader.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <csignal>
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <execinfo.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FUZZ_XLS_ASAN 1
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif
#endif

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

// The coverage counters of the instrumented code: the section the compiler
// puts them in, found in this program's own file (empty without coverage).
struct Counters {
    std::uint8_t* begin = nullptr;
    std::size_t size = 0;
};

const Counters& counters() {
    static const Counters region = [] {
        Counters c;
        QFile self(QStringLiteral("/proc/self/exe"));
        if (!self.open(QIODevice::ReadOnly))
            return c;
        const QByteArray elf = self.readAll();
        if (elf.size() < qsizetype(sizeof(Elf64_Ehdr)))
            return c;
        const auto* header = reinterpret_cast<const Elf64_Ehdr*>(elf.constData());
        if (header->e_shoff == 0 || header->e_shstrndx >= header->e_shnum ||
            qsizetype(header->e_shoff + header->e_shnum * sizeof(Elf64_Shdr)) > elf.size())
            return c;
        const auto* sections = reinterpret_cast<const Elf64_Shdr*>(elf.constData() + header->e_shoff);
        const Elf64_Shdr& names = sections[header->e_shstrndx];
        ElfW(Addr) bias = 0;
        ::dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* out) {
                *static_cast<ElfW(Addr)*>(out) = info->dlpi_addr;
                return 1;  // the first is the program itself
            },
            &bias);
        for (int i = 0; i < header->e_shnum; ++i) {
            const char* name = elf.constData() + names.sh_offset + sections[i].sh_name;
            if (std::strcmp(name, "__sancov_cntrs") == 0) {
                c.begin = reinterpret_cast<std::uint8_t*>(bias + sections[i].sh_addr);
                c.size = sections[i].sh_size;
            }
        }
        return c;
    }();
    return region;
}

// Exit codes of the copy.
constexpr int kLibraryFault = 42;
constexpr int kOurFault = 43;

int g_countersFd = -1;

void sendCounters() {
    if (g_countersFd < 0 || !counters().begin)
        return;
    const std::uint8_t* p = counters().begin;
    std::size_t left = counters().size;
    while (left > 0) {
        const ssize_t n = ::write(g_countersFd, p, left);
        if (n <= 0)
            return;
        p += n;
        left -= std::size_t(n);
    }
}

[[maybe_unused]] const char* moduleOf(const void* pc) {
    Dl_info info{};
    return pc && ::dladdr(pc, &info) && info.dli_fname ? info.dli_fname : "";
}

#ifdef FUZZ_XLS_ASAN
// Whose fault a sanitizer report is: the first stack frame that is neither
// the sanitizer's own (an interceptor of malloc, free, memcpy...) nor the C
// library's decides.
bool reportBlamesFreeXL(const char* report) {
    for (const char* line = report; line && *line;) {
        const char* end = std::strchr(line, '\n');
        const std::string text(line, end ? std::size_t(end - line) : std::strlen(line));
        line = end ? end + 1 : nullptr;
        const std::size_t hash = text.find_first_not_of(' ');
        if (hash == std::string::npos || text[hash] != '#')
            continue;
        if (text.find("__interceptor_") != std::string::npos || text.find("__asan") != std::string::npos ||
            text.find("__sanitizer") != std::string::npos || text.find("compiler-rt") != std::string::npos ||
            text.find("fuzzer::") != std::string::npos)
            continue;  // the runtime's, reached from the parse (FreeXL can only corrupt memory unseen)
        // The C library's copy and string functions, called by whoever is at fault.
        const std::size_t at = text.find(" 0x");
        const void* pc = at == std::string::npos
                             ? nullptr
                             : reinterpret_cast<const void*>(std::strtoull(text.c_str() + at + 1, nullptr, 16));
        if (std::strstr(moduleOf(pc), "libc.so"))
            continue;
        return text.find("libfreexl") != std::string::npos;
    }
    return false;
}

char g_report[1 << 16];

void keepReport(const char* report) {
    std::strncpy(g_report, report, sizeof g_report - 1);
}

void onSanitizerDeath() {
    sendCounters();
    ::_exit(reportBlamesFreeXL(g_report) ? kLibraryFault : kOurFault);
}
#else
// Without the sanitizer: a deadly signal is FreeXL's when the innermost frame
// outside the C library (where abort and the signal's return lie) is FreeXL's.
void onDeadlySignal(int, siginfo_t*, void*) {
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    bool freexl = false;
    for (int i = 1; i < count; ++i) {
        const char* module = moduleOf(frames[i]);
        if (std::strstr(module, "libc.so"))
            continue;
        freexl = std::strstr(module, "libfreexl") != nullptr;
        break;
    }
    sendCounters();
    ::_exit(freexl ? kLibraryFault : kOurFault);
}
#endif

void parseAll(const QString& fileName) {
    platform::XlsReadError why;
    const std::optional<QStringList> names = platform::ParseXlsSheetNamesInProcess(fileName, &why);
    if (!names) {
        if (why.text.isEmpty())
            std::abort();
        return;
    }
    for (const QString& name : *names) {
        why = {};
        const auto range = platform::ParseXlsUsedRangeInProcess(fileName, name, &why);
        if (!range) {
            if (why.text.isEmpty() || why.kind == platform::XlsRefusal::Canceled)
                std::abort();
            continue;
        }
        if (!withinBounds(*range))
            std::abort();
    }
}

[[noreturn]] void runCopy(const QString& fileName, int countersFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    g_countersFd = countersFd;
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0) {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (statm.open(QIODevice::ReadOnly)) {
            const qint64 mapped =
                statm.readLine().split(' ').value(0).trimmed().toLongLong() * ::sysconf(_SC_PAGESIZE);
            limit.rlim_cur = rlim_t(mapped + platform::kMaxXlsReadMemoryBytes);
            ::setrlimit(RLIMIT_AS, &limit);
        }
    }
#ifdef FUZZ_XLS_ASAN
    __asan_set_error_report_callback(keepReport);
    __sanitizer_set_death_callback(onSanitizerDeath);
#else
    void* warm[1];
    ::backtrace(warm, 1);  // loads the unwinder now, not inside the handler
    struct sigaction action {};
    action.sa_sigaction = onDeadlySignal;
    action.sa_flags = SA_SIGINFO;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::sigaction(sig, &action, nullptr);
#endif
    parseAll(fileName);
    sendCounters();
    ::_exit(0);
}

}  // namespace

// A small quarantine of freed memory keeps this process small, and so the
// copies quick to fork; a refused allocation is FreeXL's to handle.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16:allocator_may_return_null=1";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QFile file(workbookPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    counters();  // found once, before any copy

    int counterPipe[2];
    int report[2];
    if (::pipe(counterPipe) != 0 || ::pipe(report) != 0)
        std::abort();
    std::fflush(stderr);
    const pid_t copy = ::fork();
    if (copy < 0)
        std::abort();
    if (copy == 0) {
        ::close(counterPipe[0]);
        ::close(report[0]);
        ::dup2(report[1], 2);  // the report goes to this process, which decides whether to show it
        runCopy(file.fileName(), counterPipe[1]);
    }
    ::close(counterPipe[1]);
    ::close(report[1]);
    QByteArray reportText;
    QByteArray counterBytes;
    char buffer[4096];
    for (int fd : {report[0], counterPipe[0]}) {
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;  // the fuzzer's own timer
            if (n <= 0)
                break;
            (fd == report[0] ? reportText : counterBytes).append(buffer, qsizetype(n));
        }
        ::close(fd);
    }
    int status = 0;
    while (::waitpid(copy, &status, 0) < 0 && errno == EINTR) {
    }

    // The copy's coverage becomes this process's.
    if (counters().begin && counterBytes.size() == qsizetype(counters().size)) {
        for (qsizetype i = 0; i < counterBytes.size(); ++i) {
            const unsigned sum = unsigned(counters().begin[i]) + std::uint8_t(counterBytes.at(i));
            counters().begin[i] = std::uint8_t(std::min(sum, 255u));
        }
    }
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const bool freexl = WIFEXITED(status) && WEXITSTATUS(status) == kLibraryFault;
    if (clean || freexl)
        return 0;
    std::fwrite(reportText.constData(), 1, size_t(reportText.size()), stderr);
    std::fprintf(stderr, "the parse failed in our code (copy status %d)\n", status);
    std::abort();
}
