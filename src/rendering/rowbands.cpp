#include "rendering/rowbands.h"

#include "rendering/corebudget.h"
#include "rendering/threadhandoff.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace {
// About 64K pixels per band: small enough that a band's float buffers stay in
// the core's cache, large enough that the shared counter is rarely touched.
constexpr long long kPixelsPerBand = 1 << 16;
// Below this many pixels handing bands to helpers costs more than it gains.
constexpr long long kPixelsPerThread = 1 << 18;

// The bands of one call, shared with its helpers. A helper that starts only
// after the caller has returned finds no band left and never touches `work`.
struct Bands {
    int rows = 0;
    int bandRows = 1;
    int count = 0;
    const std::function<void(int, int)> *work = nullptr;
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable allDone;
    int done = 0; // bands finished or given up, under `mutex`

    void drain()
    {
        for (int band = next++; band < count; band = next++) {
            const int first = band * bandRows;
            (*work)(first, std::min(rows, first + bandRows));
            finish(1);
        }
    }
    void finish(int bands)
    {
        std::lock_guard<std::mutex> lock(mutex);
        done += bands;
        if (done >= count)
            allDone.notify_all();
    }
    // Claims every band nobody has started, so the wait below ends with the
    // bands in progress.
    void giveUpTheRest()
    {
        const int claimed = next.exchange(count);
        if (claimed < count)
            finish(count - claimed);
    }
    void wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        allDone.wait(lock, [this] { return done >= count; });
    }
};

} // namespace

void forEachRowBand(int rows, int rowWidth, const std::function<void(int, int)> &work)
{
    if (rows <= 0)
        return;
    const long long width = std::max(1, rowWidth);
    const int bandRows = int(std::clamp<long long>(kPixelsPerBand / width, 1, rows));
    const int bandCount = (rows + bandRows - 1) / bandRows;
    const long long pixels = width * rows;
    const int threads = int(std::min<long long>(
        {std::max(1, QThread::idealThreadCount()), bandCount, 1 + pixels / kPixelsPerThread}));
    if (threads <= 1) {
        work(0, rows);
        return;
    }

    auto bands = std::make_shared<Bands>();
    bands->rows = rows;
    bands->bandRows = bandRows;
    bands->count = bandCount;
    bands->work = &work;
    CoreBudget *budget = CoreBudget::current();
    for (int helper = 1; helper < threads; ++helper) {
        if (budget) {
            if (!budget->takeSpare())
                break;
            budget->startHelper([bands] { bands->drain(); });
        } else {
            startHandedOff(*QThreadPool::globalInstance(), [bands] { bands->drain(); });
        }
    }
    try {
        bands->drain();
    } catch (...) {
        // Helpers still working on a band read `work`: wait for them first.
        bands->finish(1);
        bands->giveUpTheRest();
        bands->wait();
        throw;
    }
    bands->wait();
}
