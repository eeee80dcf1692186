// Per-photo costs of the invisible mark on a 24 MP photo: measuring and
// marking it band by band as the streamed paths do, and the check that
// reads the mark back from the JPEG file written.
//
// Uses the first photo of $BENCH_DATA/p24 (default /tmp/bench-data) when
// there is one, else a grainy synthetic photo of the same size.

#include "batch/markreader.h"
#include "batch/photodecoder.h"
#include "grainyphoto.h"
#include "rendering/invisiblemark.h"
#include "rendering/markdetector.h"

#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kText = QStringLiteral("Ph-2026");

QImage photo24()
{
    const QByteArray data = qgetenv("BENCH_DATA");
    const QString folder =
        data.isEmpty() ? QStringLiteral("/tmp/bench-data") : QString::fromLocal8Bit(data);
    QImage real(folder + QStringLiteral("/p24/p24_01.jpg"));
    if (!real.isNull())
        return real.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return grainyPhoto24(QImage::Format_ARGB32_Premultiplied);
}

const QImage &source()
{
    static const QImage image = photo24();
    return image;
}

// Measures and marks in bands of 64 rows, as the streamed JPEG path does.
void markInBands(QImage &image)
{
    InvisibleMarkBands marker(image.size(), kText);
    constexpr int kBand = 64;
    int marked = 0;
    for (int first = 0; first < image.height(); first += kBand) {
        const int rows = std::min(kBand, image.height() - first);
        QImage band(image.scanLine(first), image.width(), rows, image.bytesPerLine(),
                    image.format());
        marker.measure(band, first);
        const int stop = marker.markableEnd();
        if (stop > marked) {
            QImage part(image.scanLine(marked), image.width(), stop - marked, image.bytesPerLine(),
                        image.format());
            marker.mark(part, marked);
            marked = stop;
        }
    }
}

void BM_MarkBands24MP(benchmark::State &state)
{
    QImage image = source().copy();
    for (auto _ : state) {
        state.PauseTiming();
        image = source().copy();
        state.ResumeTiming();
        markInBands(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_MarkBands24MP)->Unit(benchmark::kMillisecond);

struct MarkedFile {
    QTemporaryDir dir;
    QString path;
    MarkedFile()
    {
        QImage image = source().copy();
        markInBands(image);
        path = dir.filePath(QStringLiteral("marked.jpg"));
        image.convertToFormat(QImage::Format_RGB32).save(path, "jpeg", 90);
    }
};

void BM_MarkCheck24MP(benchmark::State &state)
{
    static MarkedFile file;
    const QSize size = source().size();
    bool reads = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(reads = markReadsBackFromFile(file.path, size, kText));
    if (!reads)
        state.SkipWithError("the mark did not read back");
}
BENCHMARK(BM_MarkCheck24MP)->Unit(benchmark::kMillisecond);

// The check's two halves: decoding the file at a quarter of its size, and
// reading the mark from those pixels.
void BM_MarkCheckDecode24MP(benchmark::State &state)
{
    static MarkedFile file;
    for (auto _ : state)
        benchmark::DoNotOptimize(decodePhoto(file.path, 4).image.width());
}
BENCHMARK(BM_MarkCheckDecode24MP)->Unit(benchmark::kMillisecond);

void BM_MarkCheckRead24MP(benchmark::State &state)
{
    static MarkedFile file;
    const QImage decoded = decodePhoto(file.path, 4).image;
    const QSize size = source().size();
    bool reads = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(reads = invisibleMarkReadsBack(decoded, size, kText));
    if (!reads)
        state.SkipWithError("the mark did not read back");
}
BENCHMARK(BM_MarkCheckRead24MP)->Unit(benchmark::kMillisecond);

} // namespace
