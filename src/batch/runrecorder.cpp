/*
 * Turns each photo's outcome into the records a run leaves: the photo's entry in the image list,
 * the counts of the report and the totals in the run state. record() takes outcomes while the run
 * goes on, recordAfterEnd() those that arrive once it has been stopped, and both pass through
 * applyToEntry() and count(). startRun() comes before them, as it sets the list and clears the
 * counts.
 */
#include "batch/runrecorder.h"

#include "batch/failurereasons.h"
#include "batch/failurestreak.h"
#include "batch/imagelist.h"
#include "batch/runslots.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

RunRecorder::RunRecorder(BatchRunState &run, RunSlots &rows, EntryFinished entryFinished)
    : m_run(run), m_slots(rows), m_entryFinished(std::move(entryFinished))
{
}

void RunRecorder::startRun(ImageList *list)
{
    m_list = list;
    m_report = RunReport();
    m_promptAnsweredAt = -1;
}

void RunRecorder::record(int index, const PhotoOutcome &outcome)
{
    applyToEntry(index, outcome);
    count(index, outcome);
    if (outcome.success) {
        // A success, skipped photos included, ends the streak: fail, fail, success, fail leaves it
        // at 1. The result therefore depends on the order of the calls.
        m_run.SuccessiveFail = 0;
        // Pages of a combined PDF are no files of their own; RunCompletion::closingReport()
        // appends the one PDF instead.
        if (!m_run.outputoptions.combinesIntoOnePdf() &&
            !m_run.outputoptions.KeepDirectoryStructure)
            m_run.OutPutImageList.append(outcome.outputPath);
    } else {
        m_run.ProcessResult = false;
        ++m_run.SuccessiveFail;
    }
}

void RunRecorder::recordAfterEnd(int index, const PhotoOutcome &outcome)
{
    // The combined PDF of a run that did not complete is discarded: its
    // pages were never written anywhere.
    if (outcome.success && !outcome.pdfPage.isNull())
        return;
    // Unlike record(), this path leaves the streak of failures as it is.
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

bool RunRecorder::promptExpectedFor(int candidate) const
{
    // Looks ahead without changing anything: the streak recorded so far is combined with the
    // outcomes already known from the next photo up to `candidate`. The last argument tells
    // whether the prompt at the next photo was already answered.
    const int next = int(m_run.NextImageNumberForProcessing);
    return promptExpectedBefore(m_run.SuccessiveFail, m_slots.knownOutcomes(next, candidate),
                                m_promptAnsweredAt == m_run.NextImageNumberForProcessing);
}

void RunRecorder::applyToEntry(int index, const PhotoOutcome &outcome)
{
    // The list may no longer match the run's slots, so the path is compared as well as the index;
    // otherwise the outcome could land on another photo. On a mismatch m_entryFinished is not
    // called either, but the caller still counts the photo.
    if (!m_list || index >= m_list->size() || m_list->at(index).ImagePath != m_slots.at(index).path)
        return;
    Image &entry = (*m_list)[index];
    if (outcome.success) {
        entry.StsImage = outcome.skipped ? ImageStatus::Skipped : ImageStatus::Written;
        // Replaces any earlier message, with empty text when there is no warning. Up to three
        // notes are then joined by line breaks: the warning, the metadata error and the unreadable
        // mark.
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
    // Called last, so that the receiver finds the entry's status and message already set.
    m_entryFinished(index, outcome);
}

void RunRecorder::count(int index, const PhotoOutcome &outcome)
{
    RunSlot &slot = m_slots[index];
    // A slot counts once: a second outcome for the same index leaves the report's numbers alone.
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
    // A PDF page is counted as written but is no file, so it can neither replace one nor be
    // replaced. When two photos share an output name and both wrote it, written grows by 2 and
    // replaced by 1.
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
    // Grey photos are counted within keptJpegData, not beside it. The rest are tallied by the
    // reason given, and those without a reason are left out.
    if (outcome.keptJpegData) {
        ++m_report.keptJpegData;
        if (outcome.keptGreyJpegData)
            ++m_report.keptGreyJpegData;
    } else if (!outcome.jpegDataNotKept.isEmpty())
        ++m_report.jpegDataNotKept[outcome.jpegDataNotKept];
    // Photos with one output name run one after the other, in list order.
    if (slot.wroteFile && slot.predecessor >= 0 && m_slots.at(slot.predecessor).wroteFile)
        ++m_report.replaced;
}
