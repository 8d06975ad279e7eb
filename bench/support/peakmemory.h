#pragma once
// Peak memory of a piece of work in this process: the resident-set high-water
// mark is reset before it (Linux /proc/self/clear_refs) and read after it,
// so ours and SQLite's floor can each be given as the most they held above
// what the process held before.
namespace bench {

class PeakMemory {
public:
    PeakMemory();  // resets the high-water mark and notes the resident size
    // KiB the high-water mark rose above the resident size at the start.
    long long riseKb() const;

private:
    long long m_startKb;
};

}  // namespace bench
