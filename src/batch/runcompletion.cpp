/*
 * Carries the slow end of a batch run on two pools of one thread each, so that the driver's thread
 * need not wait for PDF work. queuePage() feeds the page pool, and launch() starts an ending on
 * the other pool that first waits for the pages. Both tasks post their result back with the run
 * number they started under, and a result whose number no longer matches m_run is dropped. The
 * outcome has to be set before launch(), which reads it, and closingReport() then turns the counts
 * and the PDF's result into the final report.
 */
#include "batch/runcompletion.h"

#include <QCoreApplication>
#include <QDebug>

#ifdef __GLIBC__
#include <malloc.h>
#endif

RunCompletion::RunCompletion(QObject *context, PageAdded pageAdded, Ended ended)
    : m_handBacks(new HandOffReceiver(context)), m_pageAdded(std::move(pageAdded)),
      m_ended(std::move(ended))
{
    m_pdfPool.setMaxThreadCount(1);
    m_endPool.setMaxThreadCount(1);
}

RunCompletion::~RunCompletion()
{
    // The tasks use `this` and m_handBacks, so they must end before the receiver is deleted. If
    // the context went first, the QPointer is null and the delete does nothing.
    waitForDone();
    delete m_handBacks;
}

void RunCompletion::waitForDone()
{
    waitForHandedOff(m_pdfPool);
    waitForHandedOff(m_endPool);
}

void RunCompletion::startRun()
{
    // Once the number has moved on, late hand-backs return early; that is why the page count can
    // go to 0 without an old page taking it below.
    ++m_run;
    m_pagesQueued = 0;
    m_pageError.clear();
    m_interruptedWhileFinishing = false;
}

void RunCompletion::queuePage(const QImage &page, int64_t heldBytes,
                              std::shared_ptr<MemoryBudget> budget, const RunHooks &hooks)
{
    // Copied because the task runs after this call has returned, when `hooks` may be gone.
    auto addPage = hooks.addPdfPage;
    const uint64_t generation = m_run;
    ++m_pagesQueued;
    startHandedOff(m_pdfPool, [this, page, heldBytes, budget, addPage, generation] {
        QString error;
        const bool added = addPage ? addPage(page, &error) : false;
        // Given back whether or not the page was added, and outside the run check below, so pages
        // of an older run return their bytes too.
        budget->release(heldBytes);
        if (!added && error.isEmpty())
            error = QCoreApplication::translate("BatchRunner",
                                                "The page could not be added to the PDF document.");
        m_handBacks->post([this, generation, error] {
            // This part runs on the driver's thread, so m_run and the page count need no lock.
            if (generation != m_run)
                return;
            --m_pagesQueued;
            if (!error.isEmpty() && m_pageError.isEmpty())
                m_pageError = error;
            m_pageAdded();
        });
    });
}

void RunCompletion::interrupt()
{
    // What is being finished stays and is counted, but the run reports that
    // it was interrupted.
    if (m_outcome == RunReport::Outcome::Completed)
        m_interruptedWhileFinishing = true;
}

void RunCompletion::launch(bool combined, const RunHooks &hooks)
{
    // Taken here by value, since the driver may change these members while the ending runs.
    const bool completed = m_outcome == RunReport::Outcome::Completed;
    const uint64_t generation = m_run;
    const bool returnMemory = m_returnMemory;
    startHandedOff(m_endPool, [this, completed, combined, generation, hooks, returnMemory] {
        // The PDF must not be finished while pages are still being added.
        waitForHandedOff(m_pdfPool);
        QString path;
        QString error;
        // A combined run that did not complete falls through to the discard, which leaves the path
        // empty; closingReport() then reports no files written.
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
        m_handBacks->post([this, generation, path, error] {
            if (generation == m_run)
                m_ended(path, error);
        });
    });
}

RunReport RunCompletion::closingReport(const RunReport &counted, BatchRunState &run,
                                       const QString &pdfPath, const QString &pdfError)
{
    RunReport report = counted;
    report.outcome = m_interruptedWhileFinishing ? RunReport::Outcome::Cancelled : m_outcome;
    m_interruptedWhileFinishing = false;
    // Pages of a combined PDF that was not written are no files.
    if (run.outputoptions.combinesIntoOnePdf() && pdfPath.isEmpty())
        report.written = 0;
    report.ProcessResult = run.ProcessResult;
    if (!pdfPath.isEmpty()) {
        report.pdfPath = pdfPath;
        // Appended before the list is copied into the report, so that the report names the PDF
        // too.
        run.OutPutImageList.append(pdfPath);
    }
    // A page that could not be added tells more than the PDF that then failed.
    report.pdfError = !m_pageError.isEmpty() ? m_pageError : pdfError;
    if (!report.pdfError.isEmpty())
        qWarning().noquote() << "exception =" << report.pdfError;
    report.OutPutImageList = run.OutPutImageList;
    report.openInsteadOfReveal =
        run.outputoptions.combinesIntoOnePdf() && report.OutPutImageList.size() == 1;
    return report;
}
