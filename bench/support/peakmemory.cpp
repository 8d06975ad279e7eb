/*
 * Reads memory fields from the kernel's per-process status file. PeakMemory resets the high-water
 * mark when it is made and later measures how far it rose above the resident size noted then.
 */
#include "peakmemory.h"

#include <cstdio>
#include <cstring>

namespace bench {

long long procStatusKb(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long long kb = 0;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            std::sscanf(line + n + 1, "%lld", &kb);
            break;
        }
    std::fclose(f);
    return kb;
}

PeakMemory::PeakMemory() {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);  // resets VmHWM to the current resident size
        std::fclose(f);
    }
    m_startKb = procStatusKb("VmRSS");
}

long long PeakMemory::riseKb() const {
    const long long rise = procStatusKb("VmHWM") - m_startKb;
    return rise > 0 ? rise : 0;
}

}  // namespace bench
