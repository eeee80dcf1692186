// The output resize of a 24 MP photo: 3000 x 2000 (a 6000 x 4000 JPEG decoded
// at half size) and 6000 x 4000 reduced to 2048 px, and an enlargement to 150 %.
#include "rendering/lanczosresampler.h"

#include <QImage>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

// Lays three slow gradients under noise, so neighbouring pixels differ as in a grainy photo. The
// fixed seed gives each run the same pixels, which keeps timings comparable.
QImage grainyPhoto(int width, int height)
{
    QImage photo(width, height, QImage::Format_RGB32);
    QRandomGenerator grain(7);
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = int(grain.bounded(32));
            line[x] = qRgb((x / 7 + n) & 255, (y / 5 + n) & 255, (x + y + n) & 255);
        }
    }
    return photo;
}

// Builds the photo before the timed loop, so only the resampling is measured.
void resize(benchmark::State &state, QSize from, QSize to)
{
    const QImage photo = grainyPhoto(from.width(), from.height());
    for (auto _ : state)
        benchmark::DoNotOptimize(lanczosResized(photo, to));
    // The rate counts source pixels: a 3000 x 2000 input adds 6.0 per iteration, which the library
    // multiplies by the iterations and divides by the time.
    state.counters["Mpx_in/s"] = benchmark::Counter(double(from.width()) * from.height() / 1e6,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

// 2000 * 2048 / 3000 is 1365.3, hence the height 1365. Wall time also covers work done on other
// threads.
BENCHMARK_CAPTURE(resize, half_decode_to_2048, QSize(3000, 2000), QSize(2048, 1365))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(resize, full_to_2048, QSize(6000, 4000), QSize(2048, 1365))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(resize, enlarge_150, QSize(2000, 1500), QSize(3000, 2250))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
