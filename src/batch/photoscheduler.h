#pragma once
// Starts the photos of a batch run on a pool of worker threads, as many at
// once as the cores and the memory budget allow and no further ahead of the
// photos recorded than a small window: in list order, a photo that replaces
// an earlier one's output only once that one is done, and none past a failure
// prompt that is expected but not yet answered. Learns from the photos done
// how many threads one keeps busy, and sizes the photos in flight by it.
//
// Threads: every method is called on the run driver's thread. A worker
// touches only what it was handed (the request, the work, and the run's
// budgets, abandon flag and start gate, which are thread-safe) and hands its
// result back through the driver's event loop.

#include "batch/memorybudget.h"
#include "batch/photowork.h"
#include "batch/runstate.h"
#include "batch/startgate.h"
#include "rendering/corebudget.h"
#include "rendering/threadhandoff.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>

class RunSlots;

class PhotoScheduler {
public:
    // What became of a photo started in the current run: `skipped` when the
    // run was abandoned before its work began; `pageBytes` is the budget its
    // PDF page still holds.
    using PhotoDone = std::function<void(int index, bool skipped, const PhotoOutcome &outcome,
                                         int64_t pageBytes)>;

    // `done` is called on `context`'s thread, which is the driver's.
    PhotoScheduler(QObject *context, PhotoDone done);
    ~PhotoScheduler();
    PhotoScheduler(const PhotoScheduler &) = delete;
    PhotoScheduler &operator=(const PhotoScheduler &) = delete;

    void setPhotoWork(PhotoWork work) { m_work = std::move(work); }
    bool hasWork() const { return bool(m_work); }
    void setLoadReduction(PhotoLoadReduction reduction) { m_loadReduction = std::move(reduction); }
    void setMemoryEstimate(PhotoMemoryEstimate estimate) { m_memoryEstimate = std::move(estimate); }
    // See BatchRunner for these three.
    void setMaxInFlight(int photos);
    void setThreadsPerPhoto(double threads);
    double threadsPerPhoto() const;
    int maxInFlight() const { return m_maxInFlight; }
    void setMemoryBudget(int64_t bytes) { m_budgetBytes = bytes; }

    // A new run: fresh budgets, gate and abandon flag, nothing in flight.
    // Results of the photos of earlier runs are dropped.
    void startRun();
    // Starts what may start now. `pagesQueued` counts the PDF pages handed to
    // the writer and not yet added; `promptExpectedFor(row)` tells whether
    // the failure prompt is expected before that row.
    void dispatchMore(RunSlots &rows, const BatchRunState &run, int pagesQueued,
                      const std::function<bool(int row)> &promptExpectedFor);
    // A result came back through `done`: one photo fewer in flight.
    void photoReturned(bool skipped, double threads);

    int inFlight() const { return m_inFlight; }
    // The first row not yet considered for starting.
    int nextDispatch() const { return m_nextDispatch; }

    // Photos handed to workers but not begun wait (the failure prompt) or go on.
    void holdStarts() { m_startGate->close(); }
    void releaseStarts() { m_startGate->open(); }
    // The run stops: photos not begun are skipped, waits for memory end.
    void abandonRun();
    // Returns budget a recorded photo's PDF page held.
    void release(int64_t bytes) { m_budget->release(bytes); }
    const std::shared_ptr<MemoryBudget> &budget() const { return m_budget; }
    // The most memory the photos of the last run held at once, as estimated.
    int64_t peakBudgetUse() const { return m_budget ? m_budget->peak() : 0; }

    // Abandons whatever runs and waits for the workers.
    void shutdown();

private:
    void dispatch(RunSlots &rows, int index, const BatchRunState &run);
    void learnThreadsPerPhoto(double threads);
    int runCores() const;

    // A child of the context, so results are dropped with it.
    QPointer<HandOffReceiver> m_results;
    PhotoDone m_done;
    PhotoWork m_work;
    PhotoLoadReduction m_loadReduction;
    PhotoMemoryEstimate m_memoryEstimate;
    int m_maxInFlight = 1;
    int m_requestedInFlight = 0;
    double m_expectedThreads = 1; // as set, before any photo of the run reported
    double m_reportedThreads = 0; // summed over the photos of the run done so far
    int m_reportedPhotos = 0;
    int64_t m_budgetBytes = 0;

    uint64_t m_run = 0; // tells the results of the current run from older ones
    int m_nextDispatch = 0;
    int m_inFlight = 0;
    std::shared_ptr<MemoryBudget> m_budget;
    // The run's cores: as many photos as were asked for, or every core.
    std::shared_ptr<CoreBudget> m_cores;
    std::shared_ptr<std::atomic<bool>> m_abandon;
    std::shared_ptr<StartGate> m_startGate;
    QThreadPool m_photoPool;
};
