#include "batch/photoscheduler.h"

#include "batch/encodermemory.h"
#include "batch/resourcelimits.h"
#include "batch/runslots.h"

#include <QElapsedTimer>

#include <algorithm>
#include <exception>

namespace {

// With a combined PDF: photos drawn at once at most, and pages waiting for
// the writer beyond them.
constexpr int kPdfPagesDrawnAhead = 4;
constexpr int kPdfPagesQueued = 2;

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

PhotoScheduler::PhotoScheduler(QObject *context, PhotoDone done)
    : m_results(new HandOffReceiver(context)), m_done(std::move(done))
{
    setMaxInFlight(0);
}

PhotoScheduler::~PhotoScheduler()
{
    shutdown();
    delete m_results;
}

void PhotoScheduler::shutdown()
{
    if (m_abandon)
        m_abandon->store(true);
    if (m_startGate)
        m_startGate->open();
    if (m_budget)
        m_budget->abort();
    waitForHandedOff(m_photoPool);
}

void PhotoScheduler::setMaxInFlight(int photos)
{
    m_requestedInFlight = photos;
    const int cores = processResourceLimits().cores();
    m_maxInFlight =
        photos > 0 ? photos : std::max(1, int(cores / std::max(1.0, threadsPerPhoto())));
    // Photos in flight are bounded by dispatch; the pool also runs the
    // helpers of photos that split, up to the run's cores.
    m_photoPool.setMaxThreadCount(std::max(m_maxInFlight, runCores()));
}

int PhotoScheduler::runCores() const
{
    return m_requestedInFlight > 0 ? m_requestedInFlight : processResourceLimits().cores();
}

void PhotoScheduler::setThreadsPerPhoto(double threads)
{
    m_expectedThreads = threads;
    m_reportedThreads = 0;
    m_reportedPhotos = 0;
    setMaxInFlight(m_requestedInFlight);
}

double PhotoScheduler::threadsPerPhoto() const
{
    // The expectation counts as two photos' worth, so one odd photo does not
    // swing the number in flight.
    constexpr double kPriorPhotos = 2;
    return (m_expectedThreads * kPriorPhotos + m_reportedThreads) /
           (kPriorPhotos + m_reportedPhotos);
}

void PhotoScheduler::learnThreadsPerPhoto(double threads)
{
    m_reportedThreads += threads;
    ++m_reportedPhotos;
    setMaxInFlight(m_requestedInFlight);
}

void PhotoScheduler::startRun()
{
    ++m_run;
    m_cores = std::make_shared<CoreBudget>(runCores(), &m_photoPool);
    m_budget = std::make_shared<MemoryBudget>(m_budgetBytes > 0 ? m_budgetBytes
                                                                : MemoryBudget::defaultCapacity());
    m_abandon = std::make_shared<std::atomic<bool>>(false);
    m_startGate = std::make_shared<StartGate>();
    m_nextDispatch = 0;
    m_inFlight = 0;
}

void PhotoScheduler::abandonRun()
{
    m_abandon->store(true);
    m_budget->abort();
}

void PhotoScheduler::photoReturned(bool skipped, double threads)
{
    --m_inFlight;
    if (!skipped)
        learnThreadsPerPhoto(threads);
}

void PhotoScheduler::dispatchMore(RunSlots &rows, const BatchRunState &run, int pagesQueued,
                                  const std::function<bool(int row)> &promptExpectedFor)
{
    const int next = int(run.NextImageNumberForProcessing);
    // Results wait for the photos before them to be recorded; the window keeps
    // the waiting ones (and their PDF pages) few.
    const int window = std::max(2 * m_maxInFlight, m_maxInFlight + 4);
    m_nextDispatch = std::max(m_nextDispatch, next);
    // A combined PDF has one writer, slower than the photo workers together:
    // new photos start only while few pages are waiting for it, so the pages
    // held stay the same however long the batch.
    const bool combined = run.outputoptions.combinesIntoOnePdf();
    const int pagesAhead = std::min(m_maxInFlight, kPdfPagesDrawnAhead) + kPdfPagesQueued;
    while (m_inFlight < m_maxInFlight && m_nextDispatch < rows.size() &&
           rows.checkedBetween(next, m_nextDispatch) < window) {
        if (combined &&
            pagesQueued + m_inFlight + rows.doneBetween(next, m_nextDispatch) >= pagesAhead)
            return;
        const int index = m_nextDispatch;
        const RunSlot &slot = rows.at(index);
        if (slot.checked) {
            if (promptExpectedFor(index))
                return;
            // Photos start in list order, so waiting here holds the later ones too.
            if (slot.predecessor >= 0 &&
                rows.at(slot.predecessor).phase == RunSlot::Phase::InFlight)
                return;
            dispatch(rows, index, run);
        }
        ++m_nextDispatch;
    }
}

void PhotoScheduler::dispatch(RunSlots &rows, int index, const BatchRunState &run)
{
    RunSlot &slot = rows[index];
    slot.phase = RunSlot::Phase::InFlight;
    ++m_inFlight;

    PhotoRequest request;
    request.sourcePath = slot.path;
    request.listIndex = index;
    request.listCount = rows.size();
    request.mappedFolder = slot.mappedFolder;
    request.replacesEarlierOutput = slot.predecessor >= 0;

    const uint64_t generation = m_run;
    std::shared_ptr<MemoryBudget> budget = m_budget;
    std::shared_ptr<CoreBudget> cores = m_cores;
    std::shared_ptr<std::atomic<bool>> abandon = m_abandon;
    std::shared_ptr<StartGate> gate = m_startGate;
    PhotoWork work = m_work;
    // What the photo will hold: what its work says, else its decoded size;
    // and what its encoder needs besides.
    const std::function<int64_t(const QString &)> bytesForPath =
        [reductionFor = m_loadReduction, estimateFor = m_memoryEstimate,
         options = run.outputoptions](const QString &path) {
            const int64_t encoder = encoderWorkingBytes(path, options);
            const int64_t streamed = estimateFor ? estimateFor(path) : 0;
            if (streamed > 0)
                return streamed + encoder;
            return MemoryBudget::estimatePhotoBytes(path, reductionFor ? reductionFor(path) : 1) +
                   encoder;
        };
    startHandedOff(m_photoPool,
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
                       // m_run and m_done are read back on the driver's thread.
                       m_results->post([this, generation, index, skipped, outcome, held] {
                           if (generation == m_run)
                               m_done(index, skipped, outcome, held);
                       });
                   });
}
