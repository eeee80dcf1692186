#include "batch/batchrunner.h"

#include "batch/failurestreak.h"

#include <utility>

BatchRunner::BatchRunner(QObject *parent)
    : QObject(parent), m_recorder(m_run, m_slots,
                                  [this](int row, const PhotoOutcome &outcome) {
                                      emit photoFinished(row, outcome);
                                      emit entryFinished(row);
                                  }),
      m_completion(
          this, [this] { pump(); },
          [this](const QString &pdfPath, const QString &pdfError) {
              onEndDone(pdfPath, pdfError);
          }),
      m_scheduler(this,
                  [this](int index, bool skipped, const PhotoOutcome &outcome, int64_t pageBytes) {
                      onPhotoDone(index, skipped, outcome, pageBytes);
                  })
{
    qRegisterMetaType<RunReport>();
}

BatchRunner::~BatchRunner()
{
    // Photos first: a worker waiting for memory or the start gate lets go,
    // and the end waits for the PDF pages already queued.
    m_scheduler.shutdown();
    m_completion.waitForDone();
}

void BatchRunner::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

bool BatchRunner::ProcessImaging(ImageList *list, const OutputOptions &options)
{
    if (m_state != State::Idle || !list || !m_scheduler.hasWork())
        return false;
    m_run = RunState();
    m_run.outputoptions = options;
    m_run.WatermarkInProgress = true;
    m_recorder.startRun(list);
    m_completion.startRun();
    m_scheduler.startRun();

    for (int row = 0; row < list->size(); ++row)
        (*list)[row].StsImage = ImageStatus::NotProcessed;
    emit entriesReset();

    // Folders are mapped once per run; a resume keeps the mapping, since the
    // list cannot change while the run is paused.
    const bool mapFolders = options.KeepDirectoryStructure && !options.combinesIntoOnePdf();
    if (mapFolders)
        m_run.OutPutImageList = list->registry().mapToOutput(options.OutputPath);
    m_slots.reset(*list, std::exchange(m_predecessors, QVector<int>()), mapFolders);

    setState(State::Running);
    if (m_hooks.saveLastWatermark)
        m_hooks.saveLastWatermark();
    emit progress(0, m_slots.size());
    pump();
    return true;
}

void BatchRunner::PauseOrResumeProcessingAction()
{
    if (m_state == State::Paused)
        resume();
    else
        pause();
}

void BatchRunner::pause()
{
    if (m_state == State::Prompting) {
        m_run.PauseProcessing = true;
        return;
    }
    if (m_state != State::Running)
        return;
    m_run.PauseProcessing = true;
    setState(State::Pausing);
    pump();
}

void BatchRunner::resume()
{
    if (m_state != State::Paused)
        return;
    // The result and the output list of the run so far are kept; the failure
    // count starts again, as the user chose to go on.
    m_run.PauseProcessing = false;
    m_recorder.restartStreak();
    setState(State::Running);
    if (m_hooks.saveLastWatermark)
        m_hooks.saveLastWatermark();
    pump();
}

void BatchRunner::CancelProcessingAction()
{
    // Photos in flight finish, but none of them waits for ExifTool any more.
    if (m_state != State::Idle && m_hooks.cancelTransfers)
        m_hooks.cancelTransfers();
    if (m_state == State::Finishing) {
        // Every photo is done; the run reports that it was interrupted.
        m_completion.interrupt();
        return;
    }
    if (m_state == State::Idle)
        return;
    if (m_state != State::Paused)
        m_run.CanceledProcessing = true;
    m_run.PauseProcessing = false;
    m_run.PauseProcess = false;
    m_run.WatermarkInProgress = false;
    endRun(RunReport::Outcome::Cancelled);
    m_run.NextImageNumberForProcessing = 0;
}

void BatchRunner::answerPrompt(bool goOn)
{
    if (m_state != State::Prompting)
        return;
    m_run.PauseProcess = false;
    if (!goOn) {
        m_run.StopWatermark = true;
        m_run.WatermarkInProgress = false;
        endRun(RunReport::Outcome::Stopped);
        m_run.NextImageNumberForProcessing = 0;
        return;
    }
    m_recorder.promptAnswered();
    m_scheduler.releaseStarts();
    setState(m_run.PauseProcessing ? State::Pausing : State::Running);
    pump();
}

void BatchRunner::pump()
{
    // Signal handlers may pause or cancel from inside a pass; they ask for
    // another pass instead of starting one within this one.
    if (m_pumping) {
        m_pumpAgain = true;
        return;
    }
    m_pumping = true;
    do {
        m_pumpAgain = false;
        pumpOnce();
    } while (m_pumpAgain);
    m_pumping = false;
}

void BatchRunner::pumpOnce()
{
    if (m_state != State::Running && m_state != State::Pausing)
        return;
    recordReady();
    if (m_state != State::Running && m_state != State::Pausing)
        return;
    if (m_run.NextImageNumberForProcessing >= m_slots.size()) {
        if (m_scheduler.inFlight() == 0)
            endRun(RunReport::Outcome::Completed);
        return;
    }
    if (m_state == State::Pausing) {
        if (m_scheduler.inFlight() == 0) {
            setState(State::Paused);
            emit paused();
        }
        return;
    }
    m_scheduler.dispatchMore(m_slots, m_run, m_completion.pagesQueued(),
                             [this](int row) { return m_recorder.promptExpectedFor(row); });
}

void BatchRunner::recordReady()
{
    while (m_run.NextImageNumberForProcessing < m_slots.size()) {
        if (m_state != State::Running && m_state != State::Pausing)
            return;
        const int index = int(m_run.NextImageNumberForProcessing);
        const RunSlot &slot = m_slots.at(index);
        // A pause holds the run before the first photo not yet started.
        if (m_state == State::Pausing && index >= m_scheduler.nextDispatch() &&
            slot.phase == RunSlot::Phase::Waiting)
            return;
        if (m_recorder.promptDueAt(index)) {
            m_run.PauseProcess = true;
            m_scheduler.holdStarts();
            setState(State::Prompting);
            emit promptRequested(FailurePrompt::messageText(), FailurePrompt::informativeText());
            return;
        }
        if (slot.checked) {
            if (slot.phase != RunSlot::Phase::Done)
                return;
            record(index);
            if (m_state == State::Finishing)
                return;
        } else {
            m_recorder.recordUnchecked();
        }
        m_run.lastRecorded = index;
        m_run.NextImageNumberForProcessing = index + 1;
        emit progress(m_run.NextImageNumberForProcessing, m_slots.size());
    }
}

void BatchRunner::record(int index)
{
    RunSlot &slot = m_slots[index];
    // A handler of the entry's signals may cancel, which records this slot
    // and empties its outcome: what follows reads the slot as it is then.
    m_recorder.record(index, slot.outcome);
    if (!slot.outcome.success)
        m_scheduler.release(slot.pageBytes);
    else if (!slot.outcome.pdfPage.isNull())
        m_completion.queuePage(slot.outcome.pdfPage, slot.pageBytes, m_scheduler.budget(), m_hooks);
    slot.outcome = PhotoOutcome();
    slot.pageBytes = 0;
}

void BatchRunner::onPhotoDone(int index, bool skipped, const PhotoOutcome &outcome,
                              int64_t pageBytes)
{
    m_scheduler.photoReturned(skipped, outcome.threads);
    RunSlot &slot = m_slots[index];
    slot.phase = skipped ? RunSlot::Phase::Skipped : RunSlot::Phase::Done;
    if (m_state == State::Finishing) {
        // After a cancel or "No" to the prompt, the photos that were still
        // being worked on show how they went: a file they wrote is there.
        if (!skipped)
            m_recorder.recordAfterEnd(index, outcome);
        if (m_scheduler.inFlight() == 0)
            launchEnd();
        return;
    }
    slot.outcome = outcome;
    slot.pageBytes = pageBytes;
    pump();
}

void BatchRunner::endRun(RunReport::Outcome outcome)
{
    m_completion.setOutcome(outcome);
    setState(State::Finishing);
    if (outcome != RunReport::Outcome::Completed)
        m_scheduler.abandonRun();
    m_scheduler.releaseStarts();
    // Photos ahead of the one waiting to be recorded (the prompt's, or the
    // next in order) may already be done: their entries tell what became of
    // them.
    const int firstUnrecorded = int(m_run.NextImageNumberForProcessing);
    for (int index = firstUnrecorded; index < m_slots.size(); ++index) {
        RunSlot &slot = m_slots[index];
        if (slot.checked && slot.phase == RunSlot::Phase::Done) {
            m_recorder.recordAfterEnd(index, slot.outcome);
            slot.outcome = PhotoOutcome();
        }
    }
    if (m_scheduler.inFlight() == 0)
        launchEnd();
}

void BatchRunner::launchEnd()
{
    m_completion.launch(m_run.outputoptions.combinesIntoOnePdf(), m_hooks);
}

void BatchRunner::onEndDone(const QString &pdfPath, const QString &pdfError)
{
    const RunReport report =
        m_completion.closingReport(m_recorder.report(), m_run, pdfPath, pdfError);
    m_run.WatermarkInProgress = false;
    m_slots.clear();
    m_recorder.endRun();
    setState(State::Idle);
    emit finished(report);
}
