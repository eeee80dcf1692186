#pragma once
// Runs a batch: every checked photo of an image list, in list order, through
// the per-photo work, with progress, pause, resume, cancel and the prompt
// after three failures in a row. Photos are worked on in parallel on a pool
// of threads, as many at once as the cores and a memory budget allow, while
// everything the user can see (entry status, progress, the prompt, the run's
// result, the pages of a combined PDF) follows list order. The desktop
// window and the command line both drive this object from their main thread.

#include "batch/imagelist.h"
#include "batch/memorybudget.h"
#include "batch/photowork.h"
#include "batch/runreport.h"
#include "batch/startgate.h"
#include "document/outputoptions.h"
#include "rendering/corebudget.h"

#include <QObject>
#include <QThreadPool>
#include <QVector>
#include <atomic>
#include <memory>

class BatchRunner : public QObject {
    Q_OBJECT
public:
    enum class State {
        Idle,
        Running,
        Prompting, // waiting for the answer to the failure prompt
        Pausing,   // pause asked for; the photos in flight are finishing
        Paused,
        Finishing, // the run is over; the combined PDF and metadata are being completed
    };
    Q_ENUM(State)

    // The run state as the image list controller keeps it.
    struct RunState {
        OutputOptions outputoptions;
        int64_t NextImageNumberForProcessing = 0; // the next photo to record
        int64_t lastRecorded = 0;                 // the photo recorded last (`n`)
        bool ProcessResult = true;
        int SuccessiveFail = 0;
        bool PauseProcess = false; // the failure prompt waits for its answer
        bool StopWatermark = false;
        bool PauseProcessing = false; // the user paused the run
        bool CanceledProcessing = false;
        bool WatermarkInProgress = false;
        QStringList OutPutImageList;
    };

    explicit BatchRunner(QObject *parent = nullptr);
    ~BatchRunner() override;

    void setPhotoWork(PhotoWork work) { m_work = std::move(work); }
    // Unset: every photo is budgeted at its full size.
    void setLoadReduction(PhotoLoadReduction reduction) { m_loadReduction = std::move(reduction); }
    void setMemoryEstimate(PhotoMemoryEstimate estimate) { m_memoryEstimate = std::move(estimate); }
    void setHooks(RunHooks hooks) { m_hooks = std::move(hooks); }
    // Photos worked on at once; 0 for as many as keep the cores busy: one
    // per core, or fewer when a photo's work keeps several threads busy.
    void setMaxInFlight(int photos);
    // Threads the work of one photo is expected to keep busy (1 unless it
    // splits), which the default number of photos in flight is divided by.
    // During a run the expectation follows what the photos done so far
    // report (PhotoOutcome::threads), so photos that turn out not to split
    // soon run one per core again.
    void setThreadsPerPhoto(double threads);
    double threadsPerPhoto() const;
    int maxInFlight() const { return m_maxInFlight; }
    // Memory the photos in flight may hold; 0 for half of what is available.
    void setMemoryBudget(int64_t bytes) { m_budgetBytes = bytes; }
    // Whether the memory freed photos leave with the process goes back to
    // the system when a run ends (on by default). A program that exits after
    // its batch turns it off.
    void setReturnMemoryAfterRun(bool returnMemory) { m_returnMemory = returnMemory; }

    // For the next run: the row of the earlier photo that writes the same
    // output file as each row, or -1. Such a photo starts only once the
    // earlier one is done, so the later photo's file and metadata win, as
    // they would one photo at a time.
    void setOutputPredecessors(QVector<int> predecessors)
    {
        m_predecessors = std::move(predecessors);
    }

    // Starts a run over `list` (which must stay unchanged until the run is
    // over) with options that passed CheckOutputOptions. Returns false when a
    // run is already active or there is no work to call.
    bool ProcessImaging(ImageList *list, const OutputOptions &options);
    void PauseOrResumeProcessingAction();
    void pause();
    void resume();
    void CancelProcessingAction();
    // The answer to the failure prompt: true for "OK", false for "No".
    void answerPrompt(bool goOn);

    State state() const { return m_state; }
    const RunState &runState() const { return m_run; }
    // The most memory the photos of the last run held at once, as estimated.
    int64_t peakBudgetUse() const { return m_budget ? m_budget->peak() : 0; }

signals:
    void stateChanged(BatchRunner::State state);
    void progress(qint64 value, qint64 maximum);
    void entriesReset();
    void entryFinished(int row);
    // Emitted just before entryFinished, with what the photo's work returned.
    void photoFinished(int row, const PhotoOutcome &outcome);
    void promptRequested(const QString &message, const QString &informativeText);
    void paused();
    void finished(const RunReport &report);

private:
    void learnThreadsPerPhoto(double threads);
    struct Slot {
        enum class Phase { Waiting, InFlight, Done, Skipped };
        QString path;
        QString mappedFolder;
        int predecessor = -1;
        bool checked = true;
        Phase phase = Phase::Waiting;
        PhotoOutcome outcome;
        int64_t pageBytes = 0; // budget held by the outcome's PDF page
        bool counted = false;  // in the report's counts
        bool wroteFile = false;
    };

    void setState(State state);
    void pump();
    void pumpOnce();
    void recordReady();
    void record(int index);
    void dispatchMore();
    void dispatch(int index);
    bool promptExpectedFor(int candidate) const;
    void onPhotoDone(uint64_t generation, int index, bool skipped, const PhotoOutcome &outcome,
                     int64_t pageBytes);
    // A photo done after the run was stopped or cancelled, or done but not
    // yet recorded when it was: its entry and the report say how it went.
    void recordAfterEnd(int index, const PhotoOutcome &outcome);
    void queuePdfPage(const QImage &page, int64_t heldBytes);
    int doneUnrecorded() const;
    void endRun(RunReport::Outcome outcome);
    void launchEnd();
    void onEndDone(const QString &pdfPath, const QString &pdfError);
    void applyToEntry(int index, const PhotoOutcome &outcome);
    void count(int index, const PhotoOutcome &outcome);
    int runCores() const;

    PhotoWork m_work;
    PhotoLoadReduction m_loadReduction;
    PhotoMemoryEstimate m_memoryEstimate;
    RunHooks m_hooks;
    int m_maxInFlight = 1;
    int m_requestedInFlight = 0;
    double m_expectedThreads = 1; // as set, before any photo of the run reported
    double m_reportedThreads = 0; // summed over the photos of the run done so far
    int m_reportedPhotos = 0;
    int64_t m_budgetBytes = 0;

    State m_state = State::Idle;
    RunState m_run;
    ImageList *m_list = nullptr;
    QVector<Slot> m_slots;
    QVector<int> m_predecessors;
    // m_checkedBefore[i]: checked slots before slot i, so that the window of
    // photos started ahead counts photos, not rows (most rows of one shard of
    // a long list are unchecked).
    QVector<int> m_checkedBefore;
    int m_nextDispatch = 0;
    int m_inFlight = 0;
    int m_pagesQueued = 0; // handed to the PDF writer, not yet added
    bool m_pumping = false;
    bool m_pumpAgain = false;
    int64_t m_promptAnsweredAt = -1;
    uint64_t m_generation = 0;
    RunReport::Outcome m_endOutcome = RunReport::Outcome::Completed;
    bool m_interruptedWhileFinishing = false;
    RunReport m_report;

    std::shared_ptr<MemoryBudget> m_budget;
    bool m_returnMemory = true;
    // The run's cores: as many photos as were asked for, or every core.
    std::shared_ptr<CoreBudget> m_cores;
    std::shared_ptr<std::atomic<bool>> m_abandon;
    std::shared_ptr<StartGate> m_startGate;
    QThreadPool m_photoPool;
    QThreadPool m_pdfPool; // one thread: pages are added in the order they are queued
    QThreadPool m_endPool;
};

Q_DECLARE_METATYPE(RunReport)
