/*
 * Drives BatchRunner through whole runs with scripted photo work in place of real rendering, then
 * checks the report, the list entries and the run state left behind. ScriptedWork makes both the
 * list and the per-photo function from one string, so character i, row i and listIndex i are the
 * same photo. A test sets limits, work and hooks, connects its signals, calls ProcessImaging and
 * then turns an event loop until the runner reports. Photos run on several threads at once, so
 * what the work shares with the test sits behind a mutex or in an atomic.
 */
#include "batch/batchrunner.h"

#include <QColor>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace {

// Per-photo work driven by a script: 'S' writes, 'F' fails, 'U' is an
// unchecked entry. Photos take `delayMs(index)` milliseconds, so later photos
// can finish first. Records which photos ran and how many ran at once.
class ScriptedWork {
public:
    explicit ScriptedWork(std::string script) : m_script(std::move(script)) {}

    // Called on the photo's thread without m_mutex held, so a test's function may poll calls() or
    // totalCalls(), which take that lock.
    std::function<int(int)> delayMs = [](int) { return 1; };
    // Read while photos run, so it must be set before ProcessImaging; setting it after work() was
    // called is early enough.
    bool pdfPages = false;

    // The returned function captures this, so the ScriptedWork must outlive the run. Copies of the
    // function share the same counters.
    PhotoWork work()
    {
        return [this](const PhotoRequest &request) {
            const int index = int(request.listIndex);
            {
                // This lock ends before the sleep. Held across it, photos would take turns and
                // m_maxRunning could not pass 1.
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_running;
                m_maxRunning = std::max(m_maxRunning, m_running);
                // Counted on entry, so calls() and totalCalls() tell how many photos have started,
                // not how many are done.
                ++m_calls[index];
                m_requests[index] = request;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(index)));
            PhotoOutcome outcome;
            // Anything but 'S' fails, so an unchecked 'U' row that was run by mistake would show
            // up as a failure as well as in the call count.
            outcome.success = m_script.at(size_t(index)) == 'S';
            // Failed photos get a path too, so the output lists checked by the tests also show
            // that a failure's path is left out.
            outcome.outputPath = QStringLiteral("/out/%1.jpg").arg(index);
            if (pdfPages && outcome.success) {
                outcome.pdfPage = QImage(4, 4, QImage::Format_RGB32);
                // The red channel carries the row number, which lets a test read the page order
                // back from the pixels. This holds for rows up to 255.
                outcome.pdfPage.fill(QColor(index, 0, 0));
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_running;
            return outcome;
        };
    }

    ImageList list() const
    {
        ImageList list;
        for (size_t i = 0; i < m_script.size(); ++i) {
            list.AddImage(QStringLiteral("/photos/%1.jpg").arg(i));
            list.setChecked(int(i), m_script[i] != 'U');
        }
        return list;
    }

    // A photo that never started has no map entry and counts as 0.
    int calls(int index) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_calls.find(index);
        return it == m_calls.end() ? 0 : it->second;
    }
    int totalCalls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int total = 0;
        for (const auto &call : m_calls)
            total += call.second;
        return total;
    }
    // The most photos that were between the two locked sections of the work at the same moment.
    int maxRunning() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_maxRunning;
    }
    // Throws std::out_of_range when the photo never started, which fails the test that asked.
    PhotoRequest request(int index) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests.at(index);
    }

private:
    std::string m_script;
    mutable std::mutex m_mutex;
    int m_running = 0;
    int m_maxRunning = 0;
    std::map<int, int> m_calls;
    std::map<int, PhotoRequest> m_requests;
};

// Leaves the format and the combine flag at their defaults. The output folder is given twice, as
// text and as its UTF-8 bytes.
OutputOptions plainOptions()
{
    OutputOptions options;
    options.OutputPath = QStringLiteral("/out");
    options.OutputFolderData = options.OutputPath.toUtf8();
    return options;
}

// All photos as pages of one PDF.
OutputOptions combinedPdfOptions()
{
    OutputOptions options = plainOptions();
    // Both settings are needed: with the format "jpg" the combine flag has no effect, as
    // CombiningThatTheFormatIgnoresListsTheWrittenFiles checks.
    options.OutputFormat = QStringLiteral("pdf");
    options.CombineToSinglePDF = true;
    return options;
}

// Runs the event loop until the runner finishes (or 20 s pass).
RunReport waitForFinish(BatchRunner &runner)
{
    RunReport report;
    bool done = false;
    QEventLoop loop;
    // The loop is the connection's context, so the connection ends with this function and a later
    // run cannot write to these locals.
    QObject::connect(&runner, &BatchRunner::finished, &loop, [&](const RunReport &r) {
        report = r;
        done = true;
        loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    // An idle runner will not emit finished again, so waiting would only use up the 20 seconds.
    // The run must still be active on entry; if it ended earlier, done stays false and the check
    // below fails.
    if (runner.state() != BatchRunner::State::Idle)
        loop.exec();
    EXPECT_TRUE(done) << "the run did not finish";
    return report;
}

// Returns at once when the state is already reached. A failed ASSERT leaves only this helper, so
// the calling test carries on after it.
void waitFor(BatchRunner &runner, BatchRunner::State state)
{
    QEventLoop loop;
    QObject::connect(&runner, &BatchRunner::stateChanged, &loop, [&](BatchRunner::State s) {
        if (s == state)
            loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (runner.state() != state)
        loop.exec();
    ASSERT_EQ(runner.state(), state);
}

} // namespace

TEST(BatchRunner, AllUncheckedRunsThroughAtOnce)
{
    ScriptedWork script("UUU");
    ImageList list = script.list();
    BatchRunner runner;
    runner.setPhotoWork(script.work());
    // Starts at -1, so a run that reports no progress at all cannot pass the final check.
    qint64 lastProgress = -1;
    QObject::connect(&runner, &BatchRunner::progress, [&](qint64 value, qint64 maximum) {
        // The maximum counts rows, unchecked ones included, so progress reaches 3 of 3 although no
        // photo work is called.
        EXPECT_EQ(maximum, 3);
        lastProgress = value;
    });
    ASSERT_TRUE(runner.ProcessImaging(&list, plainOptions()));
    const RunReport report = waitForFinish(runner);
    EXPECT_EQ(report.outcome, RunReport::Outcome::Completed);
    EXPECT_TRUE(report.ProcessResult);
    EXPECT_EQ(report.informativeText(), QStringLiteral("Watermark process completed successfully"));
    EXPECT_EQ(lastProgress, 3);
    EXPECT_EQ(script.totalCalls(), 0);
    EXPECT_EQ(report.unchecked, 3);
    EXPECT_FALSE(runner.runState().WatermarkInProgress);
}

TEST(BatchRunner, RecordsEntriesInListOrderWhilePhotosRunInParallel)
{
    // Rows 1 and 6 fail and row 4 is unchecked, which leaves seven written: 0, 2, 3, 5, 7, 8 and
    // 9.
    ScriptedWork script("SFSSUSFSSS");
    // Earlier photos take longest, so the later ones finish first.
    script.delayMs = [](int index) { return 60 - 5 * index; };
    ImageList list = script.list();
    // Leftovers from an earlier run. Row 0 succeeds now and must lose both its text and its Failed
    // status; row 1 fails again and must get the new text.
    list[1].ErrorMessage = QStringLiteral("old error");
    list[0].ErrorMessage = QStringLiteral("old error");
    list[0].StsImage = ImageStatus::Failed;
    BatchRunner runner;
    runner.setMaxInFlight(4);
    runner.setPhotoWork(script.work());
    std::vector<int> recorded;
    QObject::connect(&runner, &BatchRunner::entryFinished,
                     [&](int row) { recorded.push_back(row); });
    ASSERT_TRUE(runner.ProcessImaging(&list, plainOptions()));
    const RunReport report = waitForFinish(runner);

    // The delays fall from 60 ms for row 0 to 15 ms for row 9, yet rows are reported in list
    // order. Unchecked row 4 is never reported.
    EXPECT_EQ(recorded, (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8, 9}));
    // At least two at once shows that the photos really overlapped; without that, the order check
    // above would prove nothing.
    EXPECT_GE(script.maxRunning(), 2);
    EXPECT_LE(script.maxRunning(), 4);
    EXPECT_FALSE(report.ProcessResult);
    EXPECT_EQ(report.informativeText(),
              QStringLiteral("Watermark process completed but some Photos produced "
                             "Error\nDouble Click the Image Entry to know the problem"));
    EXPECT_EQ(list.at(0).StsImage, ImageStatus::Written);
    EXPECT_TRUE(list.at(0).ErrorMessage.isEmpty());
    EXPECT_EQ(list.at(1).StsImage, ImageStatus::Failed);
    // The scripted failure gives no reason of its own, so the entry gets this general text.
    EXPECT_EQ(
        list.at(1).ErrorMessage,
        QStringLiteral("Watermarking failed: an unexpected internal error stopped this photo."));
    EXPECT_EQ(list.at(4).StsImage, ImageStatus::NotProcessed);
    EXPECT_EQ(report.written, 7);
    EXPECT_EQ(report.failed, 2);
    EXPECT_EQ(report.OutPutImageList.size(), 7);
    EXPECT_EQ(report.OutPutImageList.first(), QStringLiteral("/out/0.jpg"));
    EXPECT_EQ(report.OutPutImageList.last(), QStringLiteral("/out/9.jpg"));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(script.calls(i), i == 4 ? 0 : 1) << i;
    // listCount is the length of the whole list, with the unchecked row.
    EXPECT_EQ(script.request(3).listCount, 10);
}

TEST(BatchRunner, PromptsBeforeThePhotoThatFollowsThreeFailures)
{
    struct Case {
        const char *script;
        std::vector<int64_t> prompts;
    };
    // Each number is the row about to be handled when the question comes. "SFFF" asks nothing, as
    // no photo follows the third failure, and in "FFSFFS" a success breaks the row. Going on does
    // not clear the count: in "FFFUUS" the unchecked rows leave it at three, so the question
    // returns before rows 4 and 5, while in "FFFFS" a fourth failure takes it past three.
    const Case cases[] = {
        {"FFFS", {3}}, {"FFFFS", {3}},        {"FFFSFFFS", {3, 7}},
        {"SFFF", {}},  {"FFFUUS", {3, 4, 5}}, {"FFSFFS", {}},
    };
    // The prompts must be the same with one photo at a time and with six, where later photos may
    // be done before the third failure is recorded.
    for (int inFlight : {1, 6}) {
        for (const Case &c : cases) {
            ScriptedWork script(c.script);
            ImageList list = script.list();
            BatchRunner runner;
            runner.setMaxInFlight(inFlight);
            runner.setPhotoWork(script.work());
            std::vector<int64_t> prompts;
            QObject::connect(&runner, &BatchRunner::promptRequested,
                             [&](const QString &message, const QString &text) {
                                 EXPECT_EQ(message, QStringLiteral("Successive Fail"));
                                 EXPECT_TRUE(text.startsWith(QStringLiteral(
                                     "3 Photos in a row failed to save, Would you like to  "
                                     "continue watermarking?\n")));
                                 EXPECT_TRUE(runner.runState().PauseProcess);
                                 // Read while the question is up, when it names the photo that
                                 // waits for the answer.
                                 prompts.push_back(runner.runState().NextImageNumberForProcessing);
                                 // The answer is posted, so it arrives from the event loop after
                                 // the signal has returned, as a user's click would.
                                 QTimer::singleShot(0, &runner,
                                                    [&runner] { runner.answerPrompt(true); });
                             });
            ASSERT_TRUE(runner.ProcessImaging(&list, plainOptions()));
            const RunReport report = waitForFinish(runner);
            EXPECT_EQ(prompts, c.prompts) << c.script << " with " << inFlight;
            EXPECT_EQ(report.outcome, RunReport::Outcome::Completed) << c.script;
        }
    }
}

TEST(BatchRunner, NoToThePromptStartsNothingMoreAndRecordsThePhotosInFlight)
{
    struct Case {
        int inFlight;
        bool combinedPdf;
    };
    for (const Case c : {Case{1, false}, Case{4, false}, Case{4, true}}) {
        // With room for more than one photo, the failures wait until the photo
        // after them has begun, so it is in flight when the prompt comes up
        // however late the machine starts its thread.
        ScriptedWork script("FFFSSSSSSS");
        script.delayMs = [&script, c](int index) {
            // calls(3) turns 1 when photo 3 starts. With one photo at a time it could not start
            // before these return, so the wait is skipped there; otherwise it would last its full
            // 5000 rounds.
            if (index < 3 && c.inFlight > 1) {
                for (int waited = 0; script.calls(3) == 0 && waited < 5000; ++waited)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // The failures take 40 ms more, while photo 3 needs 1 ms, so photo 3 is likely done
            // before the third failure is recorded.
            return index < 3 ? 40 : 1;
        };
        ImageList list = script.list();
        BatchRunner runner;
        runner.setMaxInFlight(c.inFlight);
        runner.setPhotoWork(script.work());
        bool discarded = false;
        RunHooks hooks;
        hooks.addPdfPage = [](const QImage &, QString *) { return true; };
        hooks.discardPdf = [&] { discarded = true; };
        runner.setHooks(hooks);
        // This comes after work() but before the run, which is enough because the work reads the
        // flag through its captured pointer for each photo.
        script.pdfPages = c.combinedPdf;
        int callsAtPrompt = -1;
        QObject::connect(&runner, &BatchRunner::promptRequested, [&] {
            // The count is taken as the question appears and compared 50 ms later, far longer than
            // the 1 ms a photo after the failures needs.
            callsAtPrompt = script.totalCalls();
            // Nothing starts while the question is up.
            QTimer::singleShot(50, &runner, [&] {
                EXPECT_EQ(script.totalCalls(), callsAtPrompt);
                runner.answerPrompt(false);
            });
        });
        OutputOptions options = plainOptions();
        if (c.combinedPdf) {
            options.OutputFormat = QStringLiteral("pdf");
            options.CombineToSinglePDF = true;
        }
        ASSERT_TRUE(runner.ProcessImaging(&list, options));
        const RunReport report = waitForFinish(runner);
        // Answering no ends the run as Stopped; CancelProcessingAction ends it as Cancelled.
        EXPECT_EQ(report.outcome, RunReport::Outcome::Stopped);
        EXPECT_EQ(discarded, c.combinedPdf);
        // One at a time gives an exact count: the three failures and nothing else. With four, how
        // many started ahead depends on timing, so only a lower bound is checked.
        if (c.inFlight == 1)
            EXPECT_EQ(script.totalCalls(), 3);
        else
            EXPECT_GT(script.totalCalls(), 3); // photos were in flight at the prompt
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(list.at(i).StsImage, ImageStatus::Failed) << i;
        // Each photo that was in flight says what became of it, and so does
        // the report; a page of the discarded PDF was written nowhere.
        QStringList outputs;
        for (int i = 3; i < 10; ++i) {
            // The run has ended, so the call counts are final. Take photo 3 with four in flight:
            // it was started once, so it must be Written with separate files and NotProcessed with
            // the combined PDF.
            const bool written = script.calls(i) > 0 && !c.combinedPdf;
            EXPECT_EQ(list.at(i).StsImage,
                      written ? ImageStatus::Written : ImageStatus::NotProcessed)
                << i;
            if (written)
                outputs.append(QStringLiteral("/out/%1.jpg").arg(i));
        }
        EXPECT_EQ(report.written, outputs.size());
        EXPECT_EQ(report.OutPutImageList, outputs);
        // A stopped run is not resumed: the position goes back to 0.
        EXPECT_EQ(runner.runState().NextImageNumberForProcessing, 0);
        EXPECT_TRUE(runner.runState().StopWatermark);
        EXPECT_FALSE(runner.runState().WatermarkInProgress);
    }
}

TEST(BatchRunner, ResumeContinuesWithTheNextPhotoAndKeepsTheResult)
{
    ScriptedWork script("FSSSSSSS");
    script.delayMs = [](int) { return 20; };
    ImageList list = script.list();
    BatchRunner runner;
    runner.setMaxInFlight(2);
    runner.setPhotoWork(script.work());
    int saves = 0;
    RunHooks hooks;
    hooks.saveLastWatermark = [&] { ++saves; };
    runner.setHooks(hooks);
    bool pausedOnce = false;
    // The action toggles between pausing and resuming, so the flag lets only the first recorded
    // row use it. A second call from here would undo the pause.
    QObject::connect(&runner, &BatchRunner::entryFinished, [&](int) {
        if (!pausedOnce) {
            pausedOnce = true;
            runner.PauseOrResumeProcessingAction();
        }
    });
    ASSERT_TRUE(runner.ProcessImaging(&list, plainOptions()));
    waitFor(runner, BatchRunner::State::Paused);

    // The exact row depends on how many photos had started, so only the range is fixed: at least
    // one recorded and at least one left.
    const int64_t next = runner.runState().NextImageNumberForProcessing;
    EXPECT_GT(next, 0);
    EXPECT_LT(next, 8);
    const int callsAtPause = script.totalCalls();
    // With no unchecked rows, the next row number equals the number of photos handled so far.
    EXPECT_EQ(callsAtPause, next); // every photo in flight was finished and recorded
    // The loop has to turn for a wrongly started photo to show. 100 ms is five times what a photo
    // takes here.
    QEventLoop idle;
    QTimer::singleShot(100, &idle, &QEventLoop::quit);
    idle.exec();
    EXPECT_EQ(script.totalCalls(), callsAtPause);
    EXPECT_TRUE(runner.runState().PauseProcessing);

    runner.PauseOrResumeProcessingAction();
    const RunReport report = waitForFinish(runner);
    EXPECT_EQ(report.outcome, RunReport::Outcome::Completed);
    EXPECT_FALSE(report.ProcessResult); // the failure before the pause still counts
    // All seven successes are listed, from before and after the pause alike.
    EXPECT_EQ(report.OutPutImageList.size(), 7);
    // One call each: resuming neither repeats nor skips a photo.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(script.calls(i), 1) << i;
    EXPECT_EQ(saves, 2);
}

TEST(BatchRunner, CancelStopsStartingPhotosAndDiscardsThePdf)
{
    ScriptedWork script(std::string(40, 'S'));
    script.delayMs = [](int) { return 15; };
    script.pdfPages = true;
    ImageList list = script.list();
    BatchRunner runner;
    runner.setMaxInFlight(3);
    runner.setPhotoWork(script.work());
    bool discarded = false;
    bool finishedPdf = false;
    RunHooks hooks;
    hooks.addPdfPage = [](const QImage &, QString *) { return true; };
    hooks.discardPdf = [&] { discarded = true; };
    hooks.finishPdf = [&](QString *) {
        finishedPdf = true;
        return QString();
    };
    runner.setHooks(hooks);
    // Row 2 is the third entry recorded, so the cancel comes early in the 40 photos while others
    // are in flight.
    QObject::connect(&runner, &BatchRunner::entryFinished, [&](int row) {
        if (row == 2)
            runner.CancelProcessingAction();
    });
    ASSERT_TRUE(runner.ProcessImaging(&list, combinedPdfOptions()));
    const RunReport report = waitForFinish(runner);
    EXPECT_EQ(report.outcome, RunReport::Outcome::Cancelled);
    // Photos may have started ahead of the recorded ones before the cancel, so the bound leaves
    // room for them. It is still far below 40.
    EXPECT_LE(script.totalCalls(), 12);
    // A cancel during the photos drops the document: discardPdf runs and finishPdf must not.
    EXPECT_TRUE(discarded);
    EXPECT_FALSE(finishedPdf);
    EXPECT_EQ(runner.runState().NextImageNumberForProcessing, 0);
    EXPECT_EQ(runner.state(), BatchRunner::State::Idle);
}

TEST(BatchRunner, CancelWhilePausedEndsAtOnceAndTheNextRunStartsAtTheTop)
{
    ScriptedWork script("SSSS");
    ImageList list = script.list();
    BatchRunner runner;
    runner.setMaxInFlight(1);
    runner.setPhotoWork(script.work());
    QObject::connect(&runner, &BatchRunner::entryFinished, [&](int row) {
        // With one photo at a time, pausing as row 1 is recorded leaves row 2 as the next, which
        // the check below relies on.
        if (row == 1 && runner.state() == BatchRunner::State::Running)
            runner.pause();
    });
    ASSERT_TRUE(runner.ProcessImaging(&list, plainOptions()));
    waitFor(runner, BatchRunner::State::Paused);
    EXPECT_EQ(runner.runState().NextImageNumberForProcessing, 2);
    runner.CancelProcessingAction();
    // waitForFinish connects only here, so finished has to come after CancelProcessingAction has
    // returned, even though no photo is left to wait for.
    EXPECT_EQ(waitForFinish(runner).outcome, RunReport::Outcome::Cancelled);

    std::vector<int> recorded;
    // Drops the pausing slot from the signal. Left connected, it would pause the second run at row
    // 1 and that run would not finish.
    QObject::disconnect(&runner, &BatchRunner::entryFinished, nullptr, nullptr);
    QObject::connect(&runner, &BatchRunner::entryFinished,
                     [&](int row) { recorded.push_back(row); });
    ASSERT_TRUE(runner.ProcessImaging(&list, plainOptions()));
    EXPECT_EQ(waitForFinish(runner).outcome, RunReport::Outcome::Completed);
    // Starting at 0 and not at 2 shows that the cancelled run's position was forgotten.
    EXPECT_EQ(recorded, (std::vector<int>{0, 1, 2, 3}));
}

TEST(BatchRunner, CombinedPdfPagesFollowListOrder)
{
    ScriptedWork script("SSFSSSSS");
    // Row 0 takes 42 ms and row 7 none. With all eight in flight, they tend to finish in reverse
    // order.
    script.delayMs = [](int index) { return (7 - index) * 6; };
    script.pdfPages = true;
    ImageList list = script.list();
    BatchRunner runner;
    runner.setMaxInFlight(8);
    runner.setPhotoWork(script.work());
    std::vector<int> pages;
    RunHooks hooks;
    hooks.addPdfPage = [&](const QImage &page, QString *) {
        // Recovers the row number that the scripted work painted into the page.
        pages.push_back(QColor(page.pixel(0, 0)).red());
        return true;
    };
    hooks.finishPdf = [](QString *) { return QStringLiteral("/out/WatermarkedPhotos.pdf"); };
    runner.setHooks(hooks);
    ASSERT_TRUE(runner.ProcessImaging(&list, combinedPdfOptions()));
    const RunReport report = waitForFinish(runner);
    // Failed row 2 gives no page, and the others follow in list order without a gap for it.
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 3, 4, 5, 6, 7}));
    // The report lists the one document in place of the seven photos' own paths, and asks for it
    // to be opened rather than shown in its folder.
    EXPECT_EQ(report.OutPutImageList, QStringList{QStringLiteral("/out/WatermarkedPhotos.pdf")});
    EXPECT_TRUE(report.openInsteadOfReveal);
}

TEST(BatchRunner, CombiningThatTheFormatIgnoresListsTheWrittenFiles)
{
    ScriptedWork script("SFS");
    ImageList list = script.list();
    BatchRunner runner;
    runner.setPhotoWork(script.work());
    OutputOptions options = plainOptions();
    options.OutputFormat = QStringLiteral("jpg");
    // No PDF hooks are set here. The jpg format makes the run an ordinary one, so each written
    // file is listed and failed row 1 is left out.
    options.CombineToSinglePDF = true;
    ASSERT_TRUE(runner.ProcessImaging(&list, options));
    const RunReport report = waitForFinish(runner);
    EXPECT_EQ(report.OutPutImageList,
              (QStringList{QStringLiteral("/out/0.jpg"), QStringLiteral("/out/2.jpg")}));
    EXPECT_FALSE(report.openInsteadOfReveal);
}

TEST(BatchRunner, PdfFailureReachesTheReport)
{
    ScriptedWork script("SS");
    script.pdfPages = true;
    ImageList list = script.list();
    BatchRunner runner;
    runner.setPhotoWork(script.work());
    RunHooks hooks;
    // The page is refused with a reason, and finishPdf then returns an empty path without one. The
    // report must keep the reason from the page and list no output, although both photos' own work
    // succeeded.
    hooks.addPdfPage = [](const QImage &, QString *error) {
        *error = QStringLiteral("No space left on device");
        return false;
    };
    hooks.finishPdf = [](QString *) { return QString(); };
    runner.setHooks(hooks);
    ASSERT_TRUE(runner.ProcessImaging(&list, combinedPdfOptions()));
    const RunReport report = waitForFinish(runner);
    EXPECT_EQ(report.pdfError, QStringLiteral("No space left on device"));
    EXPECT_TRUE(report.OutPutImageList.isEmpty());
}

TEST(BatchRunner, KeptFoldersMapToOutputSubfolders)
{
    ImageList list;
    list.AddImage(QStringLiteral("/p/a/x.jpg"));
    list.AddImage(QStringLiteral("/p/a/b/y.jpg"));
    // Only the work is taken from the script; the list above is built by hand, so the script needs
    // one letter for each of its two rows.
    ScriptedWork script("SS");
    BatchRunner runner;
    runner.setPhotoWork(script.work());
    OutputOptions options = plainOptions();
    options.KeepDirectoryStructure = true;
    ASSERT_TRUE(runner.ProcessImaging(&list, options));
    const RunReport report = waitForFinish(runner);
    // The photos' common folder /p/a keeps its own name under the output folder, and b is kept
    // below it.
    EXPECT_EQ(script.request(0).mappedFolder, QStringLiteral("/out/a"));
    EXPECT_EQ(script.request(1).mappedFolder, QStringLiteral("/out/a/b"));
    // Only the topmost mapped folder is reported, not the two files or the folder inside it.
    EXPECT_EQ(report.OutPutImageList, QStringList{QStringLiteral("/out/a")});
    EXPECT_FALSE(report.openInsteadOfReveal);
}

TEST(BatchRunner, PhotosThatKeepSeveralThreadsBusyRunFewerAtOnce)
{
    // The expected values are worked out from this machine's thread count, and max keeps them from
    // falling below one photo.
    const int cores = std::max(1, QThread::idealThreadCount());
    BatchRunner runner;
    EXPECT_EQ(runner.maxInFlight(), cores);
    runner.setThreadsPerPhoto(1.5);
    // Rounded down: with 8 threads, 8 / 1.5 is 5.33, so 5 photos run at once.
    EXPECT_EQ(runner.maxInFlight(), std::max(1, int(cores / 1.5)));
    runner.setMaxInFlight(7); // asked for: kept whatever the photos need
    runner.setThreadsPerPhoto(2);
    EXPECT_EQ(runner.maxInFlight(), 7);
    // Zero goes back to the automatic limit. It uses the 2 threads per photo that were set while
    // the fixed limit held, so 8 threads give 4 photos.
    runner.setMaxInFlight(0);
    EXPECT_EQ(runner.maxInFlight(), std::max(1, cores / 2));
    runner.setThreadsPerPhoto(1);
    EXPECT_EQ(runner.maxInFlight(), cores);
}

TEST(BatchRunner, LearnsHowManyThreadsThePhotosKeepBusy)
{
    // Expected to split in two, the photos report one thread each: the
    // expectation moves to what they report and more photos run at once.
    ScriptedWork script("SSSSSS");
    ImageList list = script.list();
    BatchRunner runner;
    PhotoWork scripted = script.work();
    // Wraps the scripted work to add the thread count. The copied function still points at script,
    // which lives until the test ends.
    runner.setPhotoWork([scripted](const PhotoRequest &request) {
        PhotoOutcome outcome = scripted(request);
        outcome.threads = 1;
        return outcome;
    });
    runner.setThreadsPerPhoto(2);
    ASSERT_TRUE(runner.ProcessImaging(&list, plainOptions()));
    waitForFinish(runner);
    // The starting guess of 2 weighs as much as two photos, and six photos then report 1 each: (4
    // + 6) / 8 = 1.25.
    EXPECT_DOUBLE_EQ(runner.threadsPerPhoto(), (2.0 * 2 + 6) / (2 + 6));
    const int cores = std::max(1, QThread::idealThreadCount());
    // With 8 threads the limit goes from 4 photos to 6, as 8 / 1.25 is 6.4 and is rounded down.
    EXPECT_EQ(runner.maxInFlight(), std::max(1, int(cores / runner.threadsPerPhoto())));
}

TEST(BatchRunner, MemoryBudgetLimitsPhotosInFlight)
{
    // Photos whose size is unknown are counted at 64 MiB each.
    ScriptedWork script("SSSSSS");
    script.delayMs = [](int) { return 10; };
    ImageList list = script.list();
    BatchRunner runner;
    runner.setMaxInFlight(6);
    // The budget is 100 MiB. Two photos at 64 MiB would need 128, so only one fits although six
    // are allowed at once.
    runner.setMemoryBudget(100 << 20);
    runner.setPhotoWork(script.work());
    ASSERT_TRUE(runner.ProcessImaging(&list, plainOptions()));
    EXPECT_EQ(waitForFinish(runner).written, 6);
    // Each photo sleeps 10 ms, long enough for a second one to overlap it if the budget let it
    // start.
    EXPECT_EQ(script.maxRunning(), 1);
    EXPECT_LE(runner.peakBudgetUse(), 100 << 20);
}

TEST(BatchRunner, ErrorsRaisedByTheWorkBecomeTheEntryText)
{
    ImageList list;
    list.AddImage(QStringLiteral("/p/x.jpg"));
    list.AddImage(QStringLiteral("/p/y.jpg"));
    BatchRunner runner;
    // The exception is thrown on the photo's own thread. The runner has to catch it there, use its
    // text for the entry and go on with the other photo.
    runner.setPhotoWork([](const PhotoRequest &request) -> PhotoOutcome {
        if (request.listIndex == 0)
            throw std::runtime_error("disk on fire");
        PhotoOutcome outcome;
        outcome.success = true;
        outcome.metadataSkipped = true;
        return outcome;
    });
    ASSERT_TRUE(runner.ProcessImaging(&list, plainOptions()));
    // The refused call returns false and leaves the run in progress as it was.
    EXPECT_FALSE(runner.ProcessImaging(&list, plainOptions())); // already running
    const RunReport report = waitForFinish(runner);
    EXPECT_EQ(list.at(0).ErrorMessage, QStringLiteral("disk on fire"));
    // One photo that skipped its metadata is enough to set the flag and bring the ExifTool
    // sentence into the closing text.
    EXPECT_TRUE(report.metadataSkipped);
    EXPECT_TRUE(report.informativeText().contains(QStringLiteral("ExifTool was not found")));
}

TEST(BatchRunner, APhotoWritingTheSameFileStartsAfterTheEarlierOne)
{
    ImageList list;
    for (int i = 0; i < 4; ++i)
        list.AddImage(QStringLiteral("/p/%1/x.jpg").arg(i));
    std::mutex mutex;
    std::set<int> finished;
    bool earlierDoneAtStart = false;
    bool flagged = false;
    BatchRunner runner;
    runner.setMaxInFlight(4);
    // Entry i names the earlier row whose output file row i writes again, or -1 for none. Here row
    // 2 has to wait for row 0, while rows 1 and 3 are free.
    runner.setOutputPredecessors({-1, -1, 0, -1});
    runner.setPhotoWork([&](const PhotoRequest &request) {
        const int index = int(request.listIndex);
        if (index == 2) {
            std::lock_guard<std::mutex> lock(mutex);
            // Noted as photo 2 starts, before it does anything else, so it shows whether photo 0
            // was already done by then.
            earlierDoneAtStart = finished.count(0) == 1;
            flagged = request.replacesEarlierOutput;
        }
        if (index == 0) {
            // The earlier photo finishes after the free one beside it, so the
            // later one that writes its file would have started by then if
            // it were not held back.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            for (;;) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    // The lock covers only this look at the set. Kept during the sleep, it would
                    // stop photo 1 from adding itself.
                    if (finished.count(1))
                        break;
                }
                if (std::chrono::steady_clock::now() > until)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        std::lock_guard<std::mutex> lock(mutex);
        finished.insert(index);
        PhotoOutcome outcome;
        outcome.success = true;
        return outcome;
    });
    ASSERT_TRUE(runner.ProcessImaging(&list, plainOptions()));
    EXPECT_EQ(waitForFinish(runner).written, 4);
    EXPECT_TRUE(earlierDoneAtStart);
    EXPECT_TRUE(flagged);
}

TEST(BatchRunner, PagesWaitingForASlowPdfWriterStayFewHoweverLongTheBatch)
{
    // The same bound must hold for 12 and for 60 photos, which shows that the waiting pages do not
    // grow with the batch.
    for (int photos : {12, 60}) {
        ScriptedWork script(std::string(size_t(photos), 'S'));
        script.pdfPages = true;
        ImageList list = script.list();
        BatchRunner runner;
        runner.setMaxInFlight(8);
        runner.setPhotoWork(script.work());
        // Pages drawn and not yet added to the document, as the work made them.
        std::atomic<int> alive{0};
        int mostAlive = 0;
        std::mutex mutex;
        // Counts a page once it is drawn; addPdfPage takes it off again. Each thread compares the
        // value it got from its own increment, so the peak is not missed even if others change the
        // counter before the lock is taken.
        runner.setPhotoWork([&, work = script.work()](const PhotoRequest &request) {
            PhotoOutcome outcome = work(request);
            const int now = ++alive;
            std::lock_guard<std::mutex> lock(mutex);
            mostAlive = std::max(mostAlive, now);
            return outcome;
        });
        RunHooks hooks;
        hooks.addPdfPage = [&](const QImage &, QString *) {
            // A page takes 5 ms to add, while up to eight photos of about 1 ms each are drawn at
            // once. Pages would pile up if the runner did not hold photos back.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            --alive;
            return true;
        };
        hooks.finishPdf = [](QString *) { return QStringLiteral("/out/WatermarkedPhotos.pdf"); };
        runner.setHooks(hooks);
        ASSERT_TRUE(runner.ProcessImaging(&list, combinedPdfOptions()));
        const RunReport report = waitForFinish(runner);
        EXPECT_EQ(report.written, photos);
        EXPECT_LE(mostAlive, 8) << photos << " photos";
    }
}

TEST(BatchRunner, CountsAfterAStopTakeEveryFileThePhotosInFlightWrote)
{
    // Later photos are quicker, so when the run is stopped some are done
    // while an earlier one is still being worked on.
    ScriptedWork script(std::string(30, 'S'));
    // Every fourth row takes 60 ms and the others 5, so when row 4 is recorded, rows just after it
    // may be done but still waiting for their turn.
    script.delayMs = [](int index) { return index % 4 == 0 ? 60 : 5; };
    ImageList list = script.list();
    BatchRunner runner;
    runner.setMaxInFlight(4);
    runner.setPhotoWork(script.work());
    QObject::connect(&runner, &BatchRunner::entryFinished, [&](int row) {
        if (row == 4)
            runner.CancelProcessingAction();
    });
    ASSERT_TRUE(runner.ProcessImaging(&list, plainOptions()));
    const RunReport report = waitForFinish(runner);
    EXPECT_EQ(report.outcome, RunReport::Outcome::Cancelled);
    int shownWritten = 0;
    for (const Image &entry : list.entries())
        shownWritten += entry.StsImage == ImageStatus::Written ? 1 : 0;
    // Every photo here succeeds, so each one that started wrote a file. The report and the list
    // must both count it, even if it finished after the cancel.
    EXPECT_EQ(report.written, script.totalCalls());
    EXPECT_EQ(shownWritten, script.totalCalls());
    // Rows 0 to 4 make five photos at the cancel. More than five means that some in flight were
    // counted too.
    EXPECT_GT(report.written, 5);
}

TEST(BatchRunner, MetadataFailuresAndReplacedFilesAreCounted)
{
    ScriptedWork script("SSSS");
    ImageList list = script.list();
    BatchRunner runner;
    runner.setMaxInFlight(4);
    runner.setPhotoWork([work = script.work()](const PhotoRequest &request) {
        PhotoOutcome outcome = work(request);
        if (request.listIndex == 1)
            outcome.metadataError = QStringLiteral("Error: boom");
        return outcome;
    });
    // Row 3 names row 2, the latest writer of the file, rather than row 0.
    runner.setOutputPredecessors({-1, -1, 0, 2}); // rows 0, 2 and 3 write one file
    ASSERT_TRUE(runner.ProcessImaging(&list, plainOptions()));
    const RunReport report = waitForFinish(runner);
    EXPECT_EQ(report.written, 4);
    // Rows 2 and 3 each replace an earlier output, so four photos leave 4 - 2 = 2 files, as the
    // closing text below says.
    EXPECT_EQ(report.replaced, 2);
    EXPECT_EQ(report.metadataFailed, 1);
    // Lost metadata counts as a problem for the report, yet the photo's entry stays Written and
    // carries the reason.
    EXPECT_TRUE(report.hasProblems());
    EXPECT_EQ(list.at(1).StsImage, ImageStatus::Written);
    EXPECT_EQ(list.at(1).ErrorMessage, QStringLiteral("Written without its metadata: Error: boom"));
    EXPECT_TRUE(report.informativeText().contains(
        QStringLiteral("4 photos, 2 files written, 2 replaced by a later photo of the same name")))
        << report.informativeText().toStdString();
    EXPECT_TRUE(report.informativeText().contains(QStringLiteral("without its metadata")));
}

TEST(BatchRunner, PhotosStartedAheadAreCountedInPhotosNotRows)
{
    // One shard of four: only every fourth row is this run's photo.
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += "SUUU";
    // Forty rows hold ten photos, at rows 0, 4, 8 and so on to 36.
    ScriptedWork script(rows);
    std::atomic<int> startedMeanwhile{-1};
    // The first photo is slow; the photos after it go on starting while it
    // runs, as many as the window holds, however many rows lie between them.
    script.delayMs = [&](int index) {
        if (index != 0)
            return 1;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The total includes photo 0 itself, so it waits until four others have started, or five
        // seconds at most.
        while (script.totalCalls() < 5 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Takes photo 0 off again: five starts give 4, the least the final check accepts.
        startedMeanwhile = script.totalCalls() - 1;
        return 0;
    };
    ImageList list = script.list();
    BatchRunner runner;
    // Photo 0 keeps one of the two places busy, so the other photos pass through the second one
    // after another.
    runner.setMaxInFlight(2);
    runner.setPhotoWork(script.work());
    ASSERT_TRUE(runner.ProcessImaging(&list, plainOptions()));
    const RunReport report = waitForFinish(runner);
    EXPECT_EQ(report.written, 10);
    EXPECT_GE(startedMeanwhile.load(), 4);
}

TEST(BatchRunner, AnInterruptWhileTheRunFinishesIsReportedAndKeepsWhatWasWritten)
{
    ScriptedWork script("SSS");
    script.pdfPages = true;
    ImageList list = script.list();
    BatchRunner runner;
    runner.setPhotoWork(script.work());
    RunHooks hooks;
    hooks.addPdfPage = [](const QImage &, QString *) { return true; };
    // The PDF is finished only once the interrupt has come, so the interrupt
    // always lands while the run finishes.
    std::atomic<bool> interrupted{false};
    // Waits until the interrupt has been made. If this hook blocked the event loop that delivers
    // the timer, the wait would run its full five seconds before the cancel could come.
    hooks.finishPdf = [&interrupted](QString *) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!interrupted && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return QStringLiteral("/out/WatermarkedPhotos.pdf");
    };
    runner.setHooks(hooks);
    QObject::connect(&runner, &BatchRunner::stateChanged, [&](BatchRunner::State state) {
        // Posted rather than called, so the cancel arrives after the state change has been fully
        // announced.
        if (state == BatchRunner::State::Finishing)
            QTimer::singleShot(0, &runner, [&runner, &interrupted] {
                runner.CancelProcessingAction();
                interrupted = true;
            });
    });
    ASSERT_TRUE(runner.ProcessImaging(&list, combinedPdfOptions()));
    const RunReport report = waitForFinish(runner);
    // All photos were done by then, so the outcome is Cancelled but the document's path and the
    // three written photos stay in the report. A cancel during the photos discards the document
    // instead.
    EXPECT_EQ(report.outcome, RunReport::Outcome::Cancelled);
    EXPECT_EQ(report.pdfPath, QStringLiteral("/out/WatermarkedPhotos.pdf"));
    EXPECT_EQ(report.written, 3);
}

// Photos with a QR code too small to scan are named in list order, the first
// ten of them; failed photos are not among them.
TEST(BatchRunner, NamesTheFirstPhotosWithAQRCodeTooSmallToScan)
{
    ScriptedWork script("SFSSSSSSSSSSSSS");
    ImageList list = script.list();
    BatchRunner runner;
    runner.setMaxInFlight(4);
    // Every third row is slower, so photos finish out of list order while the names must still
    // come in order.
    script.delayMs = [](int index) { return index % 3 == 0 ? 20 : 1; };
    runner.setPhotoWork([work = script.work()](const PhotoRequest &request) {
        PhotoOutcome outcome = work(request);
        // Only row 2 has a readable code. Failed row 1 is flagged as well, to show that a failure
        // is left out regardless.
        outcome.qrTooSmall = request.listIndex != 2;
        return outcome;
    });
    ASSERT_TRUE(runner.ProcessImaging(&list, plainOptions()));
    const RunReport report = waitForFinish(runner);
    // Fifteen rows less the failed one and the readable one make 13. Ten are named, 0 and 3 to 11,
    // and the last three are only counted.
    EXPECT_EQ(report.qrTooSmallPhotos.size(), 13);
    EXPECT_EQ(report.qrTooSmallText(),
              QStringLiteral("QR code too small to scan on 13 photos: 0.jpg, 3.jpg, 4.jpg, 5.jpg, "
                             "6.jpg, 7.jpg, 8.jpg, 9.jpg, 10.jpg, 11.jpg and 3 more"));
    EXPECT_TRUE(report.informativeText().endsWith(QLatin1Char('\n') + report.qrTooSmallText()));

    RunReport one;
    // A percent sign in a file name has to come through unchanged, and a single photo gets the
    // singular wording.
    one.qrTooSmallPhotos = {QStringLiteral("100%.jpg")};
    EXPECT_EQ(one.qrTooSmallText(),
              QStringLiteral("QR code too small to scan on 1 photo: 100%.jpg"));
    EXPECT_TRUE(RunReport().qrTooSmallText().isEmpty());
    // A code too small to scan is mentioned in the text but does not count as a problem.
    EXPECT_FALSE(one.hasProblems());
}

// A photo written from the first frame of an animation says so on its entry
// and in the closing report, without counting as a failure.
TEST(BatchRunner, TellsWhichPhotosGaveOnlyTheirFirstFrame)
{
    ScriptedWork script("SSF");
    ImageList list = script.list();
    BatchRunner runner;
    const QString warning =
        QStringLiteral("The photo is an animation; only its first frame is used.");
    runner.setPhotoWork([work = script.work(), warning](const PhotoRequest &request) {
        PhotoOutcome outcome = work(request);
        // Row 1 gets both a warning and a metadata error, so that the order of the two in the
        // entry can be checked: the warning first, then the error on a line of its own.
        if (request.listIndex == 1) {
            outcome.warning = warning;
            outcome.metadataError = QStringLiteral("ExifTool choked");
        }
        return outcome;
    });
    ASSERT_TRUE(runner.ProcessImaging(&list, plainOptions()));
    const RunReport report = waitForFinish(runner);
    EXPECT_TRUE(list.at(0).ErrorMessage.isEmpty());
    EXPECT_EQ(list.at(1).StsImage, ImageStatus::Written);
    EXPECT_EQ(list.at(1).ErrorMessage,
              warning + QStringLiteral("\nWritten without its metadata: ExifTool choked"));
    // The report names the photo by its file name without the folder.
    EXPECT_EQ(report.firstFramePhotos, QStringList{QStringLiteral("1.jpg")});
    EXPECT_TRUE(report.informativeText().endsWith(
        QStringLiteral("\nOnly the first frame or page was used of 1 photo: 1.jpg")));
}

TEST(BatchRunner, TheReportCountsPhotosThatKeptTheirJpegDataAndNamesEachReasonOnce)
{
    ImageList list;
    for (int i = 0; i < 5; ++i)
        list.AddImage(QStringLiteral("/p/%1.jpg").arg(i));
    BatchRunner runner;
    runner.setPhotoWork([](const PhotoRequest &request) {
        PhotoOutcome outcome;
        outcome.success = request.listIndex != 4; // a failure counts for neither
        outcome.outputPath = QStringLiteral("/out/%1.jpg").arg(request.listIndex);
        // Rows 0 and 1 keep their data, with row 0 grey. Rows 2 to 4 give the same reason for not
        // keeping it, but row 4 fails, so the reason is counted twice and not three times.
        if (request.listIndex < 2) {
            outcome.keptJpegData = true;
            outcome.keptGreyJpegData = request.listIndex == 0;
        } else
            outcome.jpegDataNotKept = QStringLiteral("it is a CMYK JPEG");
        return outcome;
    });
    OutputOptions options = plainOptions();
    // The option is on for this run; the sentence checked below tells how it turned out for the
    // four written photos.
    options.KeepJpegData = true;
    ASSERT_TRUE(runner.ProcessImaging(&list, options));
    const RunReport report = waitForFinish(runner);
    EXPECT_EQ(report.keptJpegData, 2);
    EXPECT_EQ(report.jpegDataNotKept.value(QStringLiteral("it is a CMYK JPEG")), 2);
    // Equal reasons are merged into one, with its count in brackets. The grey photo is one of the
    // 2 kept, so the numbers add up to four: 2 kept and 2 written as usual.
    EXPECT_TRUE(report.informativeText().contains(
        QStringLiteral("2 photos kept their original JPEG data outside the watermarks. 2 were "
                       "written as usual, because it is a CMYK JPEG (2). 1 greyscale photo "
                       "keeps its grey coding; its watermarks are grey.")))
        << report.informativeText().toStdString();
    EXPECT_EQ(report.keptGreyJpegData, 1);
}
