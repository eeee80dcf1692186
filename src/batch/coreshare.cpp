/*
 * Keeps one process-wide count of busy threads, which Busy raises unconditionally and takeSpare()
 * only below the core count.
 */
#include "batch/coreshare.h"

#include <QThread>
#include <algorithm>
#include <atomic>

namespace {

std::atomic<int> busyThreads{0};

} // namespace

CoreShare::Busy::Busy()
{
    ++busyThreads;
}

CoreShare::Busy::~Busy()
{
    --busyThreads;
}

bool CoreShare::takeSpare()
{
    const int cores = std::max(1, QThread::idealThreadCount());
    int busy = busyThreads.load();
    while (busy < cores) {
        // A failed exchange reloads busy, so the limit is tested again.
        if (busyThreads.compare_exchange_weak(busy, busy + 1))
            return true;
    }
    return false;
}

void CoreShare::giveBack()
{
    --busyThreads;
}
