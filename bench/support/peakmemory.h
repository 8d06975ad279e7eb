#pragma once
// Peak memory of a piece of work in this process: the resident-set high-water
// mark is reset before it (Linux /proc/self/clear_refs) and read after it,
// so ours and SQLite's floor can each be given as the most they held above
// what the process held before.
namespace bench {

// A "Name:  N kB" field of /proc/self/status (VmRSS, VmHWM ...) in KiB; 0
// when it cannot be read.
long long procStatusKb(const char* field);

class PeakMemory {
public:
    PeakMemory();  // resets the high-water mark and notes the resident size
    // KiB the high-water mark rose above the resident size at the start.
    long long riseKb() const;

private:
    long long m_startKb;
};

}  // namespace bench
