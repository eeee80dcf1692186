#pragma once
// Decides how far ahead of the photos already recorded the run driver may
// start photos without running past a "Successive Fail" prompt the user has
// not answered yet.

#include <vector>

enum class KnownOutcome { Unchecked, Written, Failed, Pending };

// `streak` is the number of failures in a row recorded so far; `ahead` the
// outcomes of the photos between the next one to record and the candidate
// (excluded), in list order. A pending photo is expected to go the way of the
// photo before it: failures tend to come in bursts (a full disk, a folder that
// cannot be written), successes in long runs. Returns true when the prompt is
// expected before the candidate or before any photo on the way to it.
// `promptAnswered` tells that the prompt before the next photo to record has
// already been answered with "OK".
bool promptExpectedBefore(int streak, const std::vector<KnownOutcome> &ahead, bool promptAnswered);
