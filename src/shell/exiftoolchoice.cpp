/*
 * Settles which metadata program to run: a name held in memory for this session, else a stored
 * preference, else a search. Empty text means "not set" at each step. queryVersion() stands apart
 * from that choice and reports on a given program through a callback.
 */
#include "exiftoolchoice.h"

#include "batch/exiftooltransfer.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

namespace {

QString g_sessionProgram;

QSettings preferences()
{
    // QSettings cannot be copied; returning it by value works because the object is built straight
    // in the caller.
    return QSettings(QStringLiteral("Orlisk"), QStringLiteral("Orlisk"));
}

const QString kPreferenceKey = QStringLiteral("ExifToolPath");

} // namespace

namespace ExifToolChoice {

void setSessionProgram(const QString &program)
{
    g_sessionProgram = program;
}

QString sessionProgram()
{
    return g_sessionProgram;
}

QString preferredProgram()
{
    return preferences().value(kPreferenceKey).toString();
}

void setPreferredProgram(const QString &program)
{
    QSettings settings = preferences();
    // A blank path removes the key, so a later read gives an empty string and program() searches
    // again.
    if (program.trimmed().isEmpty())
        settings.remove(kPreferenceKey);
    else
        settings.setValue(kPreferenceKey, program.trimmed());
}

QString program()
{
    // A named program that has gone is still the one asked for: the batch then
    // reports that metadata was not copied instead of running another one.
    if (!g_sessionProgram.isEmpty())
        return g_sessionProgram;
    const QString preferred = preferredProgram();
    return preferred.isEmpty() ? ExifToolTransfer::findExecutable() : preferred;
}

void queryVersion(const QString &program, QObject *context,
                  const std::function<void(const QString &version)> &done)
{
    // The answer is delayed even here, so done never runs before this call returns. QFileInfo
    // looks for a bare name in the working folder, not on PATH.
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        QTimer::singleShot(0, context, [done] { done(QString()); });
        return;
    }
    auto *process = new QProcess(context);
    QPointer<QObject> guard(context);
    // A program that is not ExifTool may never end; five seconds is far more
    // than ExifTool needs to start.
    QTimer::singleShot(5000, process, [process] { process->kill(); });
    QObject::connect(process, &QProcess::finished, context, [process, done, guard] {
        const QString output = QString::fromLocal8Bit(process->readAllStandardOutput()).trimmed();
        // A program killed by the timer does not end normally and so fails this test.
        const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        process->deleteLater();
        // The whole output has to be one number: 12.57 passes, a usage text does not.
        static const QRegularExpression versionText(QStringLiteral("^\\d+\\.\\d+$"));
        if (guard)
            done(ok && versionText.match(output).hasMatch() ? output : QString());
    });
    QObject::connect(process, &QProcess::errorOccurred, context,
                     [process, done, guard](QProcess::ProcessError error) {
                         // Answering here for a crash as well would call done twice.
                         if (error != QProcess::FailedToStart)
                             return; // finished() follows
                         process->deleteLater();
                         if (guard)
                             done(QString());
                     });
    // Started last, with the handlers in place, so that a failure to start is not missed.
    process->start(program, {QStringLiteral("-ver")});
}

} // namespace ExifToolChoice
