#pragma once
// The end of a batch run: the pages of a combined PDF, added one at a time in
// the order they are queued; then, once every photo is done, the PDF named or
// thrown away and the metadata transfers waited for, off the driver's thread;
// and the closing report built from the counts and how the run ended.
//
// Threads: every method is called on the run driver's thread. The page
// writer and the end run on one thread each, touch only what they were
// handed and the hooks, and hand back through the driver's event loop.

#include "batch/memorybudget.h"
#include "batch/photowork.h"
#include "batch/runreport.h"
#include "batch/runstate.h"
#include "rendering/threadhandoff.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <functional>
#include <memory>

class RunCompletion {
public:
    // Both called on `context`'s thread, for the current run only.
    using PageAdded = std::function<void()>;
    using Ended = std::function<void(const QString &pdfPath, const QString &pdfError)>;

    RunCompletion(QObject *context, PageAdded pageAdded, Ended ended);
    ~RunCompletion();
    RunCompletion(const RunCompletion &) = delete;
    RunCompletion &operator=(const RunCompletion &) = delete;

    void setReturnMemoryAfterRun(bool returnMemory) { m_returnMemory = returnMemory; }

    // A new run: no pages waiting; what older runs hand back is dropped.
    void startRun();
    // Hands `page` to the PDF writer (RunHooks::addPdfPage); the page's
    // `heldBytes` go back to `budget` once it is added.
    void queuePage(const QImage &page, int64_t heldBytes, std::shared_ptr<MemoryBudget> budget,
                   const RunHooks &hooks);
    // Pages handed to the writer, not yet added.
    int pagesQueued() const { return m_pagesQueued; }

    // How the run ends; a cancel while it is finishing makes it interrupted.
    void setOutcome(RunReport::Outcome outcome) { m_outcome = outcome; }
    RunReport::Outcome outcome() const { return m_outcome; }
    void interrupt();
    // Every photo is done: finishes the PDF and waits for the transfers.
    void launch(bool combined, const RunHooks &hooks);
    // The closing report from the run's counts; adds the PDF to the run's
    // output list.
    RunReport closingReport(const RunReport &counted, BatchRunState &run, const QString &pdfPath,
                            const QString &pdfError);

    void waitForDone();

private:
    // A child of the context, so hand-backs are dropped with it.
    QPointer<HandOffReceiver> m_handBacks;
    PageAdded m_pageAdded;
    Ended m_ended;
    bool m_returnMemory = true;
    uint64_t m_run = 0; // tells the hand-backs of the current run from older ones
    int m_pagesQueued = 0;
    QString m_pageError; // the first page that could not be added
    RunReport::Outcome m_outcome = RunReport::Outcome::Completed;
    bool m_interruptedWhileFinishing = false;
    QThreadPool m_pdfPool; // one thread: pages are added in the order they are queued
    QThreadPool m_endPool;
};
