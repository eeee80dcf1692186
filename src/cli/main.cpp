// orlisk-batch: watermarks photos from the command line with the same engine
// as the desktop application.

#include "batch/batchrunner.h"
#include "batch/pipelinesession.h"
#include "batch/plannedoutputs.h"
#include "batch/runwarnings.h"
#include "batchsetup.h"
#include "cli/batchcommand.h"
#include "consolereporter.h"
#include "document/settingslibrary.h"
#include "interruptwatcher.h"
#include "jsonreport.h"
#include "markdetection.h"

#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QTimer>
#include <climits>

#include <cstdio>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr int kExitFailures = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;

ConsoleReporter *g_reporter = nullptr;

// Qt's own warnings (a damaged JPEG, a missing font) repeat what the failed
// photo's error text says; everything else is shown.
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const bool qtInternal = context.category && qstrncmp(context.category, "qt.", 3) == 0;
    if ((qtInternal && type != QtFatalMsg) || type == QtDebugMsg)
        return;
    // Said once per process when no session is running; nothing depends on it.
    if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (g_reporter)
        g_reporter->note(text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

int usageError(const QString &text)
{
    std::fprintf(stderr, "orlisk-batch: %s\nTry 'orlisk-batch --help' for more information.\n",
                 text.toLocal8Bit().constData());
    return kExitUsage;
}

} // namespace

int main(int argc, char **argv)
{
#ifdef __GLIBC__
    // Freed photo buffers stay with the process for the next photo. A 24 MP
    // photo needs buffers of about 100 MB, which glibc would map fresh from
    // the kernel for each photo and unmap when freed (a worker thread's own
    // arena is too small to hold one): faulting in and zeroing those pages
    // cost a third of a batch's CPU time with photos on all cores. One arena
    // that neither maps large blocks apart nor gives the top of its heap back
    // keeps them; the run's memory budget bounds what is in use at once.
    // Set before any other thread exists.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
#endif
    // A batch never needs a display; without one the default platform aborts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(messageHandler);
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Orlisk"));
    QGuiApplication::setApplicationName(QStringLiteral("Orlisk"));
    QGuiApplication::setApplicationVersion(QStringLiteral(ORLISK_VERSION));

    const BatchCommandParse parsed = parseBatchCommand(app.arguments().mid(1));
    if (!parsed.command)
        return usageError(parsed.error);
    const BatchCommand &command = *parsed.command;
    if (command.action == BatchCommand::Action::Help) {
        std::fputs(batchCommandHelp().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (command.action == BatchCommand::Action::ListOptions) {
        std::fputs(batchCommandOptionList().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (command.action == BatchCommand::Action::Version) {
        std::printf("orlisk-batch %s\n", ORLISK_VERSION);
        return 0;
    }

    if (command.action == BatchCommand::Action::Detect)
        return runMarkDetection(command);

    BatchSetup setup;
    QString error;
    if (!prepareBatch(command, setup, &error))
        return usageError(error);

    const RunWarnings warnings = warningsBeforeRun(setup.list, setup.options, setup.watermarks);
    for (const QString &text : warnings.contradictions)
        std::fprintf(stderr, "warning: %s\n", text.toLocal8Bit().constData());
    if (command.keepFolders && setup.options.combinesIntoOnePdf())
        std::fprintf(stderr, "warning: --keep-folders has no effect on one combined PDF.\n");
    if (!warnings.collisions.isEmpty())
        std::fprintf(stderr, "warning: %s\n", warnings.collisionText().toLocal8Bit().constData());
    if (!warnings.unreadableLogos.isEmpty()) {
        if (!command.allowMissingLogos)
            return usageError(warnings.logoText() +
                              QStringLiteral("\nThe run was not started; --allow-missing-logo "
                                             "runs without them."));
        std::fprintf(stderr, "warning: %s\n", warnings.logoText().toLocal8Bit().constData());
    }
    JsonReport jsonReport;
    if (!command.report.isEmpty() && !jsonReport.open(command.report, &error))
        return usageError(error);

    BatchRunner runner;
    runner.setMaxInFlight(command.jobs);
    // The program exits after its batch: handing gigabytes back page by page
    // would only delay that.
    runner.setReturnMemoryAfterRun(false);
    // With the photos in flight given, the ExifTool processes follow them,
    // one for every two photos: each costs a Perl start, which adds up when
    // several shards of a run share a machine. Otherwise the default.
    const int exifToolProcesses = command.jobs > 0 ? (command.jobs + 1) / 2 : 0;
    PipelineSession session(runner, command.exifTool, exifToolProcesses);
    session.setSkipExisting(command.skipExisting);
    if (!command.exifTool.isEmpty() && !session.exifToolAvailable())
        return usageError(
            QStringLiteral("%1 is not an ExifTool program that can be run.").arg(command.exifTool));
    session.setSaveLastWatermark([&setup] {
        QString reason;
        if (!SettingsLibrary::user().save(QStringLiteral("Last Watermark"), setup.document,
                                          &reason))
            qWarning().noquote() << "\"Last Watermark\" was not saved:" << reason;
    });

    if (!command.skipExisting) {
        const QStringList existing =
            existingOutputFiles(setup.list, setup.options, QDate::currentDate());
        if (!existing.isEmpty())
            std::fprintf(stderr,
                         "orlisk-batch: warning: %lld existing file(s) in the output folder "
                         "will be replaced, the first: %s\n",
                         static_cast<long long>(existing.size()),
                         QDir::toNativeSeparators(existing.first()).toLocal8Bit().constData());
    }
    ConsoleReporter reporter(setup.list, command.quiet, isatty(STDERR_FILENO) == 1);
    reporter.setOtherShardPhotos(setup.otherShardPhotos);
    g_reporter = &reporter;
    QObject::connect(&runner, &BatchRunner::photoFinished, &app,
                     [&](int row, const PhotoOutcome &outcome) {
                         jsonReport.photoFinished(setup.list.at(row).ImagePath, row + 1, outcome);
                     });
    QObject::connect(&runner, &BatchRunner::progress, &app,
                     [&](qint64 value, qint64 maximum) { reporter.progress(value, maximum); });
    QObject::connect(&runner, &BatchRunner::entryFinished, &app,
                     [&](int row) { reporter.photoRecorded(row); });
    QObject::connect(&runner, &BatchRunner::promptRequested, &app, [&] {
        reporter.note(command.stopOnRepeatedFailures
                          ? QStringLiteral("Three photos in a row failed: stopping.")
                          : QStringLiteral("Three photos in a row failed: going on "
                                           "(--stop-on-failures stops here)."));
        const bool goOn = !command.stopOnRepeatedFailures;
        QTimer::singleShot(0, &runner, [&runner, goOn] { runner.answerPrompt(goOn); });
    });

    InterruptWatcher interrupts;
    QObject::connect(&interrupts, &InterruptWatcher::interrupted, &app, [&] {
        reporter.note(QStringLiteral("Interrupted: finishing the photos in flight..."));
        runner.CancelProcessingAction();
    });

    int exitCode = 0;
    QObject::connect(&runner, &BatchRunner::finished, &app, [&](const RunReport &report) {
        reporter.summary(report, setup.options.OutputPath);
        if (report.outcome == RunReport::Outcome::Cancelled)
            exitCode = kExitInterrupted;
        else if (report.outcome == RunReport::Outcome::Stopped || report.hasProblems() ||
                 jsonReport.writeFailed())
            exitCode = kExitFailures;
        QCoreApplication::exit(exitCode);
    });

    if (!session.start(&setup.list, setup.options, setup.watermarks))
        return usageError(QStringLiteral("The batch could not be started."));
    app.exec();
    g_reporter = nullptr;
    return exitCode;
}
