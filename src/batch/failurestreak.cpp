/*
 * Replays the known and expected outcomes on the failure streak, up to the candidate itself, to
 * see whether the prompt falls due.
 */
#include "batch/failurestreak.h"

#include <cstddef>

namespace {
// The prompt comes when exactly this many photos in a row failed.
constexpr int kPromptStreak = 3;
} // namespace

bool promptExpectedBefore(int streak, const std::vector<KnownOutcome> &ahead, bool promptAnswered)
{
    for (std::size_t k = 0; k <= ahead.size(); ++k) {
        if (streak == kPromptStreak && !(k == 0 && promptAnswered))
            return true;
        if (k == ahead.size())
            break;
        switch (ahead[k]) {
        case KnownOutcome::Unchecked:
            break;
        case KnownOutcome::Written:
            streak = 0;
            break;
        case KnownOutcome::Failed:
            ++streak;
            break;
        case KnownOutcome::Pending:
            // With a streak of 2, a pending photo makes it 3 and holds the candidate back; after a
            // success it stays 0.
            streak = streak > 0 ? streak + 1 : 0;
            break;
        }
    }
    return false;
}
