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
//   copy's report; FreeXL's are skipped. The runtime's frames are told by
//   their address in this program's symbol table, not by the name printed
//   (its free is printed as plain free), so the program must not be stripped;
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
#include <iterator>
#include <map>
#include <string>
#include <vector>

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

// What this program's own file tells: where the coverage counters of the
// instrumented code lie, and which of its functions belong to the sanitizer
// and fuzzer runtime linked into it. Read once, before any copy.
struct Function {
    ElfW(Addr) start = 0;  // as linked, before the load bias
    ElfW(Addr) size = 0;   // 0 for some assembly stubs: then up to the next
    bool runtime = false;
};

struct ProgramImage {
    std::uint8_t* counters = nullptr;
    std::size_t counterBytes = 0;
    const void* base = nullptr;  // where the program is loaded, as dladdr tells
    ElfW(Addr) bias = 0;
    std::vector<Function> functions;  // by start, one per address
};

// The runtime's interceptors take the C library's names (free, memcpy...) as
// aliases, and the symboliser may print either name, so the printed name
// tells nothing. What marks the runtime is that each of its functions also
// has, at the same address, a symbol of the runtime's own namespaces.
bool isRuntimeSymbol(const char* name) {
    static const char* const prefixes[] = {
        "__interceptor_",    "___interceptor_", "__asan_",      "__sanitizer_", "__ubsan_",
        "__lsan_",           "_ZN6__asan",      "_ZNK6__asan",  "_ZN6__lsan",   "_ZNK6__lsan",
        "_ZN7__ubsan",       "_ZNK7__ubsan",    "_ZN11__sanitizer", "_ZNK11__sanitizer",
        "_ZN14__interception", "_ZN6fuzzer",    "_ZNK6fuzzer",
    };
    for (const char* prefix : prefixes) {
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0)
            return true;
    }
    return false;
}

const ProgramImage& programImage() {
    static const ProgramImage image = [] {
        ProgramImage p;
        ::dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* out) {
                *static_cast<ElfW(Addr)*>(out) = info->dlpi_addr;
                return 1;  // the first is the program itself
            },
            &p.bias);
        Dl_info here{};
        if (::dladdr(reinterpret_cast<const void*>(&isRuntimeSymbol), &here))
            p.base = here.dli_fbase;
        QFile self(QStringLiteral("/proc/self/exe"));
        if (!self.open(QIODevice::ReadOnly))
            return p;
        const QByteArray elf = self.readAll();
        if (elf.size() < qsizetype(sizeof(Elf64_Ehdr)))
            return p;
        const auto* header = reinterpret_cast<const Elf64_Ehdr*>(elf.constData());
        if (header->e_shoff == 0 || header->e_shstrndx >= header->e_shnum ||
            qsizetype(header->e_shoff + header->e_shnum * sizeof(Elf64_Shdr)) > elf.size())
            return p;
        const auto* sections = reinterpret_cast<const Elf64_Shdr*>(elf.constData() + header->e_shoff);
        const auto within = [&](const Elf64_Shdr& s) { return qsizetype(s.sh_offset + s.sh_size) <= elf.size(); };
        const Elf64_Shdr& names = sections[header->e_shstrndx];
        if (!within(names))
            return p;
        std::map<ElfW(Addr), Function> byStart;
        for (int i = 0; i < header->e_shnum; ++i) {
            const Elf64_Shdr& section = sections[i];
            if (section.sh_name >= names.sh_size || !within(section))
                continue;
            const char* name = elf.constData() + names.sh_offset + section.sh_name;
            if (std::strcmp(name, "__sancov_cntrs") == 0) {
                p.counters = reinterpret_cast<std::uint8_t*>(p.bias + section.sh_addr);
                p.counterBytes = section.sh_size;
            }
            if (section.sh_type != SHT_SYMTAB || section.sh_link >= header->e_shnum ||
                !within(sections[section.sh_link]))
                continue;
            const Elf64_Shdr& strings = sections[section.sh_link];
            const auto* symbols = reinterpret_cast<const Elf64_Sym*>(elf.constData() + section.sh_offset);
            for (std::size_t k = 0; k < section.sh_size / sizeof(Elf64_Sym); ++k) {
                const Elf64_Sym& sym = symbols[k];
                if (ELF64_ST_TYPE(sym.st_info) != STT_FUNC || sym.st_value == 0 || sym.st_name >= strings.sh_size)
                    continue;
                Function& f = byStart[sym.st_value];
                f.start = sym.st_value;
                f.size = std::max<ElfW(Addr)>(f.size, sym.st_size);
                f.runtime = f.runtime || isRuntimeSymbol(elf.constData() + strings.sh_offset + sym.st_name);
            }
        }
        for (const auto& [start, f] : byStart)
            p.functions.push_back(f);
        return p;
    }();
    return image;
}

// Whether a code address lies in a function of the sanitizer or fuzzer runtime
// inside this program.
[[maybe_unused]] bool inRuntime(const void* pc) {
    const ProgramImage& image = programImage();
    Dl_info info{};
    if (!pc || !::dladdr(pc, &info) || info.dli_fbase != image.base)
        return false;
    const auto at = ElfW(Addr)(reinterpret_cast<std::uintptr_t>(pc)) - image.bias;
    auto next = std::upper_bound(image.functions.begin(), image.functions.end(), at,
                                 [](ElfW(Addr) a, const Function& f) { return a < f.start; });
    if (next == image.functions.begin())
        return false;
    const Function& f = *std::prev(next);
    return f.runtime && (f.size == 0 || at < f.start + f.size);
}

// Exit codes of the copy.
constexpr int kLibraryFault = 42;
constexpr int kOurFault = 43;

int g_countersFd = -1;

void sendCounters() {
    if (g_countersFd < 0 || !programImage().counters)
        return;
    const std::uint8_t* p = programImage().counters;
    std::size_t left = programImage().counterBytes;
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
// Whose fault a sanitizer report is: the first stack frame that lies neither
// in the sanitizer's runtime (its allocator, its interceptors of malloc, free,
// memcpy..., whatever name they are printed with) nor in the C library decides.
bool reportBlamesFreeXL(const char* report) {
    for (const char* line = report; line && *line;) {
        const char* end = std::strchr(line, '\n');
        const std::string text(line, end ? std::size_t(end - line) : std::strlen(line));
        line = end ? end + 1 : nullptr;
        const std::size_t hash = text.find_first_not_of(' ');
        if (hash == std::string::npos || text[hash] != '#')
            continue;
        const std::size_t at = text.find(" 0x");
        if (at == std::string::npos)
            return false;
        const auto* pc = reinterpret_cast<const void*>(std::strtoull(text.c_str() + at + 1, nullptr, 16));
        // The runtime's, reached from the parse (FreeXL can only corrupt memory unseen);
        // the C library's copy and string functions, called by whoever is at fault.
        const char* module = moduleOf(pc);
        if (inRuntime(pc) || std::strstr(module, "libc.so"))
            continue;
        return std::strstr(module, "libfreexl") != nullptr;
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
    programImage();  // read once, before any copy
#ifdef FUZZ_XLS_ASAN
    // Without its symbol table (a stripped program) every fault would count as ours.
    static const bool runtimeKnown = inRuntime(reinterpret_cast<const void*>(&std::free)) &&
                                     inRuntime(reinterpret_cast<const void*>(&std::memcpy));
    if (!runtimeKnown) {
        std::fprintf(stderr, "the sanitizer runtime's functions are not found in this program\n");
        std::abort();
    }
#endif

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
    std::uint8_t* const ours = programImage().counters;
    if (ours && counterBytes.size() == qsizetype(programImage().counterBytes)) {
        for (qsizetype i = 0; i < counterBytes.size(); ++i) {
            const unsigned sum = unsigned(ours[i]) + std::uint8_t(counterBytes.at(i));
            ours[i] = std::uint8_t(std::min(sum, 255u));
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
