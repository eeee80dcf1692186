#pragma once
// Copies metadata into written JPEG and TIFF outputs with ExifTool. A bounded
// pool of long-lived ExifTool processes ("-stay_open True -@ -") takes the
// argument lists of queued transfers; each caller of transfer() waits for its
// own outcome. The processes die with this process and their scratch files
// live in its private scratch folder. Thread-safe.

#include "batch/exiftoolprocess.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// Whether a transfer just queued, behind `queued` ones in all, is worth
// another ExifTool process, with `processes` started, `running` transfers
// and `idle` waiting for one.
bool startsAnotherProcess(size_t queued, int processes, int running, int idle, int maxProcesses);

class QTemporaryDir;
class QThread;

class ExifToolTransfer {
public:
    // `executable`: empty to look in the application's "Exif/exiftool", then on
    // PATH. `maxProcesses` bounds the ExifTool processes running at once.
    explicit ExifToolTransfer(const QString &executable = QString(), int maxProcesses = 0);
    ~ExifToolTransfer(); // waits for queued transfers, then stops the processes

    ExifToolTransfer(const ExifToolTransfer &) = delete;
    ExifToolTransfer &operator=(const ExifToolTransfer &) = delete;

    // The program found, or empty when there is none: transfers are then dropped.
    QString executable() const { return m_executable; }
    bool isAvailable() const { return !m_executable.isEmpty(); }

    // Runs one ExifTool transfer with `arguments` (one element per argument)
    // and waits for it: true when ExifTool reported the file written,
    // otherwise false with its reason.
    bool transfer(const QStringList &arguments, QString *error);
    // Starts up to `processes` ExifTool processes (a handful, at most half
    // the bound) now, each running `arguments` once with its destination (the last
    // argument) replaced by a scratch JPEG of its own. ExifTool's start-up and module
    // loading then overlap the drawing of the first photos instead of holding
    // up the metadata of the last ones. No file of the caller's is written.
    // `quickPhotos`: the photos' own work is short next to their metadata's
    // (as when they keep their JPEG data), so twice the handful start.
    void warmUp(const QStringList &arguments, int processes, bool quickPhotos = false);
    // Blocks until every transfer queued so far has finished.
    void waitForAll();

    // For the run that starts: ExifTool is used again, even when it stopped
    // answering or was interrupted in the run before.
    void beginRun();
    // Ends every wait for ExifTool at once: queued and running transfers
    // fail as interrupted, and so does every transfer until beginRun().
    void cancel();
    // Set when ExifTool did not answer in time during this run: the later
    // transfers of the run fail at once with this reason instead of waiting
    // in their turn.
    QString stoppedReason() const;

    // For tests: how long ExifTool may take (the defaults suit real photos).
    void setTimeouts(const ExifToolTimeouts &timeouts);
    // Transfers that ExifTool reported as failed or that could not be run.
    int failureCount() const;

    // A path ExifTool reads as exactly `source` after -tagsFromFile: the path
    // itself, or a link to it when the path looks like a file-name pattern.
    QString sourceArgument(const QString &source);

    // Where ExifTool is looked for when no executable is given.
    static QString findExecutable();

private:
    void startWorker(const QStringList &warmUpArguments); // with m_mutex held
    void workerLoop(const QStringList &warmUpArguments);

    QString m_executable;
    int m_maxProcesses = 1;
    int m_warmUpProcesses = 1;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    struct TaskOutcome;
    struct Task {
        QStringList arguments;
        std::shared_ptr<TaskOutcome> outcome; // what its caller waits for
    };
    void push(Task task); // with m_mutex held
    // Fails every queued transfer with `reason` and makes the later ones fail
    // at once; with m_mutex held.
    void stopWith(const QString &reason);

    std::deque<Task> m_queue;
    int m_running = 0;
    int m_failures = 0;
    bool m_stopping = false;
    int m_idle = 0;
    std::atomic<bool> m_stopWaiting{false}; // read by the processes' waits
    QString m_stoppedReason;
    ExifToolTimeouts m_timeouts;
    std::vector<QThread *> m_workers;
    std::unique_ptr<QTemporaryDir> m_links;
    std::unique_ptr<QTemporaryDir> m_scratch;
    int m_linkCount = 0;
};
