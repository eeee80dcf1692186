#include "batch/memorybudget.h"
#include "batch/resourcelimits.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t kGiB = int64_t(1) << 30;
constexpr int64_t kMiB = int64_t(1) << 20;

ResourceFiles fixture(const char *kind, int affinity)
{
    const QString base = QStringLiteral(ORLISK_FIXTURES_DIR "/cgroup/");
    ResourceFiles files;
    files.meminfo = base + QStringLiteral("meminfo");
    files.selfCgroup = base + QLatin1String(kind) + QStringLiteral("/self-cgroup");
    files.cgroupRoot = base + QLatin1String(kind) + QStringLiteral("/root");
    files.affinityCpus = affinity;
    files.systemCpus = 16;
    return files;
}

} // namespace

// A node of 16 CPUs with 120 GiB free; each kind of cgroup narrows it.
TEST(ResourceLimits, TakesTheSmallestOfTheSystemTheCgroupAndTheAffinity)
{
    struct Case {
        const char *kind;
        int affinity;
        int version;
        int64_t available;
        int cores;
    };
    const Case cases[] = {
        // 8 GiB on the pod, 1.5 GiB used of which 0.5 GiB is reclaimable
        // cache; 2.5 CPUs on the container below an unlimited pod.
        {"v2-pod", 16, 2, 7 * kGiB, 3},
        {"v2-pod", 2, 2, 7 * kGiB, 2},
        // A container with its own cgroup namespace sees its limit at the top.
        {"v2-namespace", 16, 2, 4 * kGiB, 2},
        // v1: 2 GiB, 768 MiB used of which 256 MiB is cache; one CPU.
        {"v1-pod", 16, 1, 2 * kGiB - 512 * kMiB, 1},
        // v1 without limits: the system's.
        {"v1-unlimited", 12, 0, 120 * kGiB, 12},
        {"no-such-cgroup", 16, 0, 120 * kGiB, 16},
    };
    for (const Case &c : cases) {
        const ResourceLimits limits = readResourceLimits(fixture(c.kind, c.affinity));
        EXPECT_EQ(limits.cgroupVersion, c.version) << c.kind;
        EXPECT_EQ(limits.availableMemory(), c.available) << c.kind;
        EXPECT_EQ(limits.cores(), c.cores) << c.kind << " affinity " << c.affinity;
        // The run budgets half of what is left, within the limit.
        EXPECT_EQ(MemoryBudget::capacityFor(limits), c.available / 2) << c.kind;
    }
}

TEST(ResourceLimits, SaysWhatWasFound)
{
    const QString text = readResourceLimits(fixture("v2-pod", 16)).description();
    EXPECT_TRUE(text.startsWith(QStringLiteral("3 cores (16 on the system"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("cgroup v2 CPU quota 2.5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("cgroup v2 limit 8.0 GiB"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("7.0 GiB available"))) << text.toStdString();
}
