#pragma once
// The text of orlisk-batch's progress bar: how far the run is, how long it
// has taken, how fast it goes and how long it will still take.

#include <QString>
#include <cstdint>

struct ProgressState {
    int64_t done = 0;  // photos finished (written, skipped or failed)
    int64_t total = 0; // photos this run works on
    int64_t failed = 0;
    int64_t elapsedMs = 0; // since the run started
};

// "[#####.........] 12/40 photos, 1 failed, 0:42 elapsed, 2.3 photos/s,
// 1:43 left"; the rate and the time left once a photo is done.
QString progressLine(const ProgressState &state, int barWidth = 30);

// "0:42", "12:05", "3:12:05".
QString clockText(int64_t seconds);
