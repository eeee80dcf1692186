#pragma once
// Records the photos of a batch run as they come to their turn in list
// order: the entry's status and message, the counts of the run's report, the
// run state's result, failure streak and output list. Also forecasts the
// failure prompt, so that photos are not started past one the user has not
// answered yet.
//
// Threads: the run driver's thread only.

#include "batch/photowork.h"
#include "batch/runreport.h"
#include "batch/runstate.h"

#include <functional>

class ImageList;
class RunSlots;

class RunRecorder {
public:
    // Called for every entry given its outcome, after the entry is updated.
    using EntryFinished = std::function<void(int row, const PhotoOutcome &outcome)>;

    // `run` and `rows` are the driver's and outlive the recorder.
    RunRecorder(BatchRunState &run, RunSlots &rows, EntryFinished entryFinished);

    // A run over `list` starts (none: it is over); the report starts empty.
    void startRun(ImageList *list);
    void endRun() { m_list = nullptr; }
    const RunReport &report() const { return m_report; }

    // The photo at `index` comes to its turn with `outcome`.
    void record(int index, const PhotoOutcome &outcome);
    void recordUnchecked() { ++m_report.unchecked; }
    // A photo done after the run was stopped or cancelled, or done but not
    // yet recorded when it was: its entry and the report say how it went.
    void recordAfterEnd(int index, const PhotoOutcome &outcome);

    // Whether the failure prompt is due before the photo at `index`.
    bool promptDueAt(int index) const
    {
        return m_run.SuccessiveFail == 3 && m_promptAnsweredAt != index;
    }
    // Whether the prompt is expected before `candidate` is recorded.
    bool promptExpectedFor(int candidate) const;
    // "OK" to the prompt before the next photo to record.
    void promptAnswered() { m_promptAnsweredAt = m_run.NextImageNumberForProcessing; }
    // The user goes on after a pause: the failure count starts again.
    void restartStreak()
    {
        m_run.SuccessiveFail = 0;
        m_promptAnsweredAt = -1;
    }

private:
    void applyToEntry(int index, const PhotoOutcome &outcome);
    void count(int index, const PhotoOutcome &outcome);

    BatchRunState &m_run;
    RunSlots &m_slots;
    EntryFinished m_entryFinished;
    ImageList *m_list = nullptr;
    RunReport m_report;
    int64_t m_promptAnsweredAt = -1;
};
