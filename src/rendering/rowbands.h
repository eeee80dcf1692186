#pragma once
// Runs a per-row operation over an image in bands of rows on all cores. The
// core links Qt Core and Gui only, so this uses plain std::thread workers that
// pull band indices from a shared counter.

#include <functional>

// Calls `work(firstRow, endRow)` for consecutive bands covering [0, rows).
// Bands run concurrently; `work` must only touch its own rows. Small jobs run
// on the calling thread.
void forEachRowBand(int rows, int rowWidth, const std::function<void(int, int)> &work);
