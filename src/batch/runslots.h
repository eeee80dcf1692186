#pragma once
// The rows of a batch run, one slot per entry of the image list: what the
// photo is, where it stands (waiting, worked on, done) and what its work
// returned until it is recorded. Touched on the run driver's thread only;
// workers get copies of what they need.

#include "batch/photowork.h"

#include <QString>
#include <QVector>
#include <cstdint>
#include <vector>

class ImageList;
enum class KnownOutcome;

struct RunSlot {
    enum class Phase { Waiting, InFlight, Done, Skipped };
    QString path;
    QString mappedFolder;
    int predecessor = -1; // the earlier row writing the same output, or -1
    bool checked = true;
    Phase phase = Phase::Waiting;
    PhotoOutcome outcome;
    int64_t pageBytes = 0; // budget held by the outcome's PDF page
    bool counted = false;  // in the report's counts
    bool wroteFile = false;
};

class RunSlots {
public:
    // One slot per entry of `list`. `predecessors` as for
    // BatchRunner::setOutputPredecessors; with `mapFolders`, each slot gets
    // the output folder the list's registry maps its parent folder to.
    void reset(const ImageList &list, const QVector<int> &predecessors, bool mapFolders);
    void clear();

    int size() const { return int(m_slots.size()); }
    const RunSlot &at(int index) const { return m_slots.at(index); }
    RunSlot &operator[](int index) { return m_slots[index]; }

    // Checked photos in rows [from, to): the window of photos started ahead
    // counts photos, not rows (most rows of one shard of a long list are
    // unchecked).
    int checkedBetween(int from, int to) const
    {
        return m_checkedBefore[to] - m_checkedBefore[from];
    }
    // Photos in rows [from, to) that are done but not yet recorded.
    int doneBetween(int from, int to) const;
    // What is known of the rows [from, to), for the failure prompt's forecast.
    std::vector<KnownOutcome> knownOutcomes(int from, int to) const;

private:
    QVector<RunSlot> m_slots;
    // m_checkedBefore[i]: checked slots before slot i.
    QVector<int> m_checkedBefore;
};
