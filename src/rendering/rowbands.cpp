#include "rendering/rowbands.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {
// About 64K pixels per band: small enough that a band's float buffers stay in
// the core's cache, large enough that the shared counter is rarely touched.
constexpr long long kPixelsPerBand = 1 << 16;
// Below this many pixels the cost of starting threads outweighs the work.
constexpr long long kPixelsPerThread = 1 << 18;
} // namespace

void forEachRowBand(int rows, int rowWidth, const std::function<void(int, int)> &work)
{
    if (rows <= 0)
        return;
    const long long width = std::max(1, rowWidth);
    const int bandRows = int(std::clamp<long long>(kPixelsPerBand / width, 1, rows));
    const int bands = (rows + bandRows - 1) / bandRows;
    const long long pixels = width * rows;
    const int threads = int(std::min<long long>(
        {std::max(1, QThread::idealThreadCount()), bands, 1 + pixels / kPixelsPerThread}));
    if (threads <= 1) {
        work(0, rows);
        return;
    }

    std::atomic<int> next{0};
    auto drain = [&]() {
        for (int band = next++; band < bands; band = next++) {
            const int first = band * bandRows;
            work(first, std::min(rows, first + bandRows));
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    for (int i = 1; i < threads; ++i)
        pool.emplace_back(drain);
    drain();
    for (std::thread &t : pool)
        t.join();
}
