#include "batch/exiftoolprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

// Off unless QT_LOGGING_RULES="orlisk.exiftool.info=true" asks for it.
Q_LOGGING_CATEGORY(lcExifTool, "orlisk.exiftool", QtWarningMsg)

namespace {

constexpr int kStartTimeoutMs = 30000;
// How often a wait looks at the stop flag.
constexpr int kWaitSliceMs = 50;
constexpr char kErrorsDone[] = "{orlisk-messages-done}";

// What ExifTool does to a plain argument-file line before using it.
QByteArray filteredPlainLine(QByteArray line)
{
    int start = 0;
    while (start < line.size() && QByteArrayLiteral(" \t\f\v").contains(line.at(start)))
        ++start;
    line = line.mid(start);
    static const QRegularExpression assignment(QStringLiteral("^(-[-:\\w]+#?)\\s*([-+<]?=) ?"));
    const QString text = QString::fromUtf8(line);
    const QRegularExpressionMatch match = assignment.match(text);
    if (match.hasMatch()) {
        return (match.captured(1) + match.captured(2) + text.mid(match.capturedEnd(0))).toUtf8();
    }
    return line;
}

// ExifTool waits for its next command for ever, even when the program that
// feeds it is gone: the kernel kills it when the thread that started it
// ends, which the owner of the process never lets happen before stopping it.
void dieWithParent(QProcess &process)
{
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died before the line above took effect.
        if (::getppid() != parent)
            ::_exit(127);
    });
}

// Whether the output of a write says the file was written.
bool reportsUpdated(const QByteArray &output)
{
    return output.contains(" image files updated") && !output.contains(" 0 image files updated") &&
           !output.contains("weren't updated due to errors");
}

// A process that quit instead of answering: its status and last words say why.
QString endedEarly(QProcess &process, QByteArray messages)
{
    messages += process.readAllStandardError();
    const QString said = QString::fromUtf8(messages).trimmed();
    const QString how =
        process.exitStatus() == QProcess::CrashExit
            ? QCoreApplication::translate("ExifToolProcess", "ExifTool ended abnormally")
            : QCoreApplication::translate("ExifToolProcess", "ExifTool ended with exit status %1")
                  .arg(process.exitCode());
    return said.isEmpty() ? how : how + QStringLiteral(": ") + said;
}

} // namespace

ExifToolProcess::ExifToolProcess(const QString &executable) : m_executable(executable) {}

ExifToolProcess::~ExifToolProcess()
{
    stop();
}

QByteArray ExifToolProcess::argumentLine(const QString &argument)
{
    const QByteArray bytes = argument.toUtf8();
    const bool hasLineBreak = bytes.contains('\n') || bytes.contains('\r');
    if (!hasLineBreak && !bytes.isEmpty() && !bytes.startsWith('#') &&
        filteredPlainLine(bytes) == bytes)
        return bytes + '\n';
    if (bytes.contains('$') || bytes.contains('@'))
        return {};
    QByteArray line = QByteArrayLiteral("#[CSTR]");
    for (const char c : bytes) {
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            line += c;
        }
    }
    return line + '\n';
}

int64_t ExifToolProcess::timeoutFor(const QStringList &arguments) const
{
    int64_t bytes = 0;
    for (int i = 0; i < arguments.size(); ++i) {
        const bool named = i + 1 == arguments.size() ||
                           (i > 0 && arguments.at(i - 1).compare(QLatin1String("-tagsfromfile"),
                                                                 Qt::CaseInsensitive) == 0);
        if (named)
            bytes += std::max<int64_t>(0, QFileInfo(arguments.at(i)).size());
    }
    return m_timeouts.baseMs + bytes / (1024 * 1024) * m_timeouts.msPerMegabyte;
}

QString ExifToolProcess::timeoutText(int64_t limitMs) const
{
    return QCoreApplication::translate("ExifToolProcess",
                                       "ExifTool did not answer within %1 seconds.")
        .arg((limitMs + 999) / 1000);
}

bool ExifToolProcess::run(const QStringList &arguments, QString *error)
{
    m_failure = Failure::None;
    const int64_t timeoutMs = timeoutFor(arguments);
    if (stopRequested()) {
        m_failure = Failure::Stopped;
        *error = QCoreApplication::translate("ExifToolProcess", "ExifTool was interrupted.");
        return false;
    }
    QByteArray lines;
    bool ok = true;
    for (const QString &argument : arguments) {
        const QByteArray line = argumentLine(argument);
        if (line.isEmpty()) {
            ok = runOnce(arguments, error, timeoutMs);
            lines.clear();
            break;
        }
        lines += line;
    }
    if (!lines.isEmpty())
        ok = runStayOpen(lines, error, timeoutMs);
    if (!ok && m_failure == Failure::None)
        m_failure = Failure::Reported;
    return ok;
}

bool ExifToolProcess::waitFor(QProcess &process, const QElapsedTimer &clock, int64_t limitMs,
                              bool untilFinished)
{
    for (;;) {
        if (stopRequested()) {
            m_failure = Failure::Stopped;
            return false;
        }
        const int64_t left = limitMs - clock.elapsed();
        if (left <= 0) {
            m_failure = Failure::TimedOut;
            return false;
        }
        const int slice = int(std::min<int64_t>(left, kWaitSliceMs));
        if (untilFinished) {
            if (process.waitForFinished(slice) || process.state() != QProcess::Running)
                return true;
            continue;
        }
        // One slice: the caller reads both channels after each, since the
        // answer it waits for may come on the error channel alone.
        if (process.waitForReadyRead(slice))
            return true;
        return process.state() == QProcess::Running;
    }
}

bool ExifToolProcess::ensureStarted(QString *error, bool *started)
{
    *started = false;
    if (m_process && m_process->state() == QProcess::Running)
        return true;
    *started = true;
    m_process = std::make_unique<QProcess>();
    dieWithParent(*m_process);
    m_process->start(m_executable, {QStringLiteral("-stay_open"), QStringLiteral("True"),
                                    QStringLiteral("-@"), QStringLiteral("-")});
    if (!m_process->waitForStarted(kStartTimeoutMs)) {
        *error = m_process->errorString();
        m_process.reset();
        return false;
    }
    return true;
}

bool ExifToolProcess::runStayOpen(const QByteArray &lines, QString *error, int64_t timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    bool started = false;
    if (!ensureStarted(error, &started))
        return false;
    const int64_t limit = timeoutMs + (started ? m_timeouts.startUpMs : 0);
    // "-echo4" marks the end of this command's messages on the error channel,
    // so each photo's warnings and errors are told apart from the next one's.
    m_process->write(lines + "-echo4\n" + kErrorsDone + "\n-execute\n");
    QByteArray output;
    QByteArray messages;
    while (!output.contains("{ready}\n") || !messages.contains(kErrorsDone)) {
        if (!waitFor(*m_process, clock, limit, false)) {
            if (m_failure == Failure::Stopped)
                *error =
                    QCoreApplication::translate("ExifToolProcess", "ExifTool was interrupted.");
            else if (m_failure == Failure::TimedOut)
                *error = timeoutText(limit);
            else
                *error = endedEarly(*m_process, messages);
            m_process->kill();
            m_process->waitForFinished(kStartTimeoutMs);
            m_process.reset();
            return false;
        }
        output += m_process->readAllStandardOutput();
        messages += m_process->readAllStandardError();
    }
    messages = messages.left(messages.indexOf(kErrorsDone));
    return finish(output.left(output.indexOf("{ready}")), messages, error);
}

bool ExifToolProcess::runOnce(const QStringList &arguments, QString *error, int64_t timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.setWorkingDirectory(QFileInfo(arguments.constLast()).absolutePath());
    dieWithParent(process);
    process.start(m_executable, arguments);
    const int64_t limit = timeoutMs + m_timeouts.startUpMs;
    if (!process.waitForStarted(kStartTimeoutMs) || !waitFor(process, clock, limit, true)) {
        *error = m_failure == Failure::Stopped
                     ? QCoreApplication::translate("ExifToolProcess", "ExifTool was interrupted.")
                 : m_failure == Failure::TimedOut ? timeoutText(limit)
                                                  : process.errorString();
        process.kill();
        process.waitForFinished(kStartTimeoutMs);
        return false;
    }
    return finish(process.readAllStandardOutput(), process.readAllStandardError(), error);
}

bool ExifToolProcess::finish(const QByteArray &output, const QByteArray &messages, QString *error)
{
    // Warnings (such as the note that the colour profile was not copied,
    // which is expected: pixels are already sRGB) go to the diagnostic log
    // rather than to the user's terminal; errors explain a failed write.
    const QString text = QString::fromUtf8(messages).trimmed();
    if (reportsUpdated(output)) {
        if (!text.isEmpty())
            qCInfo(lcExifTool).noquote() << text;
        return true;
    }
    if (text.isEmpty()) {
        *error = QString::fromUtf8(output).trimmed();
        return false;
    }
    // The errors say why the file was not written; warnings about the source
    // (a camera's odd maker note) come first in ExifTool's output but rarely
    // do, so they follow the errors.
    QStringList errors;
    QStringList others;
    for (const QString &line : text.split(QLatin1Char('\n')))
        (line.startsWith(QLatin1String("Error")) ? errors : others) << line;
    *error = (errors + others).join(QLatin1Char('\n'));
    return false;
}

void ExifToolProcess::stop()
{
    if (!m_process)
        return;
    if (m_process->state() == QProcess::Running && stopRequested()) {
        m_process->kill();
        m_process->waitForFinished(kStartTimeoutMs);
    } else if (m_process->state() == QProcess::Running) {
        m_process->write("-stay_open\nFalse\n");
        m_process->closeWriteChannel();
        if (!m_process->waitForFinished(kStartTimeoutMs)) {
            m_process->kill();
            m_process->waitForFinished(kStartTimeoutMs);
        }
    }
    m_process.reset();
}
