#pragma once
// Bounds the memory the photos of a run hold at once. Each worker asks for
// its photo's estimated bytes before decoding it and gives them back when
// done; requests are granted in list order, and one that is larger than the
// whole budget is granted when nothing else is held, so a run never stalls.
// Thread-safe.

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>

struct ResourceLimits;

class MemoryBudget {
public:
    explicit MemoryBudget(int64_t capacityBytes);

    // Blocks until `bytes` can be held by the photo at list `index`. Returns
    // false, holding nothing, when the budget was aborted meanwhile.
    bool acquire(int64_t index, int64_t bytes);
    void release(int64_t bytes);
    // Wakes every waiter; acquire() then fails until reset().
    void abort();
    void reset();

    int64_t capacity() const { return m_capacity; }
    int64_t inUse() const;
    // Requests blocked in acquire() right now.
    int waiting() const;
    int64_t peak() const;

    // Half the memory the system has available now (at least 256 MiB), or
    // of what the cgroup's limit leaves when that is less.
    static int64_t defaultCapacity();
    static int64_t capacityFor(const ResourceLimits &limits);
    // What decoding, rendering, scaling and encoding the photo at `path` may
    // hold at once, from the pixel size its header declares: for a JPEG
    // decoded with a DCT `reduction` of 2, 4 or 8, the size it is decoded at.
    static int64_t estimatePhotoBytes(const QString &path, int reduction = 1);

private:
    const int64_t m_capacity;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::multiset<int64_t> m_waiting;
    int64_t m_inUse = 0;
    int64_t m_peak = 0;
    bool m_aborted = false;
};
