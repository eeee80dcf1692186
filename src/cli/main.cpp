// orlisk-batch: watermarks photos from the command line with the same engine
// as the desktop application.

#include "batch/batchrunner.h"
#include "batch/bytepath.h"
#include "batch/memorybudget.h"
#include "batch/pipelinesession.h"
#include "batch/plannedoutputs.h"
#include "batch/resourcelimits.h"
#include "batch/runwarnings.h"
#include "batch/visiblepath.h"
#include "batchsetup.h"
#include "cli/batchcommand.h"
#include "cli/bytename.h"
#include "cli/exitstatus.h"
#include "cli/replacedoutputs.h"
#include "cli/reportsummary.h"
#include "cli/standardstreams.h"
#include "consolereporter.h"
#include "document/lastwatermark.h"
#include "document/settingslibrary.h"
#include "interruptwatcher.h"
#include "jsonreport.h"
#include "markdetection.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <climits>

#include <cstdio>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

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
    return ExitStatus::kUsage;
}

// The run cannot start for a reason a retry may mend: not bad usage.
int cannotFinish(const QString &text)
{
    std::fprintf(stderr, "orlisk-batch: %s\n", text.toLocal8Bit().constData());
    return ExitStatus::kIncomplete;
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
    if (command.action == BatchCommand::Action::ListSettings) {
        // For shell completion: one name a line, nothing when there is no library.
        const std::optional<QStringList> names = SettingsLibrary::user().list();
        for (const QString &name : names.value_or(QStringList()))
            std::printf("%s\n", name.toLocal8Bit().constData());
        return 0;
    }
    if (command.action == BatchCommand::Action::Version) {
        std::printf("orlisk-batch %s\n", ORLISK_VERSION);
        return 0;
    }

    // Photos and folders named on the command line whose names are not
    // UTF-8 reach Qt only as look-alikes that do not exist: their own bytes
    // are taken from the raw arguments.
    BatchCommand runCommand = command;
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    const QList<QByteArray> otherUndecodable =
        restoreUndecodableInputs(arguments, runCommand.inputs);
    const bool detecting = command.action == BatchCommand::Action::Detect;
    if (!otherUndecodable.isEmpty())
        return usageError(
            QStringLiteral("%1 is not UTF-8: only the photos and folders to %2 "
                           "may have such names.")
                .arg(visiblePath(pathFromBytes(otherUndecodable.first())),
                     detecting ? QStringLiteral("read") : QStringLiteral("watermark")));
    if (detecting)
        return runMarkDetection(runCommand);

    BatchSetup setup;
    QString error;
    // Pipes: the photo from standard input and the output to standard
    // output pass through a scratch folder of this run.
    // Made only for a pipe: a run that is killed leaves nothing behind.
    const bool pipeIn = runCommand.inputs.contains(QStringLiteral("-"));
    const bool pipeOut = runCommand.outputFolder == QStringLiteral("-");
    std::optional<QTemporaryDir> pipes;
    if (pipeIn || pipeOut) {
        pipes.emplace(QDir::tempPath() + QStringLiteral("/orlisk-pipe-XXXXXX"));
        if (!pipes->isValid())
            return cannotFinish(
                QStringLiteral("No scratch folder for the pipe: %1").arg(pipes->errorString()));
    }
    if (pipeIn) {
        if (runCommand.inputs.size() != 1 || !runCommand.filesFrom.isEmpty())
            return usageError(QStringLiteral("- reads one photo from standard input: give it as "
                                             "the only photo, without --files-from."));
        const QString path = readStandardInputPhoto(pipes->path(), &error);
        if (path.isEmpty())
            return usageError(error);
        runCommand.inputs = QStringList{path};
    }
    if (pipeOut) {
        runCommand.outputFolder = pipes->path() + QStringLiteral("/out");
        runCommand.keepFolders = false;
    }
    if (!prepareBatch(runCommand, setup, &error))
        return setup.failedToPrepareOutput ? cannotFinish(error) : usageError(error);
    for (const QString &path : std::as_const(setup.missingInputs))
        std::fprintf(stderr, "orlisk-batch: No such photo or folder: %s\n",
                     visiblePath(path).toLocal8Bit().constData());

    for (const QString &note : std::as_const(setup.notes))
        std::fprintf(stderr, "note: %s\n", note.toLocal8Bit().constData());
    if (pipeOut && setup.list.size() - setup.otherShardPhotos != 1 &&
        !setup.options.combinesIntoOnePdf())
        return usageError(QStringLiteral("-o - writes one photo to standard output; %1 were given.")
                              .arg(setup.list.size() - setup.otherShardPhotos));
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
        return cannotFinish(error);

    BatchRunner runner;
    runner.setMaxInFlight(command.jobs);
    // The program exits after its batch: handing gigabytes back page by page
    // would only delay that.
    runner.setReturnMemoryAfterRun(false);
    // With the photos in flight given, the ExifTool processes follow them,
    // one for every two photos: each costs a Perl start, which adds up when
    // several shards of a run share a machine. Otherwise the default.
    if (command.verbose) {
        // What a pod's or a job's limits left this run, so a user can see
        // that it plans within them.
        std::fprintf(stderr, "orlisk-batch: resources: %s\n",
                     processResourceLimits().description().toLocal8Bit().constData());
        std::fprintf(stderr,
                     "orlisk-batch: plan: up to %d photos in flight, a memory budget of %.1f GiB\n",
                     runner.maxInFlight(),
                     double(MemoryBudget::defaultCapacity()) / double(int64_t(1) << 30));
    }
    const int exifToolProcesses = command.jobs > 0 ? (command.jobs + 1) / 2 : 0;
    PipelineSession session(runner, command.exifTool, exifToolProcesses);
    session.setSkipExisting(command.skipExisting);
    if (!command.exifTool.isEmpty() && !session.exifToolAvailable())
        return cannotFinish(
            QStringLiteral("%1 is not an ExifTool program that can be run.").arg(command.exifTool));
    session.setSaveLastWatermark([&setup] { saveLastWatermark(setup.document); });

    QStringList existing;
    if (!command.skipExisting) {
        existing = existingOutputFiles(setup.list, setup.options, QDate::currentDate());
        if (!existing.isEmpty())
            std::fprintf(stderr,
                         "orlisk-batch: warning: %lld existing file(s) in the output folder "
                         "will be replaced, the first: %s\n",
                         static_cast<long long>(existing.size()),
                         visiblePath(existing.first()).toLocal8Bit().constData());
    }
    ConsoleReporter reporter(setup.list, command.quiet, isatty(STDERR_FILENO) == 1);
    // Standard output carries the photo.
    if (pipeOut)
        reporter.setSummaryStream(stderr);
    reporter.setOtherShardPhotos(setup.otherShardPhotos);
    g_reporter = &reporter;
    // A photo that was missing when the command line was read never existed
    // for this run: it is told so, not that it "no longer exists".
    QString pipedOutput; // with -o -: the file to send to standard output
    int storageFailures = 0;
    ReplacedOutputs replacedOutputs(existing);
    QSet<QString> missingInputs(setup.missingInputs.cbegin(), setup.missingInputs.cend());
    for (const QString &path : std::as_const(setup.missingListed))
        missingInputs.insert(path);
    QObject::connect(
        &runner, &BatchRunner::photoFinished, &app, [&](int row, const PhotoOutcome &outcome) {
            const QString path = setup.list.at(row).ImagePath;
            PhotoOutcome told = outcome;
            if (!told.success && missingInputs.contains(path) && !QFileInfo::exists(path)) {
                told.errorMessage = QStringLiteral("No such photo: %1").arg(path);
                setup.list[row].ErrorMessage = told.errorMessage;
            }
            if (pipeOut && !told.outputPath.isEmpty()) {
                pipedOutput = told.outputPath;
                told.outputPath = QStringLiteral("-");
            }
            if (told.storageFailed)
                ++storageFailures;
            // A page of the combined PDF is no file of its own.
            const bool wroteFile = told.success && !told.skipped && told.pdfPage.isNull() &&
                                   !outcome.outputPath.isEmpty();
            const bool replaced = wroteFile && replacedOutputs.wrote(outcome.outputPath);
            reporter.setReplacedFromBefore(replacedOutputs.fromBefore());
            jsonReport.photoFinished(path, row + 1, told, replaced);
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
    const QDateTime started = QDateTime::currentDateTimeUtc();
    QObject::connect(&runner, &BatchRunner::finished, &app, [&](const RunReport &report) {
        const RunReport &told = report;
        reporter.summary(told,
                         pipeOut ? QStringLiteral("standard output") : setup.options.OutputPath);
        exitCode = exitStatusOf(
            RunEnd{told, jsonReport.writeFailed(), command.maxFailures, storageFailures});
        if (pipeOut && report.outcome == RunReport::Outcome::Completed) {
            const QString file = report.pdfPath.isEmpty() ? pipedOutput : report.pdfPath;
            QString reason;
            if (!file.isEmpty() && QFileInfo(file).isFile() &&
                !copyToStandardOutput(file, &reason)) {
                reporter.note(reason);
                exitCode = ExitStatus::kIncomplete;
            }
        }
        RunSummary line;
        line.runId = newRunId();
        line.host = QSysInfo::machineHostName();
        if (setup.shard) {
            line.shardIndex = setup.shard->index;
            line.shardCount = setup.shard->count;
        }
        line.started = started;
        line.ended = QDateTime::currentDateTimeUtc();
        line.report = told;
        line.leftOut = std::max(0, told.unchecked - setup.otherShardPhotos);
        line.replaced = replacedOutputs.fromBefore() + replacedOutputs.inRun();
        line.exitStatus = exitCode;
        jsonReport.writeLine(runSummaryLine(line));
        if (jsonReport.writeFailed() && exitCode != ExitStatus::kInterrupted)
            exitCode = ExitStatus::kIncomplete;
        QCoreApplication::exit(exitCode);
    });

    if (!session.start(&setup.list, setup.options, setup.watermarks))
        return usageError(QStringLiteral("The batch could not be started."));
    app.exec();
    g_reporter = nullptr;
    return exitCode;
}
