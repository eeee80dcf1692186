#pragma once
// Runs a per-row operation over an image in bands of rows, on the calling
// thread and on helpers taken from the current core budget (corebudget.h):
// within a run no more threads are kept busy than the run's cores, and no
// thread is started for the call.

#include <functional>

// Calls `work(firstRow, endRow)` for consecutive bands covering [0, rows).
// Bands run concurrently; `work` must only touch its own rows. Small jobs run
// on the calling thread. Returns once every band is done.
void forEachRowBand(int rows, int rowWidth, const std::function<void(int, int)> &work);
