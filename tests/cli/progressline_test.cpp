/*
 * Checks the exact text of the progress line and its clock against fixed inputs, with the elapsed
 * time given in milliseconds.
 */
#include "cli/progressline.h"

#include <gtest/gtest.h>

TEST(ProgressLine, ShowsElapsedTimeRateAndTimeLeft)
{
    struct Case {
        ProgressState state;
        const char *line;
    };
    // Time left comes from the average pace so far: 10 of 40 photos in 4 s leave 30 at 2.5 a
    // second, so 12 s. The bar rounds 2.5 of its ten cells down to 2.
    const Case cases[] = {
        {{0, 40, 0, 900}, "[..........] 0/40 photos, 0:00 elapsed"},
        {{10, 40, 0, 4000}, "[##........] 10/40 photos, 0:04 elapsed, 2.5 photos/s, 0:12 left"},
        {{20, 40, 3, 60000},
         "[#####.....] 20/40 photos, 3 failed, 1:00 elapsed, 0.3 photos/s, 1:00 left"},
        {{40, 40, 0, 2000}, "[##########] 40/40 photos, 0:02 elapsed, 20 photos/s"},
        {{1, 1000, 0, 7200000},
         "[..........] 1/1000 photos, 2:00:00 elapsed, 0.0 photos/s, 1998:00:00 left"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(progressLine(c.state, 10), QString::fromUtf8(c.line)) << c.line;
}

TEST(ProgressLine, ClockText)
{
    EXPECT_EQ(clockText(0), QStringLiteral("0:00"));
    EXPECT_EQ(clockText(59), QStringLiteral("0:59"));
    EXPECT_EQ(clockText(725), QStringLiteral("12:05"));
    EXPECT_EQ(clockText(11525), QStringLiteral("3:12:05"));
}
