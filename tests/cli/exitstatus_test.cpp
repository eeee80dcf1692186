/*
 * Checks the exit status worked out from a finished run. A RunEnd holds the run's report, the
 * number of failures allowed and the problems met outside the report. Failed photos are weighed
 * against the allowance, while a run that could not finish its work gets its own status whatever
 * the allowance.
 */
#include "cli/exitstatus.h"

#include <gtest/gtest.h>

TEST(ExitStatus, TellsBadPhotosFromARunThatCouldNotFinish)
{
    struct Case {
        const char *what;
        RunReport::Outcome outcome;
        int failed;
        int metadataFailed;
        bool metadataSkipped;
        bool pdfFailed;
        bool reportFailed;
        int maxFailures;
        int status;
    };
    using O = RunReport::Outcome;
    // Failed photos and failed metadata are added up: 2 + 1 is within a limit of 3, and 3 is
    // beyond a limit of 2. Missing ExifTool gives 3 even with 5 failures allowed, and an
    // interrupted run gives 130 although its report was not written either.
    const Case cases[] = {
        {"all written", O::Completed, 0, 0, false, false, false, 0, 0},
        {"a failed photo", O::Completed, 1, 0, false, false, false, 0, 1},
        {"written without metadata", O::Completed, 0, 1, false, false, false, 0, 1},
        {"within --max-failures", O::Completed, 2, 1, false, false, false, 3, 0},
        {"at --max-failures", O::Completed, 2, 0, false, false, false, 2, 0},
        {"beyond --max-failures", O::Completed, 3, 0, false, false, false, 2, 1},
        {"ExifTool missing", O::Completed, 0, 0, true, false, false, 5, 3},
        {"combined PDF not written", O::Completed, 0, 0, false, true, false, 0, 3},
        {"report not written", O::Completed, 0, 0, false, false, true, 0, 3},
        {"stopped after failures", O::Stopped, 3, 0, false, false, false, 10, 3},
        {"interrupted", O::Cancelled, 1, 0, true, false, true, 0, 130},
    };
    // One failure is well within the 5 allowed, yet a storage failure still makes the run
    // incomplete.
    RunEnd full;
    full.report.failed = 1;
    full.report.ProcessResult = false;
    full.maxFailures = 5;
    full.storageFailures = 1;
    EXPECT_EQ(exitStatusOf(full), ExitStatus::kIncomplete) << "a full disk";
    // Two unreadable marks count as two failures: too many for the default limit, but accepted at
    // a limit of 2.
    RunEnd unreadableMark;
    unreadableMark.report.markUnreadablePhotos = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")};
    EXPECT_EQ(exitStatusOf(unreadableMark), ExitStatus::kFailedPhotos) << "marks unreadable";
    unreadableMark.maxFailures = 2;
    EXPECT_EQ(exitStatusOf(unreadableMark), ExitStatus::kDone) << "within --max-failures";
    for (const Case &c : cases) {
        RunEnd end;
        end.report.outcome = c.outcome;
        end.report.failed = c.failed;
        end.report.ProcessResult = c.failed == 0;
        end.report.metadataFailed = c.metadataFailed;
        end.report.metadataSkipped = c.metadataSkipped;
        if (c.pdfFailed)
            end.report.pdfError = QStringLiteral("No space left on device");
        end.reportWriteFailed = c.reportFailed;
        end.maxFailures = c.maxFailures;
        EXPECT_EQ(exitStatusOf(end), c.status) << c.what;
    }
}
