/*
 * Table-driven check of whether a failure prompt should be expected, given the failures counted so
 * far, the outcomes of the photos ahead and whether the current prompt was answered.
 */
#include "batch/failurestreak.h"

#include <gtest/gtest.h>

TEST(PromptExpectedBefore, FollowsTheStreakThroughKnownAndPendingPhotos)
{
    using K = KnownOutcome;
    struct Case {
        const char *name;
        int streak;
        std::vector<KnownOutcome> ahead;
        bool answered;
        bool expected;
    };
    // Pending photos extend a run but do not start one: four of them after a streak of 0 expect no
    // prompt, while 1 plus two pending makes three and does. A written photo ends the run, so 2,
    // written, pending stays short of three.
    const Case cases[] = {
        {"nothing failed, many pending",
         0,
         {K::Pending, K::Pending, K::Pending, K::Pending},
         false,
         false},
        {"prompt due now", 3, {}, false, true},
        {"prompt due now, answered", 3, {}, true, false},
        {"answered, then an unchecked photo keeps the count", 3, {K::Unchecked}, true, true},
        {"fourth failure raises nothing", 3, {K::Failed}, true, false},
        {"two failed, one pending follows them", 2, {K::Pending}, false, true},
        {"two failed, a success in between", 2, {K::Written, K::Pending}, false, false},
        {"known failures reach three", 0, {K::Failed, K::Failed, K::Failed}, false, true},
        {"one failure, pending photos continue it", 1, {K::Pending, K::Pending}, false, true},
        {"one failure, one pending", 1, {K::Pending}, false, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(promptExpectedBefore(c.streak, c.ahead, c.answered), c.expected) << c.name;
}
