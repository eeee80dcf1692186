/*
 * Runs a list of photos through a work function on a thread pool and records the results in list
 * order on this object's thread. ProcessImaging turns the list into slots and calls pump; a pass
 * records what is ready at the front, then dispatches more. Workers post their outcomes back as
 * queued calls, which pump again. Completion, a cancel or a "No" leads to endRun, and once nothing
 * is in flight launchEnd finishes the PDF and the transfers on another thread, before onEndDone
 * reports. The generation number lets queued calls of an earlier run fall away.
 */
#include "batch/batchrunner.h"

#include "batch/encodermemory.h"
#include "batch/failurereasons.h"
#include "batch/failurestreak.h"
#include "batch/resourcelimits.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <exception>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// With a combined PDF: photos drawn at once at most, and pages waiting for
// the writer beyond them.
constexpr int kPdfPagesDrawnAhead = 4;
constexpr int kPdfPagesQueued = 2;

// An exception leaving a pool thread would end the whole program, so it becomes the failure of
// this one photo. Without a message of its own the entry gets the general text in applyToEntry.
PhotoOutcome runGuarded(const PhotoWork &work, const PhotoRequest &request)
{
    try {
        return work(request);
    } catch (const std::exception &error) {
        PhotoOutcome failed;
        failed.errorMessage = QString::fromLocal8Bit(error.what());
        return failed;
    } catch (...) {
        return PhotoOutcome();
    }
}

} // namespace

BatchRunner::BatchRunner(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<RunReport>();
    // With a single thread the pages are written one at a time in the order they were queued,
    // which is list order.
    m_pdfPool.setMaxThreadCount(1);
    m_endPool.setMaxThreadCount(1);
    setMaxInFlight(0);
}

BatchRunner::~BatchRunner()
{
    // The flag is set before the gate opens, so a worker let through finds it and starts no photo.
    // Gate and budget come before the waits, since a worker held at either would keep waitForDone
    // from returning; the jobs use this object, so the pools have to drain before it goes.
    if (m_abandon)
        m_abandon->store(true);
    if (m_startGate)
        m_startGate->open();
    if (m_budget)
        m_budget->abort();
    m_photoPool.waitForDone();
    m_pdfPool.waitForDone();
    m_endPool.waitForDone();
}

// Zero or less means automatic: the cores divided by the threads a photo uses, rounded down, so 8
// cores and 2.5 threads give 3 photos. The request itself is kept as given, because
// learnThreadsPerPhoto comes back here with it after each photo.
void BatchRunner::setMaxInFlight(int photos)
{
    m_requestedInFlight = photos;
    const int cores = processResourceLimits().cores();
    m_maxInFlight =
        photos > 0 ? photos : std::max(1, int(cores / std::max(1.0, threadsPerPhoto())));
    // Photos in flight are bounded by dispatch; the pool also runs the
    // helpers of photos that split, up to the run's cores.
    m_photoPool.setMaxThreadCount(std::max(m_maxInFlight, runCores()));
}

// A requested number of photos also serves as the run's limit on cores.
int BatchRunner::runCores() const
{
    return m_requestedInFlight > 0 ? m_requestedInFlight : processResourceLimits().cores();
}

// Figures measured so far belong to the former expectation and are dropped with it.
void BatchRunner::setThreadsPerPhoto(double threads)
{
    m_expectedThreads = threads;
    m_reportedThreads = 0;
    m_reportedPhotos = 0;
    setMaxInFlight(m_requestedInFlight);
}

double BatchRunner::threadsPerPhoto() const
{
    // The expectation counts as two photos' worth, so one odd photo does not
    // swing the number in flight.
    constexpr double kPriorPhotos = 2;
    // With 1 thread expected, a first photo that reports 4 gives (1 * 2 + 4) / 3 = 2. The prior
    // also keeps the divisor above zero before any report.
    return (m_expectedThreads * kPriorPhotos + m_reportedThreads) /
           (kPriorPhotos + m_reportedPhotos);
}

void BatchRunner::learnThreadsPerPhoto(double threads)
{
    m_reportedThreads += threads;
    ++m_reportedPhotos;
    // The limit may drop below the number already in flight; dispatchMore then starts nothing
    // until enough of them are done.
    setMaxInFlight(m_requestedInFlight);
}

void BatchRunner::setState(State state)
{
    if (m_state == state)
        return;
    // The new state is in place before the signal, since a handler may call back into the runner.
    // Callers therefore look at m_state again after anything that emits.
    m_state = state;
    emit stateChanged(state);
}

// Returns false and changes nothing when a run is under way or the list or the work is missing.
// The list is borrowed until onEndDone lets go of it, so it has to live that long.
bool BatchRunner::ProcessImaging(ImageList *list, const OutputOptions &options)
{
    if (m_state != State::Idle || !list || !m_work)
        return false;
    m_list = list;
    m_run = RunState();
    m_run.outputoptions = options;
    m_run.WatermarkInProgress = true;
    m_report = RunReport();
    m_interruptedWhileFinishing = false;
    m_pagesQueued = 0;
    ++m_generation;
    // The budget and the flag are made anew for each run because endRun aborts the one and sets
    // the other when a run is cut short.
    m_cores = std::make_shared<CoreBudget>(runCores(), &m_photoPool);
    m_budget = std::make_shared<MemoryBudget>(m_budgetBytes > 0 ? m_budgetBytes
                                                                : MemoryBudget::defaultCapacity());
    m_abandon = std::make_shared<std::atomic<bool>>(false);
    m_startGate = std::make_shared<StartGate>();
    m_nextDispatch = 0;
    m_inFlight = 0;
    // -1 matches no index, so the failure question counts as not yet answered.
    m_promptAnsweredAt = -1;

    for (int row = 0; row < list->size(); ++row)
        (*list)[row].StsImage = ImageStatus::NotProcessed;
    emit entriesReset();

    // Folders are mapped once per run; a resume keeps the mapping, since the
    // list cannot change while the run is paused.
    const bool mapFolders = options.KeepDirectoryStructure && !options.combinesIntoOnePdf();
    if (mapFolders)
        m_run.OutPutImageList = list->registry().mapToOutput(options.OutputPath);

    m_slots.clear();
    m_slots.reserve(list->size());
    // Entry i holds the number of checked photos before row i, with one more entry for the end:
    // checked, unchecked, checked gives 0, 1, 1, 2. Subtracting two entries gives the checked
    // photos between two rows.
    m_checkedBefore.clear();
    m_checkedBefore.reserve(list->size() + 1);
    m_checkedBefore.append(0);
    // The exchange empties the member, so the predecessors apply to this run alone.
    const QVector<int> predecessors = std::exchange(m_predecessors, QVector<int>());
    for (const Image &entry : list->entries()) {
        Slot slot;
        const int row = int(m_slots.size());
        // A predecessor has to be an earlier row: photos start in list order, so dispatchMore can
        // count on it having been started before this one.
        if (row < predecessors.size() && predecessors[row] >= 0 && predecessors[row] < row)
            slot.predecessor = predecessors[row];
        // Path and check mark are copied here; a mark changed in the list later does not alter the
        // run.
        slot.path = entry.ImagePath;
        slot.checked = entry.ApplyWatermark;
        if (mapFolders)
            slot.mappedFolder =
                list->registry().outputFolder(ImageList::parentFolderOf(entry.ImagePath));
        m_slots.append(slot);
        m_checkedBefore.append(m_checkedBefore.last() + (slot.checked ? 1 : 0));
    }

    setState(State::Running);
    if (m_hooks.saveLastWatermark)
        m_hooks.saveLastWatermark();
    emit progress(0, m_slots.size());
    // With an empty list this pass goes straight to endRun as completed.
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
        // The question stays open; answerPrompt reads this flag and goes on to Pausing instead of
        // Running.
        m_run.PauseProcessing = true;
        return;
    }
    if (m_state != State::Running)
        return;
    m_run.PauseProcessing = true;
    setState(State::Pausing);
    // With nothing in flight no result would arrive to move the run on, so this pass takes it to
    // Paused.
    pump();
}

void BatchRunner::resume()
{
    if (m_state != State::Paused)
        return;
    // The result and the output list of the run so far are kept; the failure
    // count starts again, as the user chose to go on.
    m_run.PauseProcessing = false;
    m_run.SuccessiveFail = 0;
    m_promptAnsweredAt = -1;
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
        // Every photo is done; what is being finished stays and is counted,
        // but the run reports that it was interrupted.
        if (m_endOutcome == RunReport::Outcome::Completed)
            m_interruptedWhileFinishing = true;
        return;
    }
    if (m_state == State::Idle)
        return;
    // A cancel from Paused leaves this flag alone; the report says Cancelled either way.
    if (m_state != State::Paused)
        m_run.CanceledProcessing = true;
    m_run.PauseProcessing = false;
    m_run.PauseProcess = false;
    m_run.WatermarkInProgress = false;
    // endRun reads NextImageNumberForProcessing to find the finished photos not yet recorded, so
    // the number is reset only after it.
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
    // The failure count still stands at 3, so without this mark recordReady would ask again at the
    // same photo.
    m_promptAnsweredAt = m_run.NextImageNumberForProcessing;
    m_startGate->open();
    setState(m_run.PauseProcessing ? State::Pausing : State::Running);
    pump();
}

// Called after whatever may let the run move on: a photo or PDF page done, a pause, a resume, an
// answer. Workers reach it through queued calls on this object's thread, so m_pumping needs no
// lock.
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
    // Recording comes first because it makes room in the dispatch window. It can also raise the
    // question or let a handler cancel, hence the second look at the state.
    recordReady();
    if (m_state != State::Running && m_state != State::Pausing)
        return;
    if (m_run.NextImageNumberForProcessing >= m_slots.size()) {
        if (m_inFlight == 0)
            endRun(RunReport::Outcome::Completed);
        return;
    }
    // Tested after the end of the list, so a pause during the last photo lets the run complete
    // instead of leaving it Paused with nothing to do.
    if (m_state == State::Pausing) {
        if (m_inFlight == 0) {
            setState(State::Paused);
            emit paused();
        }
        return;
    }
    dispatchMore();
}

// Workers finish in any order, but this walks the list from the front and stops at the first
// checked photo that is not done, so entries, progress and PDF pages follow list order. The state
// is tested on each turn because the signals sent here can change it.
void BatchRunner::recordReady()
{
    while (m_run.NextImageNumberForProcessing < m_slots.size()) {
        if (m_state != State::Running && m_state != State::Pausing)
            return;
        const int index = int(m_run.NextImageNumberForProcessing);
        const Slot &slot = m_slots.at(index);
        // A pause holds the run before the first photo not yet started.
        if (m_state == State::Pausing && index >= m_nextDispatch &&
            slot.phase == Slot::Phase::Waiting)
            return;
        // The match is exact: if the user goes on and the next photo fails too, the count is 4 and
        // the question does not return until a success or a resume has set it back to 0.
        if (m_run.SuccessiveFail == 3 && m_promptAnsweredAt != index) {
            m_run.PauseProcess = true;
            // The gate closes before the signal, so workers that have not begun are already held
            // while the question is shown.
            m_startGate->close();
            setState(State::Prompting);
            emit promptRequested(FailurePrompt::messageText(), FailurePrompt::informativeText());
            return;
        }
        if (slot.checked) {
            if (slot.phase != Slot::Phase::Done)
                return;
            record(index);
            // A handler may have cancelled during record. The position was then reset, and the
            // lines below would overwrite it.
            if (m_state == State::Finishing)
                return;
        } else {
            ++m_report.unchecked;
        }
        m_run.lastRecorded = index;
        m_run.NextImageNumberForProcessing = index + 1;
        emit progress(m_run.NextImageNumberForProcessing, m_slots.size());
    }
}

void BatchRunner::applyToEntry(int index, const PhotoOutcome &outcome)
{
    // The path has to match the slot's, so that a result cannot land on another photo if the list
    // has changed.
    if (!m_list || index >= m_list->size() || m_list->at(index).ImagePath != m_slots[index].path)
        return;
    Image &entry = (*m_list)[index];
    if (outcome.success) {
        entry.StsImage = outcome.skipped ? ImageStatus::Skipped : ImageStatus::Written;
        // Notes on a written photo are gathered here, each on its own line; without any, the text
        // of an earlier run is cleared.
        entry.ErrorMessage = outcome.warning;
        if (!outcome.metadataError.isEmpty()) {
            const QString metadata =
                QCoreApplication::translate("BatchRunner", "Written without its metadata: ") +
                outcome.metadataError;
            entry.ErrorMessage = entry.ErrorMessage.isEmpty()
                                     ? metadata
                                     : entry.ErrorMessage + QLatin1Char('\n') + metadata;
        }
        if (!outcome.markUnreadable.isEmpty())
            entry.ErrorMessage =
                entry.ErrorMessage.isEmpty()
                    ? outcome.markUnreadable
                    : entry.ErrorMessage + QLatin1Char('\n') + outcome.markUnreadable;
    } else {
        entry.StsImage = ImageStatus::Failed;
        entry.ErrorMessage =
            outcome.errorMessage.isEmpty() ? unexpectedFailureText() : outcome.errorMessage;
    }
    emit photoFinished(index, outcome);
    emit entryFinished(index);
}

void BatchRunner::count(int index, const PhotoOutcome &outcome)
{
    Slot &slot = m_slots[index];
    // A handler that cancels from within applyToEntry makes endRun go over the same photo, so
    // count can be reached twice for it; the flag keeps the second call out of the report.
    if (slot.counted)
        return;
    slot.counted = true;
    if (!outcome.success) {
        ++m_report.failed;
        return;
    }
    if (outcome.skipped) {
        ++m_report.skipped;
        return;
    }
    ++m_report.written;
    // A photo that comes with a page was drawn for the combined PDF and has no file of its own
    // that a later one could replace.
    slot.wroteFile = outcome.pdfPage.isNull();
    if (outcome.metadataSkipped)
        m_report.metadataSkipped = true;
    if (!outcome.metadataError.isEmpty())
        ++m_report.metadataFailed;
    if (!outcome.markUnreadable.isEmpty())
        m_report.markUnreadablePhotos.append(QFileInfo(slot.path).fileName());
    if (outcome.qrTooSmall)
        m_report.qrTooSmallPhotos.append(QFileInfo(slot.path).fileName());
    if (!outcome.warning.isEmpty())
        m_report.firstFramePhotos.append(QFileInfo(slot.path).fileName());
    if (outcome.keptJpegData)
        ++m_report.keptJpegData;
    else if (!outcome.jpegDataNotKept.isEmpty())
        ++m_report.jpegDataNotKept[outcome.jpegDataNotKept];
    // Photos with one output name run one after the other, in list order.
    if (slot.wroteFile && slot.predecessor >= 0 && m_slots.at(slot.predecessor).wroteFile)
        ++m_report.replaced;
}

void BatchRunner::record(int index)
{
    Slot &slot = m_slots[index];
    const PhotoOutcome &outcome = slot.outcome;
    applyToEntry(index, outcome);
    count(index, outcome);
    if (outcome.success) {
        m_run.SuccessiveFail = 0;
        // With the folder structure kept, the list was filled by mapToOutput at the start; a
        // combined PDF adds its single path in onEndDone.
        if (!m_run.outputoptions.combinesIntoOnePdf() &&
            !m_run.outputoptions.KeepDirectoryStructure)
            m_run.OutPutImageList.append(outcome.outputPath);
        if (!outcome.pdfPage.isNull())
            queuePdfPage(outcome.pdfPage, slot.pageBytes);
    } else {
        m_run.ProcessResult = false;
        ++m_run.SuccessiveFail;
        // Bytes still held for a page are returned here, as no PDF job will do it. A success
        // without a page holds none.
        m_budget->release(slot.pageBytes);
    }
    // Dropping the outcome lets go of the page's pixels, which from now on live no longer than the
    // PDF job needs them.
    slot.outcome = PhotoOutcome();
    slot.pageBytes = 0;
}

// Lists what is known of the photos between the next to be recorded and the candidate, in list
// order. Those done but not yet recorded already count as written or failed, so dispatchMore can
// hold back before the question itself comes up.
bool BatchRunner::promptExpectedFor(int candidate) const
{
    std::vector<KnownOutcome> ahead;
    for (int k = int(m_run.NextImageNumberForProcessing); k < candidate; ++k) {
        const Slot &slot = m_slots.at(k);
        if (!slot.checked)
            ahead.push_back(KnownOutcome::Unchecked);
        else if (slot.phase != Slot::Phase::Done)
            ahead.push_back(KnownOutcome::Pending);
        else
            ahead.push_back(slot.outcome.success ? KnownOutcome::Written : KnownOutcome::Failed);
    }
    return promptExpectedBefore(m_run.SuccessiveFail, ahead,
                                m_promptAnsweredAt == m_run.NextImageNumberForProcessing);
}

void BatchRunner::dispatchMore()
{
    // Results wait for the photos before them to be recorded; the window keeps
    // the waiting ones (and their PDF pages) few.
    const int window = std::max(2 * m_maxInFlight, m_maxInFlight + 4);
    // recordReady walks past unchecked rows that dispatch has not reached, so the dispatch
    // position may have to catch up.
    m_nextDispatch = std::max<int>(m_nextDispatch, int(m_run.NextImageNumberForProcessing));
    // A combined PDF has one writer, slower than the photo workers together:
    // new photos start only while few pages are waiting for it, so the pages
    // held stay the same however long the batch.
    const bool combined = m_run.outputoptions.combinesIntoOnePdf();
    // With 8 photos in flight at most this is 4 + 2 = 6 pages, with 1 it is 3.
    const int pagesAhead = std::min(m_maxInFlight, kPdfPagesDrawnAhead) + kPdfPagesQueued;
    // Counts checked photos only, so a long stretch of unchecked rows does not use up the window.
    const auto photosAhead = [this] {
        return m_checkedBefore[m_nextDispatch] -
               m_checkedBefore[int(m_run.NextImageNumberForProcessing)];
    };
    while (m_inFlight < m_maxInFlight && m_nextDispatch < m_slots.size() &&
           photosAhead() < window) {
        // Adds up every place a page can be: queued for the writer, being drawn, or done and
        // waiting for an earlier photo.
        if (combined && m_pagesQueued + m_inFlight + doneUnrecorded() >= pagesAhead)
            return;
        const int index = m_nextDispatch;
        const Slot &slot = m_slots.at(index);
        if (slot.checked) {
            // Returning leaves m_nextDispatch where it is, so the next pass tries the same photo
            // again.
            if (promptExpectedFor(index))
                return;
            // Photos start in list order, so waiting here holds the later ones too.
            if (slot.predecessor >= 0 &&
                m_slots.at(slot.predecessor).phase == Slot::Phase::InFlight)
                return;
            dispatch(index);
        }
        ++m_nextDispatch;
    }
}

int BatchRunner::doneUnrecorded() const
{
    int done = 0;
    for (int index = int(m_run.NextImageNumberForProcessing); index < m_nextDispatch; ++index)
        done += m_slots.at(index).phase == Slot::Phase::Done ? 1 : 0;
    return done;
}

void BatchRunner::dispatch(int index)
{
    Slot &slot = m_slots[index];
    slot.phase = Slot::Phase::InFlight;
    ++m_inFlight;

    PhotoRequest request;
    request.sourcePath = slot.path;
    request.listIndex = index;
    request.listCount = m_slots.size();
    request.mappedFolder = slot.mappedFolder;
    request.replacesEarlierOutput = slot.predecessor >= 0;

    // The worker gets copies and shared pointers, since this thread may change the members while
    // it runs.
    const uint64_t generation = m_generation;
    std::shared_ptr<MemoryBudget> budget = m_budget;
    std::shared_ptr<CoreBudget> cores = m_cores;
    std::shared_ptr<std::atomic<bool>> abandon = m_abandon;
    std::shared_ptr<StartGate> gate = m_startGate;
    PhotoWork work = m_work;
    // What the photo will hold: what its work says, else its decoded size;
    // and what its encoder needs besides.
    const std::function<int64_t(const QString &)> bytesForPath =
        [reductionFor = m_loadReduction, estimateFor = m_memoryEstimate,
         options = m_run.outputoptions](const QString &path) {
            const int64_t encoder = encoderWorkingBytes(path, options);
            const int64_t streamed = estimateFor ? estimateFor(path) : 0;
            if (streamed > 0)
                return streamed + encoder;
            return MemoryBudget::estimatePhotoBytes(path, reductionFor ? reductionFor(path) : 1) +
                   encoder;
        };
    m_photoPool.start(
        [this, request, generation, budget, cores, abandon, gate, work, bytesForPath] {
            PhotoOutcome outcome;
            bool skipped = true;
            int64_t held = 0;
            if (!abandon->load()) {
                const int64_t bytes = bytesForPath(request.sourcePath);
                if (budget->acquire(request.listIndex, bytes)) {
                    // A photo that has not begun when the failure question comes
                    // up waits for the answer; "No" abandons it.
                    gate->pass();
                    // Tested again because the run may have ended while this thread waited for
                    // memory or at the gate.
                    if (!abandon->load()) {
                        QElapsedTimer clock;
                        clock.start();
                        const CoreBudget::Worker worker(*cores);
                        outcome = runGuarded(work, request);
                        outcome.seconds = double(clock.nsecsElapsed()) / 1e9;
                        skipped = false;
                    }
                    // A PDF page keeps its share of the budget until it is written.
                    if (!outcome.pdfPage.isNull())
                        held = std::min<int64_t>(bytes, outcome.pdfPage.sizeInBytes());
                    budget->release(bytes - held);
                }
            }
            const int index = int(request.listIndex);
            // Posted for skipped photos as well, since m_inFlight has to come down for each one
            // dispatched or the run would not end.
            QMetaObject::invokeMethod(
                this,
                [this, generation, index, skipped, outcome, held] {
                    onPhotoDone(generation, index, skipped, outcome, held);
                },
                Qt::QueuedConnection);
        });
}

void BatchRunner::onPhotoDone(uint64_t generation, int index, bool skipped,
                              const PhotoOutcome &outcome, int64_t pageBytes)
{
    if (generation != m_generation)
        return;
    --m_inFlight;
    // A skipped photo did no work, and its empty figure would distort the average.
    if (!skipped)
        learnThreadsPerPhoto(outcome.threads);
    Slot &slot = m_slots[index];
    slot.phase = skipped ? Slot::Phase::Skipped : Slot::Phase::Done;
    if (m_state == State::Finishing) {
        // After a cancel or "No" to the prompt, the photos that were still
        // being worked on show how they went: a file they wrote is there.
        if (!skipped)
            recordAfterEnd(index, outcome);
        // The last photo to come back starts the end. If none was in flight, endRun has already
        // done so.
        if (m_inFlight == 0)
            launchEnd();
        return;
    }
    // The outcome waits in its slot until every photo before it is recorded; the pass below may
    // take it at once.
    slot.outcome = outcome;
    slot.pageBytes = pageBytes;
    pump();
}

// Unlike record, this leaves the count of successive failures alone and queues no page, as the run
// has no next step to decide.
void BatchRunner::recordAfterEnd(int index, const PhotoOutcome &outcome)
{
    // The combined PDF of a run that did not complete is discarded: its
    // pages were never written anywhere.
    if (outcome.success && !outcome.pdfPage.isNull())
        return;
    applyToEntry(index, outcome);
    count(index, outcome);
    if (outcome.success) {
        qWarning().noquote() << "Written before the run was stopped:" << outcome.outputPath;
        if (!m_run.outputoptions.KeepDirectoryStructure)
            m_run.OutPutImageList.append(outcome.outputPath);
    } else {
        m_run.ProcessResult = false;
    }
}

void BatchRunner::queuePdfPage(const QImage &page, int64_t heldBytes)
{
    std::shared_ptr<MemoryBudget> budget = m_budget;
    auto addPage = m_hooks.addPdfPage;
    const uint64_t generation = m_generation;
    ++m_pagesQueued;
    m_pdfPool.start([this, page, heldBytes, budget, addPage, generation] {
        QString error;
        const bool added = addPage ? addPage(page, &error) : false;
        // Released whether or not the page was added, because dispatch would otherwise wait for
        // memory nobody holds.
        budget->release(heldBytes);
        // An empty text means success to the queued call below, so a failure without a reason is
        // given one.
        if (!added && error.isEmpty())
            error = QCoreApplication::translate("BatchRunner",
                                                "The page could not be added to the PDF document.");
        QMetaObject::invokeMethod(
            this,
            [this, generation, error] {
                if (generation != m_generation)
                    return;
                --m_pagesQueued;
                // The first error is kept; later pages are still offered to the writer and do not
                // replace it.
                if (!error.isEmpty() && m_report.pdfError.isEmpty())
                    m_report.pdfError = error;
                // One page fewer is waiting, which may let dispatchMore start another photo.
                pump();
            },
            Qt::QueuedConnection);
    });
}

void BatchRunner::endRun(RunReport::Outcome outcome)
{
    m_endOutcome = outcome;
    // Set first, so a pump asked for from here on does nothing and photos still coming back take
    // the Finishing path in onPhotoDone.
    setState(State::Finishing);
    if (outcome != RunReport::Outcome::Completed) {
        m_abandon->store(true);
        m_budget->abort();
    }
    // Opened after the flag is set: a worker released here tests the flag next and leaves without
    // starting its photo.
    m_startGate->open();
    // Photos ahead of the one waiting to be recorded (the prompt's, or the
    // next in order) may already be done: their entries tell what became of
    // them.
    const int firstUnrecorded = int(m_run.NextImageNumberForProcessing);
    // After a completed run the first unrecorded index equals the list size, so the loop does
    // nothing.
    for (int index = firstUnrecorded; index < m_slots.size(); ++index) {
        Slot &slot = m_slots[index];
        if (slot.checked && slot.phase == Slot::Phase::Done) {
            recordAfterEnd(index, slot.outcome);
            slot.outcome = PhotoOutcome();
        }
    }
    if (m_inFlight == 0)
        launchEnd();
}

// Must run with no photo in flight, so that no further page can be queued. The waiting is done on
// a pool of its own: it would freeze this object's thread, and the PDF pool cannot wait for
// itself.
void BatchRunner::launchEnd()
{
    const bool completed = m_endOutcome == RunReport::Outcome::Completed;
    const bool combined = m_run.outputoptions.combinesIntoOnePdf();
    const uint64_t generation = m_generation;
    RunHooks hooks = m_hooks;
    const bool returnMemory = m_returnMemory;
    m_endPool.start([this, completed, combined, generation, hooks, returnMemory] {
        // Every queued page has to be through before the document is finished or discarded.
        m_pdfPool.waitForDone();
        QString path;
        QString error;
        if (combined && completed && hooks.finishPdf)
            path = hooks.finishPdf(&error);
        else if (combined && hooks.discardPdf)
            hooks.discardPdf();
        if (hooks.waitForTransfers)
            hooks.waitForTransfers();
#ifdef __GLIBC__
        // Every photo of the run is done; what was kept for the next one can go.
        if (returnMemory)
            malloc_trim(0);
#endif
        // The pages posted their calls before this one, since their pool is drained by now. They
        // run first, so m_report.pdfError is settled when onEndDone reads it.
        QMetaObject::invokeMethod(
            this,
            [this, generation, path, error] {
                if (generation == m_generation)
                    onEndDone(path, error);
            },
            Qt::QueuedConnection);
    });
}

void BatchRunner::onEndDone(const QString &pdfPath, const QString &pdfError)
{
    RunReport report = m_report;
    // A cancel that came while a completed run was being finished changes the outcome but keeps
    // the counts.
    report.outcome = m_interruptedWhileFinishing ? RunReport::Outcome::Cancelled : m_endOutcome;
    m_interruptedWhileFinishing = false;
    // Pages of a combined PDF that was not written are no files.
    if (m_run.outputoptions.combinesIntoOnePdf() && pdfPath.isEmpty())
        report.written = 0;
    report.ProcessResult = m_run.ProcessResult;
    if (!pdfPath.isEmpty()) {
        report.pdfPath = pdfPath;
        m_run.OutPutImageList.append(pdfPath);
    }
    // An error from a page came first and takes precedence over one from finishing the document.
    if (report.pdfError.isEmpty())
        report.pdfError = pdfError;
    if (!report.pdfError.isEmpty())
        qWarning().noquote() << "exception =" << report.pdfError;
    report.OutPutImageList = m_run.OutPutImageList;
    report.openInsteadOfReveal =
        m_run.outputoptions.combinesIntoOnePdf() && report.OutPutImageList.size() == 1;
    m_run.WatermarkInProgress = false;
    m_slots.clear();
    m_list = nullptr;
    // Slots, list and state are cleared before finished is sent, so a handler can start the next
    // run from it; the report is a local copy.
    setState(State::Idle);
    emit finished(report);
}
