#pragma once
// Runs a batch: every checked photo of an image list, in list order, through
// the per-photo work, with progress, pause, resume, cancel and the prompt
// after three failures in a row. Photos are worked on in parallel on a pool
// of threads, as many at once as the cores and a memory budget allow, while
// everything the user can see (entry status, progress, the prompt, the run's
// result, the pages of a combined PDF) follows list order. The desktop
// window and the command line both drive this object from their main thread.
//
// This object keeps the run's states and the order of its steps; the
// scheduler starts the photos, the recorder records them, and the completion
// ends the run. All of them live on the driver's thread; only their workers
// run elsewhere, on what they were handed.

#include "batch/imagelist.h"
#include "batch/photoscheduler.h"
#include "batch/photowork.h"
#include "batch/runcompletion.h"
#include "batch/runrecorder.h"
#include "batch/runreport.h"
#include "batch/runslots.h"
#include "batch/runstate.h"
#include "document/outputoptions.h"

#include <QObject>
#include <QVector>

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
    using RunState = BatchRunState;

    explicit BatchRunner(QObject *parent = nullptr);
    ~BatchRunner() override;

    void setPhotoWork(PhotoWork work) { m_scheduler.setPhotoWork(std::move(work)); }
    // Unset: every photo is budgeted at its full size.
    void setLoadReduction(PhotoLoadReduction reduction)
    {
        m_scheduler.setLoadReduction(std::move(reduction));
    }
    void setMemoryEstimate(PhotoMemoryEstimate estimate)
    {
        m_scheduler.setMemoryEstimate(std::move(estimate));
    }
    void setHooks(RunHooks hooks) { m_hooks = std::move(hooks); }
    // Photos worked on at once; 0 for as many as keep the cores busy: one
    // per core, or fewer when a photo's work keeps several threads busy.
    void setMaxInFlight(int photos) { m_scheduler.setMaxInFlight(photos); }
    // Threads the work of one photo is expected to keep busy (1 unless it
    // splits), which the default number of photos in flight is divided by.
    // During a run the expectation follows what the photos done so far
    // report (PhotoOutcome::threads), so photos that turn out not to split
    // soon run one per core again.
    void setThreadsPerPhoto(double threads) { m_scheduler.setThreadsPerPhoto(threads); }
    double threadsPerPhoto() const { return m_scheduler.threadsPerPhoto(); }
    int maxInFlight() const { return m_scheduler.maxInFlight(); }
    // Memory the photos in flight may hold; 0 for half of what is available.
    void setMemoryBudget(int64_t bytes) { m_scheduler.setMemoryBudget(bytes); }
    // Whether the memory freed photos leave with the process goes back to
    // the system when a run ends (on by default). A program that exits after
    // its batch turns it off.
    void setReturnMemoryAfterRun(bool returnMemory)
    {
        m_completion.setReturnMemoryAfterRun(returnMemory);
    }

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
    int64_t peakBudgetUse() const { return m_scheduler.peakBudgetUse(); }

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
    void setState(State state);
    void pump();
    void pumpOnce();
    void recordReady();
    void record(int index);
    void onPhotoDone(int index, bool skipped, const PhotoOutcome &outcome, int64_t pageBytes);
    void endRun(RunReport::Outcome outcome);
    void launchEnd();
    void onEndDone(const QString &pdfPath, const QString &pdfError);

    RunHooks m_hooks;
    State m_state = State::Idle;
    RunState m_run;
    RunSlots m_slots;
    QVector<int> m_predecessors;
    bool m_pumping = false;
    bool m_pumpAgain = false;
    RunRecorder m_recorder;
    // Each waits for its own threads when it goes.
    RunCompletion m_completion;
    PhotoScheduler m_scheduler;
};

Q_DECLARE_METATYPE(RunReport)
