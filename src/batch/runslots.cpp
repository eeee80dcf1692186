/*
 * Builds the slot table of a batch run from the image list and answers questions about ranges of
 * its rows. reset has to come first, since the other methods index the table directly and do not
 * check their bounds.
 */
#include "batch/runslots.h"

#include "batch/failurestreak.h"
#include "batch/imagelist.h"

void RunSlots::reset(const ImageList &list, const QVector<int> &predecessors, bool mapFolders)
{
    m_slots.clear();
    m_slots.reserve(list.size());
    m_checkedBefore.clear();
    m_checkedBefore.reserve(list.size() + 1);
    // Running totals with one element more than there are slots: checked, unchecked, checked gives
    // 0, 1, 1, 2, so checkedBetween(1, 3) is 2 - 1 = 1.
    m_checkedBefore.append(0);
    for (const Image &entry : list.entries()) {
        RunSlot slot;
        const int row = int(m_slots.size());
        // A missing, negative or not earlier predecessor leaves the default -1, so no row can wait
        // on itself or a later one.
        if (row < predecessors.size() && predecessors[row] >= 0 && predecessors[row] < row)
            slot.predecessor = predecessors[row];
        slot.path = entry.ImagePath;
        slot.checked = entry.ApplyWatermark;
        if (mapFolders)
            slot.mappedFolder =
                list.registry().outputFolder(ImageList::parentFolderOf(entry.ImagePath));
        m_slots.append(slot);
        m_checkedBefore.append(m_checkedBefore.last() + (slot.checked ? 1 : 0));
    }
}

void RunSlots::clear()
{
    m_slots.clear();
}

int RunSlots::doneBetween(int from, int to) const
{
    int done = 0;
    for (int index = from; index < to; ++index)
        done += m_slots.at(index).phase == RunSlot::Phase::Done ? 1 : 0;
    return done;
}

std::vector<KnownOutcome> RunSlots::knownOutcomes(int from, int to) const
{
    std::vector<KnownOutcome> known;
    for (int k = from; k < to; ++k) {
        const RunSlot &slot = m_slots.at(k);
        // Tested before the phase, so an unchecked row is never reported as pending.
        if (!slot.checked)
            known.push_back(KnownOutcome::Unchecked);
        else if (slot.phase != RunSlot::Phase::Done)
            known.push_back(KnownOutcome::Pending);
        else
            known.push_back(slot.outcome.success ? KnownOutcome::Written : KnownOutcome::Failed);
    }
    return known;
}
