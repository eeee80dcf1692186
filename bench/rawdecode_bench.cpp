// Developing a 24 MP camera raw: the batch's full-size development, the
// preview's half-size one, and how long reading only its size takes (done
// for every raw before a run and for every preview).

#include "batch/photodecoder.h"
#include "batch/rawdecoder.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A LONG directory entry of `tag` holding `value`, little-endian.
QByteArray longEntry(uint16_t tag, uint32_t value)
{
    QByteArray entry(12, '\0');
    const auto put = [&entry](int at, uint32_t v, int size) {
        for (int i = 0; i < size; ++i)
            entry[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put(0, tag, 2);
    put(2, 4, 2);
    put(4, 1, 4);
    put(8, value, 4);
    return entry;
}

// The test DNG's directories (its sensor data is last in the file) with a
// 6000 x 4000 sensor of smooth light and grain behind them.
struct BigRaw {
    QTemporaryDir dir;
    QString path;
    BigRaw()
    {
        QFile fixture(QStringLiteral(ORLISK_SOURCE_DIR "/tests/fixtures/photos/colour-chart.dng"));
        fixture.open(QIODevice::ReadOnly);
        QByteArray bytes = fixture.readAll();
        const int width = 6000;
        const int height = 4000;
        const qsizetype sensorBytes = qsizetype(width) * height * 2;
        bytes.chop(240 * 160 * 2);
        const std::pair<QByteArray, QByteArray> edits[] = {
            {longEntry(256, 240), longEntry(256, width)},
            {longEntry(257, 160), longEntry(257, height)},
            {longEntry(278, 160), longEntry(278, height)},
            {longEntry(279, 240 * 160 * 2), longEntry(279, uint32_t(sensorBytes))},
        };
        for (const auto &[from, to] : edits)
            bytes.replace(bytes.indexOf(from), 12, to);
        QByteArray sensor(sensorBytes, '\0');
        auto *samples = reinterpret_cast<uint16_t *>(sensor.data());
        QRandomGenerator random(7);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                samples[size_t(y) * width + x] =
                    uint16_t(256 + (x * 2 + y) + int(random.bounded(200)));
        path = dir.filePath(QStringLiteral("p24.dng"));
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes + sensor);
    }
};

const QString &bigRaw()
{
    static BigRaw raw;
    return raw.path;
}

void BM_RawDevelop24MP(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(decodePhoto(bigRaw()).image.width());
}
BENCHMARK(BM_RawDevelop24MP)->Unit(benchmark::kMillisecond);

void BM_RawDevelopHalf24MP(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeRawPhoto(bigRaw(), true).image.width());
}
BENCHMARK(BM_RawDevelopHalf24MP)->Unit(benchmark::kMillisecond);

void BM_RawPixelSize(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(photoPixelSize(bigRaw()).width());
}
BENCHMARK(BM_RawPixelSize)->Unit(benchmark::kMicrosecond);

} // namespace
