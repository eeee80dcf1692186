#pragma once
// The memory and cores this process may use: the system's free memory and
// CPUs, narrowed by the control group it runs in (cgroup v2 memory.max and
// cpu.max, or the v1 memory and cpu controllers) and by its CPU affinity. A
// pod limited to 8 GiB and 4 CPUs on a large node plans for 8 GiB and 4
// cores, not for the node.

#include <QString>
#include <cstdint>
#include <optional>

struct ResourceLimits {
    int64_t memAvailable = -1;      // /proc/meminfo MemAvailable; -1: unknown
    int cgroupVersion = 0;          // 1 or 2; 0: no limit found
    int64_t cgroupMemoryLimit = -1; // the smallest limit on the way up; -1: none
    int64_t cgroupMemoryInUse = -1; // its usage less reclaimable file cache; -1: unknown
    double cgroupCpus = -1;         // quota / period; -1: none
    int affinityCpus = -1;          // CPUs this process may run on; -1: unknown
    int systemCpus = 1;             // what Qt counts

    // What the process may still take: the smaller of the system's free
    // memory and what is left under the cgroup's limit; -1 when neither is known.
    int64_t availableMemory() const;
    // Whole cores to plan for: the smallest of the counts found, at least 1.
    int cores() const;
    // One line for --verbose: what was found and what was taken.
    QString description() const;
};

// Where the reader looks; tests point it at fixture files.
struct ResourceFiles {
    QString meminfo = QStringLiteral("/proc/meminfo");
    QString selfCgroup = QStringLiteral("/proc/self/cgroup");
    QString cgroupRoot = QStringLiteral("/sys/fs/cgroup");
    // CPUs of the affinity mask; none: asked of the system.
    std::optional<int> affinityCpus;
    int systemCpus = 0; // 0: QThread::idealThreadCount()
};

ResourceLimits readResourceLimits(const ResourceFiles &files = ResourceFiles());

// This process's limits, read once.
const ResourceLimits &processResourceLimits();
