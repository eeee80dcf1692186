// Per-photo costs of the batch output path on a 24 MP photo: decoding with
// the colour check, each encoder, and the whole pipeline without watermarks.

#include "batch/imageencoder.h"
#include "batch/photodecoder.h"
#include "batch/photopipeline.h"
#include "grainyphoto.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds the image on the first call and hands out the same one afterwards. Its grain comes from a
// fixed seed, so separate runs work on equal pixels.
const QImage &photo24()
{
    static const QImage image = grainyPhoto24();
    return image;
}

// Owns the temporary folder that holds the source JPEG and the pipeline's output; destroying it
// deletes both.
struct BenchFolder {
    QTemporaryDir dir;
    QString jpeg;
    BenchFolder()
    {
        jpeg = dir.filePath(QStringLiteral("p24.jpg"));
        photo24().save(jpeg, "jpeg", 92);
    }
};

// Created on first use, so a run filtered to the encoders writes no JPEG.
BenchFolder &folder()
{
    static BenchFolder instance;
    return instance;
}

void BM_Decode24MP(benchmark::State &state)
{
    // Fetched before the loop so that making the JPEG is not timed.
    const QString path = folder().jpeg;
    for (auto _ : state)
        benchmark::DoNotOptimize(decodePhoto(path).image.width());
}
BENCHMARK(BM_Decode24MP)->Unit(benchmark::kMillisecond);

void BM_Encode24MP(benchmark::State &state, const char *format)
{
    const QImage &image = photo24();
    const QString extension = QString::fromLatin1(format);
    for (auto _ : state) {
        // A new buffer each time, so its size is that of one encoding.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QString error;
        encodeImage(image, extension, 90, 300, &buffer, &error);
        // Overwritten on each pass, not summed: the last encoding's size in units of 1,000,000
        // bytes.
        state.counters["MB"] = double(buffer.size()) / 1e6;
    }
}
BENCHMARK_CAPTURE(BM_Encode24MP, jpg, "jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode24MP, png, "png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode24MP, gif, "gif")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode24MP, pdf, "pdf")->Unit(benchmark::kMillisecond);

void BM_ProcessPhoto24MP(benchmark::State &state)
{
    PhotoJob job;
    job.sourcePath = folder().jpeg;
    job.options.OutputPath = folder().dir.filePath(QStringLiteral("out"));
    job.options.OutputFormat = QStringLiteral("jpg");
    job.options.Rename = true;
    job.options.RenameFormat = QStringLiteral("[O]-out");
    QDir().mkpath(job.options.OutputPath);
    // Arg(0) keeps the full size; Arg(1) asks for a longer side of 2048, about 2048 x 1365 from
    // 6000 x 4000.
    job.options.ResizeImage = state.range(0) != 0;
    job.options.ResizeType = ResizeLongerSide;
    job.options.LongestsideSize = 2048;
    for (auto _ : state)
        benchmark::DoNotOptimize(processPhoto(job).success);
}
BENCHMARK(BM_ProcessPhoto24MP)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
