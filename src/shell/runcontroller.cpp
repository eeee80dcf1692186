/*
 * Takes a batch from the start command to its closing report and keeps m_running, the flag that
 * says a batch is under way. StartWatermarking() asks for the options and about files to be
 * replaced; startRun() then gathers the settings, asks about the remaining warnings and hands the
 * list to the session. Progress, pauses and prompts come back from the runner as signals, and its
 * finished signal leads to onFinished(), which clears the flag and shows the outputs. Cancelling
 * only asks the runner to stop, so the flag stays set until that signal arrives.
 */
#include "runcontroller.h"

#include "alerts.h"
#include "batch/batchrunner.h"
#include "batch/pipelinesession.h"
#include "batch/plannedoutputs.h"
#include "batch/runwarnings.h"
#include "document/lastwatermark.h"
#include "exiftoolchoice.h"
#include "imagelistcontroller.h"
#include "imagetablemodel.h"
#include "job/watermarkcontroller.h"
#include "job/watermarksettings.h"
#include "outputoptionsdialog.h"
#include "outputreveal.h"
#include "shellicons.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

RunController::RunController(WatermarkController *watermarks, ImageListController *images,
                             QWidget *window)
    : QObject(window), m_watermarks(watermarks), m_images(images), m_window(window),
      m_runner(new BatchRunner(this)), m_sessionExifTool(ExifToolChoice::program()),
      m_session(std::make_unique<PipelineSession>(*m_runner, m_sessionExifTool)),
      m_controls(new QWidget), m_progress(new QProgressBar), m_pause(new QPushButton),
      m_cancel(new QPushButton(tr("Cancel"))), m_status(new QLabel)
{
    m_runner->setMaxInFlight(0);
    auto *layout = new QHBoxLayout(m_controls);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_status);
    layout->addWidget(m_progress, 1);
    layout->addWidget(m_pause);
    layout->addWidget(m_cancel);
    m_controls->hide();
    showPaused(false);

    connect(m_pause, &QPushButton::clicked, this, &RunController::PauseOrResumeProcessingAction);
    connect(m_cancel, &QPushButton::clicked, this, &RunController::CancelProcessingAction);
    connect(m_runner, &BatchRunner::progress, this, [this](qint64 value, qint64 maximum) {
        m_progress->setMaximum(int(maximum));
        m_progress->setValue(int(value));
    });
    connect(m_runner, &BatchRunner::entriesReset, this,
            [this] { m_images->model()->allRowsChanged(); });
    connect(m_runner, &BatchRunner::entryFinished, this,
            [this](int row) { m_images->model()->rowChanged(row); });
    connect(m_runner, &BatchRunner::paused, this, [this] { m_status->setText(tr("Paused")); });
    connect(m_runner, &BatchRunner::promptRequested, this,
            [this](const QString &message, const QString &informative) {
                // Asked from the event loop, not from inside the driver's call.
                QTimer::singleShot(0, this, [this, message, informative] {
                    m_runner->answerPrompt(Alerts::askOkNo(m_window, message, informative));
                });
            });
    connect(m_runner, &BatchRunner::finished, this, &RunController::onFinished);
}

// The window is the parent, so a run still active when the window is destroyed is cancelled here.
RunController::~RunController()
{
    stopForQuit();
}

namespace {

bool anyChecked(const ImageList &list)
{
    for (const Image &entry : list.entries()) {
        if (entry.ApplyWatermark)
            return true;
    }
    return false;
}

} // namespace

bool RunController::somethingToDo()
{
    if (anyChecked(m_images->list()))
        return true;
    Alerts::inform(m_window, tr("Nothing to Watermark"),
                   tr("No photo in the list is checked. Check the photos to watermark, then "
                      "start again."));
    return false;
}

void RunController::StartWatermarking()
{
    // The order matters: a running batch or an empty list ends this silently, and somethingToDo(),
    // which may show a message, is asked last.
    if (m_running || m_images->list().isEmpty() || !somethingToDo())
        return;
    // Made at first use and kept, so later runs get the same dialog object.
    if (!m_options)
        m_options = new OutputOptionsDialog(m_window);
    const auto options = m_options->runFor(m_watermarks->Metadata().has_value());
    if (options && confirmReplacing(*options))
        startRun(*options);
}

bool RunController::startRun(const OutputOptions &options)
{
    // Tested again, because the dialogs of StartWatermarking() come between its own tests and this
    // call.
    if (m_running || m_images->list().isEmpty() || !somethingToDo())
        return false;

    // The ExifTool preference may have changed since the last run.
    const QString exifTool = ExifToolChoice::program();
    if (exifTool != m_sessionExifTool) {
        // A session is given its program only when it is built, so another choice needs a new
        // session; with the same choice the old one is used again.
        m_session = std::make_unique<PipelineSession>(*m_runner, exifTool);
        m_sessionExifTool = exifTool;
    }
    const WatermarkDocument document = documentFromController(*m_watermarks);
    // The document is captured by value, so what gets saved is the settings as they stood at the
    // start, whatever is edited during the run.
    m_session->setSaveLastWatermark([document] { saveLastWatermark(document); });
    WatermarkSetup setup;
    setup.watermarks = m_watermarks->WatermarkList();
    setup.effect = m_watermarks->GetEffect();
    setup.filterNumber = m_images->SelectedFilter();
    setup.copyright = m_watermarks->Metadata();

    // What the run would quietly do less of is asked about first.
    const RunWarnings warnings = warningsBeforeRun(m_images->list(), options, setup);
    // Each of the three questions can end the start. They come before setRunning(true), so a
    // refusal has no running state to undo.
    if (!warnings.unreadableLogos.isEmpty() &&
        !Alerts::askYesNo(m_window, tr("Logo cannot be read"),
                          warnings.logoText() + tr("\n\nWatermark the photos without it?")))
        return false;
    if (!warnings.collisions.isEmpty() &&
        !Alerts::askOkCancel(m_window, tr("Photos with the same output name"),
                             warnings.collisionText()))
        return false;
    if (!warnings.contradictions.isEmpty() &&
        !Alerts::askOkCancel(m_window, tr("Output options"),
                             warnings.contradictions.join(QLatin1Char('\n'))))
        return false;

    // Set before start(), so that a finished signal sent from inside it would clear the flag after
    // it was set; in the other order the window would stay in its running state. A failed start
    // takes it back.
    setRunning(true);
    // Counts all rows, checked or not, until a progress signal brings the runner's own maximum.
    m_progress->setRange(0, m_images->list().size());
    m_progress->setValue(0);
    if (!m_session->start(&m_images->list(), options, setup)) {
        setRunning(false);
        Alerts::warn(m_window, QCoreApplication::translate("RunController", "Watermark Error"),
                     tr("The batch could not be started."));
        return false;
    }
    return true;
}

// Returns true without asking when no file would be replaced. The box names at most five files:
// with 8 existing ones it lists five and then "and 3 more".
bool RunController::confirmReplacing(const OutputOptions &options)
{
    const QStringList existing =
        existingOutputFiles(m_images->list(), options, QDate::currentDate());
    if (existing.isEmpty())
        return true;
    QStringList shown;
    for (const QString &path : existing.mid(0, 5))
        shown.append(QFileInfo(path).fileName());
    if (existing.size() > shown.size())
        shown.append(tr("and %1 more").arg(existing.size() - shown.size()));
    const QString message = existing.size() == 1
                                ? tr("1 file in the output folder would be replaced by this run.")
                                : tr("%1 files in the output folder would be replaced by this run.")
                                      .arg(existing.size());
    QMessageBox box(QMessageBox::Warning, tr("Replace Files"), message, QMessageBox::NoButton,
                    m_window);
    box.setInformativeText(shown.join(QLatin1Char('\n')));
    QPushButton *replace = box.addButton(tr("Replace"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    // Enter and Escape both land on Cancel, so files are replaced only after a deliberate choice
    // of Replace.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == replace;
}

void RunController::PauseOrResumeProcessingAction()
{
    if (!m_running)
        return;
    m_runner->PauseOrResumeProcessingAction();
    // Read after the call, because the call toggles and only the new state tells which way it
    // went. Pausing counts as paused here: showPaused() writes "Pausing...", and the handler of
    // the runner's paused signal writes "Paused".
    const bool paused = m_runner->state() == BatchRunner::State::Pausing ||
                        m_runner->state() == BatchRunner::State::Paused;
    showPaused(paused);
}

void RunController::CancelProcessingAction()
{
    if (!m_running)
        return;
    // Only the controls go at once. m_running stays true until onFinished(), so no new run can
    // start while photos in flight are still finishing.
    m_controls->hide();
    m_runner->CancelProcessingAction();
}

// Returns true at once when nothing is running. It only asks: a yes stops nothing by itself, that
// is left to stopForQuit().
bool RunController::confirmQuit()
{
    if (!m_running)
        return true;
    QMessageBox box(QMessageBox::Warning, tr("Watermarking in Progress"),
                    tr("Do you want to stop watermarking and quit?"), QMessageBox::NoButton,
                    m_window);
    box.setInformativeText(
        tr("%1 of %2 photos are done. If you quit now, the photos not yet done are not written.")
            .arg(m_progress->value())
            .arg(m_progress->maximum()));
    QPushButton *quit = box.addButton(tr("Stop and Quit"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == quit;
}

void RunController::stopForQuit()
{
    if (m_running)
        m_runner->CancelProcessingAction();
}

void RunController::showPaused(bool paused)
{
    m_pause->setText(paused ? tr("Resume") : tr("Pause"));
    m_pause->setIcon(paused ? ShellIcons::themed(QStringLiteral("media-playback-start"),
                                                 QStringLiteral("play-icon"))
                            : ShellIcons::themed(QStringLiteral("media-playback-pause"),
                                                 QStringLiteral("pause-icon")));
    m_status->setText(paused ? tr("Pausing...") : tr("Watermarking..."));
}

// showPaused(false) puts the button back to Pause, also after a run that was cancelled while
// paused. The signal goes last, so listeners find the flag and the controls already in the new
// state.
void RunController::setRunning(bool running)
{
    m_running = running;
    m_controls->setVisible(running);
    showPaused(false);
    emit runningChanged(running);
}

void RunController::onFinished(const RunReport &report)
{
    // The list stays locked until the driver is done with it, also after a
    // cancel whose photos in flight were still finishing.
    setRunning(false);
    m_images->model()->allRowsChanged();
    // A PDF error is shown whatever the outcome; the closing report and the outputs follow only a
    // completed run.
    if (!report.pdfError.isEmpty())
        Alerts::warn(m_window, RunReport::messageText(), report.pdfError);
    if (report.outcome != RunReport::Outcome::Completed)
        return;
    // Without a file manager to show them, the report says where the outputs are.
    const bool opensOne = report.openInsteadOfReveal && report.OutPutImageList.size() == 1;
    // A single output to be opened needs no file manager, and with no outputs ShowOutputImages()
    // returns at once. The folders are therefore spelled out only when files would have to be
    // revealed and nothing can do it, as with three photos and no file manager.
    if (report.OutPutImageList.isEmpty() || opensOne || OutputReveal::fileManagerAvailable()) {
        Alerts::inform(m_window, RunReport::messageText(), report.informativeText());
        ShowOutputImages(report);
        return;
    }
    Alerts::inform(m_window, RunReport::messageText(),
                   report.informativeText() + QStringLiteral("\n\n") +
                       OutputReveal::whereText(OutputReveal::foldersOf(report.OutPutImageList)));
}

void RunController::ShowOutputImages(const RunReport &report)
{
    if (report.OutPutImageList.isEmpty())
        return;
    // openInsteadOfReveal counts only for a single output; two or more are revealed even when it
    // is set.
    if (report.openInsteadOfReveal && report.OutPutImageList.size() == 1) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(report.OutPutImageList.first()));
        return;
    }
    OutputReveal::reveal(m_window, report.OutPutImageList);
}
