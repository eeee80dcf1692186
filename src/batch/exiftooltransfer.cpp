#include "batch/exiftooltransfer.h"

#include "batch/exiftoolarguments.h"
#include "batch/exiftoolprocess.h"
#include "batch/resourcelimits.h"
#include "batch/scratchfolder.h"
#include "rendering/threadhandoff.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

namespace {

// Starting ExifTool and loading its modules costs about as much as five
// transfers: another process is worth it only when more callers than that
// wait.
constexpr size_t kBacklog = 4;
// What one process holds once it has copied a large photo's metadata.
constexpr int64_t kProcessBytes = 64ll << 20;

// The processes the pool may grow to: one per core, since every queued
// transfer is a photo worker waiting and so a core left idle, within a
// sixteenth of the memory left, which the photos' own budget does not count.
int defaultMaxProcesses(const ResourceLimits &limits)
{
    int processes = limits.cores();
    const int64_t memory = limits.availableMemory();
    if (memory > 0)
        processes = int(std::min<int64_t>(processes, memory / 16 / kProcessBytes));
    return std::max(1, processes);
}

// A folder of its own inside the process's private scratch folder.
std::unique_ptr<QTemporaryDir> makeScratchDir(const QString &purpose)
{
    const QString folder = privateScratchFolder();
    auto dir = folder.isEmpty()
                   ? std::make_unique<QTemporaryDir>()
                   : std::make_unique<QTemporaryDir>(folder + QLatin1Char('/') + purpose +
                                                     QStringLiteral("-XXXXXX"));
    if (!dir->isValid())
        return nullptr;
    return dir;
}

} // namespace

bool startsAnotherProcess(size_t queued, int processes, int running, int idle, int maxProcesses)
{
    if (processes >= maxProcesses)
        return false;
    if (processes == 0)
        return queued > 0;
    // The queue's length is the number of photo workers waiting, not the
    // work still to come: those workers hold every photo in flight, so a
    // threshold that grew with the processes would never be reached. A
    // process still starting will soon take its share: one starts at a time.
    const bool allBusy = idle == 0 && running == processes;
    return allBusy && queued > kBacklog;
}

// Shared by the waiting caller and the worker, and touched only with m_mutex held once the task is
// queued.
struct ExifToolTransfer::TaskOutcome {
    bool done = false;
    bool ok = false;
    QString error;
};

ExifToolTransfer::ExifToolTransfer(const QString &executable, int maxProcesses)
    : m_executable(executable.isEmpty() ? findExecutable() : executable)
{
    if (!m_executable.isEmpty() && !QFileInfo(m_executable).isExecutable())
        m_executable.clear();
    const ResourceLimits &limits = processResourceLimits();
    m_maxProcesses = maxProcesses > 0 ? maxProcesses : defaultMaxProcesses(limits);
    // Each process is a perl interpreter doing mostly file I/O; a handful
    // started with the run keeps up with encoders that draw heavy photos
    // without crowding the machine. More start only while photos wait.
    m_warmUpProcesses =
        std::max(1, std::min(m_maxProcesses, std::clamp(limits.cores() / 2, 1, 8)) / 2);
}

ExifToolTransfer::~ExifToolTransfer()
{
    waitForAll();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (QThread *worker : m_workers) {
        waitForHandedOff(*worker);
        delete worker;
    }
}

QString ExifToolTransfer::findExecutable()
{
    const QString bundled =
        QCoreApplication::applicationDirPath() + QStringLiteral("/Exif/exiftool");
    if (QFileInfo(bundled).isExecutable())
        return bundled;
    return QStandardPaths::findExecutable(QStringLiteral("exiftool"));
}

bool ExifToolTransfer::transfer(const QStringList &arguments, QString *error)
{
    if (!isAvailable()) {
        *error = QCoreApplication::translate("ExifToolTransfer", "ExifTool was not found.");
        return false;
    }
    auto outcome = std::make_shared<TaskOutcome>();
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_stoppedReason.isEmpty()) {
        ++m_failures;
        *error = m_stoppedReason;
        return false;
    }
    push({arguments, outcome});
    m_done.wait(lock, [&] { return outcome->done; });
    if (!outcome->ok)
        *error = outcome->error;
    return outcome->ok;
}

void ExifToolTransfer::push(Task task)
{
    m_queue.push_back(std::move(task));
    if (startsAnotherProcess(m_queue.size(), int(m_workers.size()), m_running, m_idle,
                             m_maxProcesses))
        startWorker(QStringList());
    m_wake.notify_one();
}

void ExifToolTransfer::warmUp(const QStringList &arguments, int processes, bool quickPhotos)
{
    if (!isAvailable() || arguments.isEmpty())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    const int handful =
        quickPhotos ? std::min(m_maxProcesses, 2 * m_warmUpProcesses + 1) : m_warmUpProcesses;
    const int wanted = std::min(processes, handful);
    if (int(m_workers.size()) >= wanted)
        return;
    if (!m_scratch) {
        m_scratch = makeScratchDir(QStringLiteral("warm-up"));
        if (!m_scratch)
            return;
    }
    QImage blank(16, 16, QImage::Format_RGB32);
    blank.fill(Qt::white);
    while (int(m_workers.size()) < wanted) {
        const QString scratch =
            m_scratch->filePath(QStringLiteral("warm-up-%1.jpg").arg(m_workers.size()));
        if (!blank.save(scratch, "jpeg"))
            return;
        QStringList warmUpArguments = arguments;
        warmUpArguments.last() = scratch;
        startWorker(warmUpArguments);
    }
}

void ExifToolTransfer::startWorker(const QStringList &warmUpArguments)
{
    QThread *worker =
        createHandedOffThread([this, warmUpArguments] { workerLoop(warmUpArguments); });
    worker->setObjectName(QStringLiteral("exiftool"));
    m_workers.push_back(worker);
    worker->start();
}

void ExifToolTransfer::stopWith(const QString &reason)
{
    if (m_stoppedReason.isEmpty())
        m_stoppedReason = reason;
    m_stopWaiting.store(true);
    for (Task &task : m_queue) {
        ++m_failures;
        task.outcome->done = true;
        task.outcome->ok = false;
        task.outcome->error = m_stoppedReason;
    }
    m_queue.clear();
    m_done.notify_all();
}

void ExifToolTransfer::beginRun()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stoppedReason.clear();
    m_stopWaiting.store(false);
}

void ExifToolTransfer::cancel()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    stopWith(QCoreApplication::translate(
        "ExifToolTransfer", "The run was interrupted before ExifTool copied the metadata."));
}

QString ExifToolTransfer::stoppedReason() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stoppedReason;
}

void ExifToolTransfer::setTimeouts(const ExifToolTimeouts &timeouts)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_timeouts = timeouts;
}

void ExifToolTransfer::waitForAll()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A worker moves a task from the queue to m_running under one lock, so no task is ever missed
    // between the two.
    m_done.wait(lock, [this] { return m_queue.empty() && m_running == 0; });
}

int ExifToolTransfer::failureCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failures;
}

QString ExifToolTransfer::sourceArgument(const QString &source)
{
    if (!isExifToolFileNamePattern(source))
        return source;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_links) {
        m_links = makeScratchDir(QStringLiteral("links"));
        // A link inside a folder whose own path looks like a pattern would not help. The reset
        // lets a later call try again; the empty result tells the caller there is no usable path.
        if (!m_links || isExifToolFileNamePattern(m_links->path())) {
            m_links.reset();
            return QString();
        }
    }
    const QString suffix = QFileInfo(source).suffix();
    QString link = m_links->filePath(QStringLiteral("source%1").arg(++m_linkCount));
    if (!suffix.isEmpty() && !isExifToolFileNamePattern(suffix))
        link += QLatin1Char('.') + suffix;
    // The target is made absolute because a relative one would be resolved from the link's folder.
    if (!QFile::link(QFileInfo(source).absoluteFilePath(), link))
        return QString();
    return link;
}

void ExifToolTransfer::workerLoop(const QStringList &warmUpArguments)
{
    ExifToolProcess process(m_executable);
    process.setStopFlag(&m_stopWaiting);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        process.setTimeouts(m_timeouts);
    }
    // An ExifTool that did not answer in time is not waited for again in the
    // run: each photo would wait its own timeout in turn.
    const auto stopIfHung = [this, &process](const QString &error) {
        if (process.lastFailure() != ExifToolProcess::Failure::TimedOut)
            return;
        stopWith(QCoreApplication::translate("ExifToolTransfer",
                                             "ExifTool stopped answering (%1); the metadata of "
                                             "the run's remaining photos is not copied.")
                     .arg(error));
    };
    if (!warmUpArguments.isEmpty()) {
        // Its outcome says nothing about any photo, unless ExifTool hangs.
        QString error;
        if (!process.run(warmUpArguments, &error)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            stopIfHung(error);
        }
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        --m_idle;
        if (m_queue.empty())
            return;
        const Task task = std::move(m_queue.front());
        m_queue.pop_front();
        ++m_running;
        lock.unlock();
        QString error;
        const bool ok = process.run(task.arguments, &error);
        lock.lock();
        --m_running;
        if (!ok) {
            ++m_failures;
            stopIfHung(error);
            // Stopped because another process hung or the run was
            // interrupted: that is the reason, not the stop itself.
            if (process.lastFailure() == ExifToolProcess::Failure::Stopped &&
                !m_stoppedReason.isEmpty())
                error = m_stoppedReason;
        }
        task.outcome->done = true;
        task.outcome->ok = ok;
        task.outcome->error =
            error.isEmpty() ? QCoreApplication::translate("ExifToolTransfer", "ExifTool failed.")
                            : error;
        // Wakes the caller of this transfer, and those waiting for all.
        m_done.notify_all();
    }
}
