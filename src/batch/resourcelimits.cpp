/*
 * Works out how much memory and CPU the process may use from small text files that the kernel
 * serves. readResourceLimits() takes the system-wide figures first, then finds the process's
 * cgroup paths, turns them into lists of folders and walks those lists so that the smallest limit
 * wins. A figure that cannot be read keeps its "unknown" default, and the ResourceLimits methods
 * leave such fields out when they combine the rest. processResourceLimits() does all this once and
 * keeps the result.
 */
#include "batch/resourcelimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cmath>

#include <sched.h>

namespace {

// v1 reports "no limit" as a number near 2^63 rounded to the page size.
constexpr int64_t kNoLimitAbove = int64_t(1) << 60;

// A file that cannot be opened gives an empty array, which number() and field() turn into nullopt,
// so callers need no check of their own. The read stops at 65536 bytes.
QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(1 << 16).trimmed();
}

// The whole text has to be one decimal integer: "max" and empty text give nullopt. "-1" does
// parse, so callers must check the sign themselves.
std::optional<int64_t> number(const QByteArray &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// A "key value" line of memory.stat or meminfo.
std::optional<int64_t> field(const QByteArray &text, const QByteArray &key)
{
    // simplified() folds the padding between the columns: "MemAvailable:   8000000 kB" becomes
    // three words and gives 8000000. The unit is dropped, so scaling is left to the caller. The
    // first matching line wins.
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 2 && (words.at(0) == key || words.at(0) == key + ':'))
            return number(words.at(1));
    }
    return std::nullopt;
}

// An empty memoryDir or cpuDir means that no v1 hierarchy carries that controller;
// readResourceLimits() chooses between v1 and v2 by it.
struct Controllers {
    QString v2Path;                // from "0::/path"; empty: none
    QString memoryDir, memoryPath; // v1: the hierarchy's folder name and the path in it
    QString cpuDir, cpuPath;
};

// A line reads "id:controllers:path". "4:cpu,cpuacct:/a" sets cpuDir to "cpu,cpuacct" and cpuPath
// to "/a"; the list is kept whole because the hierarchy's folder may bear the joint name.
Controllers controllersOf(const QByteArray &selfCgroup)
{
    Controllers found;
    for (const QByteArray &line : selfCgroup.split('\n')) {
        const QList<QByteArray> parts = line.split(':');
        if (parts.size() < 3)
            continue;
        const QString list = QString::fromUtf8(parts.at(1));
        // The path may hold colons itself, so it is cut from the line after the second colon
        // instead of taken from parts. For "0::/a:b" the cut is at 1 + 0 + 2 = 3, which leaves
        // "/a:b".
        const QString path =
            QString::fromUtf8(line.mid(parts.at(0).size() + parts.at(1).size() + 2));
        if (parts.at(0) == "0" && list.isEmpty()) {
            found.v2Path = path;
            continue;
        }
        const QStringList names = list.split(QLatin1Char(','));
        if (names.contains(QLatin1String("memory"))) {
            found.memoryDir = list;
            found.memoryPath = path;
        }
        if (names.contains(QLatin1String("cpu"))) {
            found.cpuDir = list;
            found.cpuPath = path;
        }
    }
    return found;
}

// The folders from the process's own cgroup up to the top of the hierarchy.
// Inside a container the hierarchy is mounted at the container's cgroup, so
// a path of the host that is not there means the mount is that cgroup.
QStringList foldersUp(const QString &base, const QString &path)
{
    // The path starts with its own slash, so cleaning folds the doubled one; otherwise the length
    // test below would be off. With base "/sys/fs/cgroup" and path "/a/b" the list is that
    // folder's a/b, then a, then the base itself.
    QString folder = QDir::cleanPath(base + QLatin1Char('/') + path);
    if (!QFileInfo(folder).isDir())
        folder = base;
    QStringList folders;
    const QString top = QDir::cleanPath(base);
    while (true) {
        folders << folder;
        if (folder.size() <= top.size())
            break;
        folder = QFileInfo(folder).path();
    }
    return folders;
}

// The names that differ between v1 and v2, so that one readMemory() serves both. `inactive` is a
// key inside the stat file, not a file of its own.
struct MemoryFiles {
    const char *limit, *usage, *stat, *inactive;
};

void readMemory(const QStringList &folders, const MemoryFiles &names, int version,
                ResourceLimits &limits)
{
    // Every level is looked at because a parent's limit binds its children too. With 8 GiB on the
    // process's own folder and 4 GiB on the one above, the second pass replaces limit and usage
    // together, so both figures come from the same folder.
    for (const QString &folder : folders) {
        const QByteArray text =
            readSmallFile(folder + QLatin1Char('/') + QLatin1String(names.limit));
        const std::optional<int64_t> limit = number(text);
        if (!limit || *limit <= 0 || *limit >= kNoLimitAbove)
            continue; // "max", or no file at this level
        if (limits.cgroupMemoryLimit >= 0 && *limit >= limits.cgroupMemoryLimit)
            continue;
        limits.cgroupMemoryLimit = *limit;
        limits.cgroupVersion = version;
        const std::optional<int64_t> usage =
            number(readSmallFile(folder + QLatin1Char('/') + QLatin1String(names.usage)));
        const std::optional<int64_t> inactive = field(
            readSmallFile(folder + QLatin1Char('/') + QLatin1String(names.stat)), names.inactive);
        // Inactive file cache can be reclaimed, so it does not count as used: 3 GiB of usage with
        // 1 GiB inactive gives 2 GiB. The files are read one after the other and may disagree,
        // hence the floor of 0. Unreadable usage stores -1, so that no figure from a lower folder
        // stays beside the new limit.
        limits.cgroupMemoryInUse =
            usage ? std::max<int64_t>(0, *usage - (inactive ? *inactive : 0)) : -1;
    }
}

// Keeps the smallest quota seen over all folders. The version is set only where readMemory() found
// no limit, which relies on memory being read before the CPUs.
void takeCpus(double cpus, int version, ResourceLimits &limits)
{
    if (cpus <= 0 || (limits.cgroupCpus > 0 && cpus >= limits.cgroupCpus))
        return;
    limits.cgroupCpus = cpus;
    if (limits.cgroupVersion == 0)
        limits.cgroupVersion = version;
}

void readCpuV2(const QStringList &folders, ResourceLimits &limits)
{
    for (const QString &folder : folders) {
        // "250000 100000" is a quota and its period and gives 2.5 CPUs; "max 100000" means no
        // quota. A missing file splits into a single word and is passed over.
        const QList<QByteArray> words =
            readSmallFile(folder + QStringLiteral("/cpu.max")).simplified().split(' ');
        if (words.size() != 2 || words.at(0) == "max")
            continue;
        const std::optional<int64_t> quota = number(words.at(0));
        const std::optional<int64_t> period = number(words.at(1));
        if (quota && period && *period > 0)
            takeCpus(double(*quota) / double(*period), 2, limits);
    }
}

void readCpuV1(const QStringList &folders, ResourceLimits &limits)
{
    for (const QString &folder : folders) {
        // v1 reports "no quota" as -1, which parses as a number, so the sign check below is what
        // drops it.
        const std::optional<int64_t> quota =
            number(readSmallFile(folder + QStringLiteral("/cpu.cfs_quota_us")));
        const std::optional<int64_t> period =
            number(readSmallFile(folder + QStringLiteral("/cpu.cfs_period_us")));
        if (quota && period && *quota > 0 && *period > 0)
            takeCpus(double(*quota) / double(*period), 1, limits);
    }
}

int systemAffinity()
{
    // cpu_set_t has a fixed size; where the kernel's mask is larger the call fails, and the -1
    // makes cores() leave the affinity out.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return -1;
    return CPU_COUNT(&set);
}

QString gib(int64_t bytes)
{
    return QStringLiteral("%1 GiB").arg(double(bytes) / double(int64_t(1) << 30), 0, 'f', 1);
}

} // namespace

int64_t ResourceLimits::availableMemory() const
{
    // With 20 GiB free on the system, a limit of 8 GiB and 3 GiB of it in use, the result is
    // min(20, 5) = 5 GiB. Unknown usage counts as 0. A cgroup at or over its limit gives 0, which
    // must stay distinct from -1 for "unknown".
    int64_t available = memAvailable;
    if (cgroupMemoryLimit > 0) {
        const int64_t left =
            std::max<int64_t>(0, cgroupMemoryLimit - std::max<int64_t>(cgroupMemoryInUse, 0));
        available = available < 0 ? left : std::min(available, left);
    }
    return available;
}

int ResourceLimits::cores() const
{
    // With 16 system CPUs, an affinity of 6 and a quota of 0.5 the count goes 16, 6, 1: rounding
    // up keeps a fraction of a CPU from becoming 0.
    int cores = std::max(1, systemCpus);
    if (affinityCpus > 0)
        cores = std::min(cores, affinityCpus);
    // A quota of 2.5 CPUs keeps three threads busy part of the time each.
    if (cgroupCpus > 0)
        cores = std::min(cores, int(std::ceil(cgroupCpus)));
    return std::max(1, cores);
}

QString ResourceLimits::description() const
{
    QString text = QStringLiteral("%1 cores (%2 on the system").arg(cores()).arg(systemCpus);
    if (affinityCpus > 0)
        text += QStringLiteral(", %1 in the CPU affinity").arg(affinityCpus);
    if (cgroupCpus > 0)
        text += QStringLiteral(", cgroup v%1 CPU quota %2").arg(cgroupVersion).arg(cgroupCpus);
    text += QStringLiteral("); memory ");
    const int64_t available = availableMemory();
    text +=
        available >= 0 ? gib(available) + QStringLiteral(" available") : QStringLiteral("unknown");
    QStringList found;
    if (memAvailable >= 0)
        found << gib(memAvailable) + QStringLiteral(" free on the system");
    if (cgroupMemoryLimit > 0) {
        QString limit =
            QStringLiteral("cgroup v%1 limit %2").arg(cgroupVersion).arg(gib(cgroupMemoryLimit));
        if (cgroupMemoryInUse >= 0)
            limit += QStringLiteral(", %1 of it in use").arg(gib(cgroupMemoryInUse));
        found << limit;
    }
    if (!found.isEmpty())
        text += QStringLiteral(" (") + found.join(QStringLiteral("; ")) + QLatin1Char(')');
    return text;
}

ResourceLimits readResourceLimits(const ResourceFiles &files)
{
    ResourceLimits limits;
    limits.systemCpus =
        files.systemCpus > 0 ? files.systemCpus : std::max(1, QThread::idealThreadCount());
    limits.affinityCpus = files.affinityCpus ? *files.affinityCpus : systemAffinity();
    // meminfo counts in KiB, the fields here in bytes.
    if (const std::optional<int64_t> kib = field(readSmallFile(files.meminfo), "MemAvailable"))
        limits.memAvailable = *kib * 1024;

    // Memory and CPU each choose their hierarchy separately below, so on a hybrid system one may
    // come from v1 and the other from v2.
    const Controllers controllers = controllersOf(readSmallFile(files.selfCgroup));
    const QString &root = files.cgroupRoot;
    // A v1 controller, where there is one, holds the limit; a hybrid system's
    // v2 hierarchy then has none.
    if (!controllers.memoryDir.isEmpty()) {
        // The hierarchy is looked for under its joint controller name first, then under the plain
        // one.
        const QString base = QFileInfo(root + QLatin1Char('/') + controllers.memoryDir).isDir()
                                 ? root + QLatin1Char('/') + controllers.memoryDir
                                 : root + QStringLiteral("/memory");
        readMemory(foldersUp(base, controllers.memoryPath),
                   {"memory.limit_in_bytes", "memory.usage_in_bytes", "memory.stat",
                    "total_inactive_file"},
                   1, limits);
    } else if (!controllers.v2Path.isEmpty()) {
        readMemory(foldersUp(root, controllers.v2Path),
                   {"memory.max", "memory.current", "memory.stat", "inactive_file"}, 2, limits);
    }
    if (!controllers.cpuDir.isEmpty()) {
        const QString base = QFileInfo(root + QLatin1Char('/') + controllers.cpuDir).isDir()
                                 ? root + QLatin1Char('/') + controllers.cpuDir
                                 : root + QStringLiteral("/cpu");
        readCpuV1(foldersUp(base, controllers.cpuPath), limits);
    } else if (!controllers.v2Path.isEmpty()) {
        readCpuV2(foldersUp(root, controllers.v2Path), limits);
    }
    return limits;
}

const ResourceLimits &processResourceLimits()
{
    // The first call reads the files and later calls return the same object, so free memory and
    // cgroup usage stay as they were at that moment. Code that needs current figures has to call
    // readResourceLimits().
    static const ResourceLimits limits = readResourceLimits();
    return limits;
}
