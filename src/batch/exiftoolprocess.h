#pragma once
// One long-lived ExifTool process in "-stay_open True -@ -" mode, fed one
// argument list at a time. Arguments that the argument-file syntax cannot
// carry byte for byte are run by a separate ExifTool process with a plain
// argument vector instead. Use from one thread only (the one that made it).

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <memory>

class QElapsedTimer;
class QProcess;

// How long ExifTool may take to answer. A command gets `baseMs` plus
// `msPerMegabyte` for each megabyte of the files it names (the destination
// and the -tagsFromFile source: ExifTool reads the one and rewrites the
// other), and `startUpMs` more when the process has to start first (perl
// loading ExifTool's modules on a machine busy with the photos). ExifTool
// itself copies a 24 MP photo's metadata in about 0.1 s.
struct ExifToolTimeouts {
    int baseMs = 20000;
    int startUpMs = 30000;
    int msPerMegabyte = 100;
};

class ExifToolProcess {
public:
    explicit ExifToolProcess(const QString &executable);
    ~ExifToolProcess();

    ExifToolProcess(const ExifToolProcess &) = delete;
    ExifToolProcess &operator=(const ExifToolProcess &) = delete;

    // How a run that did not report the file written ended.
    enum class Failure { None, Reported, TimedOut, Stopped };

    // Runs ExifTool with `arguments`; true when it reported the file written.
    // A process that does not answer in time (see ExifToolTimeouts) is killed.
    bool run(const QStringList &arguments, QString *error);
    // Why the last run() failed.
    Failure lastFailure() const { return m_failure; }

    // Once `*stop` is true, every wait ends within a few milliseconds and the
    // process is killed: a run that is interrupted does not wait for ExifTool.
    void setStopFlag(const std::atomic<bool> *stop) { m_stop = stop; }
    void setTimeouts(const ExifToolTimeouts &timeouts) { m_timeouts = timeouts; }

    // The time allowed for `arguments`, without the start-up allowance.
    int64_t timeoutFor(const QStringList &arguments) const;

    // The argument-file line that ExifTool reads back as exactly `argument`,
    // or an empty array when there is none (ExifTool's C-string lines turn
    // "$" and "@" into "\$" and "\@").
    static QByteArray argumentLine(const QString &argument);

private:
    bool runStayOpen(const QByteArray &lines, QString *error, int64_t timeoutMs);
    bool runOnce(const QStringList &arguments, QString *error, int64_t timeoutMs);
    QString timeoutText(int64_t limitMs) const;
    bool ensureStarted(QString *error, bool *started);
    // Waits a short slice for output (true while the process runs), or for
    // the process to end when `untilFinished`, watching the stop flag; false
    // with m_failure set when the time ran out or the run was stopped, false
    // alone when the process ended without answering.
    bool waitFor(QProcess &process, const QElapsedTimer &clock, int64_t limitMs,
                 bool untilFinished);
    bool stopRequested() const { return m_stop && m_stop->load(); }
    static bool finish(const QByteArray &output, const QByteArray &messages, QString *error);
    void stop();

    QString m_executable;
    std::unique_ptr<QProcess> m_process;
    const std::atomic<bool> *m_stop = nullptr;
    Failure m_failure = Failure::None;
    ExifToolTimeouts m_timeouts;
};
