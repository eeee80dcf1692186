// Filters, border and shadow, QR codes and shapes on a 6000 x 4000 photo.
// Each benchmark also reports "x_decode": its time per run over the time to
// decode the same photo from JPEG, measured in the same process, so figures
// from different machines compare. The photo is the Nikon fixture (640 x 480)
// scaled up with a little grain added back, so the JPEG carries about the
// detail of a real 24 MP photo.
#include "document/watermark.h"
#include "rendering/photoeffectsrenderer.h"
#include "rendering/photofilters.h"
#include "rendering/qrcodeimage.h"
#include "rendering/shapeimage.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const QByteArray &photoJpeg()
{
    static const QByteArray jpeg = [] {
        QImage small(QStringLiteral(ORLISK_SOURCE_DIR "/tests/fixtures/photos/DSCN0010.jpg"));
        if (small.isNull()) {
            small = QImage(640, 480, QImage::Format_RGB32);
            small.fill(qRgb(120, 140, 160));
        }
        QImage big = small.scaled(6000, 4000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
        QRandomGenerator grain(42);
        for (int y = 0; y < big.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(big.scanLine(y));
            for (int x = 0; x < big.width(); ++x) {
                const int n = int(grain.bounded(9)) - 4;
                auto c = [n](int v) { return std::clamp(v + n, 0, 255); };
                line[x] = qRgb(c(qRed(line[x])), c(qGreen(line[x])), c(qBlue(line[x])));
            }
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        big.save(&buffer, "JPEG", 90);
        return bytes;
    }();
    return jpeg;
}

QImage decode()
{
    QBuffer buffer(const_cast<QByteArray *>(&photoJpeg()));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAllocationLimit(0);
    return reader.read();
}

// The shortest of five decodes, once per process.
double decodeSeconds()
{
    static const double seconds = [] {
        double best = 1e9;
        for (int i = 0; i < 5; ++i) {
            const auto start = Clock::now();
            benchmark::DoNotOptimize(decode());
            best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        }
        return best;
    }();
    return seconds;
}

const QImage &photo()
{
    static const QImage image = decode();
    return image;
}

// Runs `work` for the benchmark's iterations and reports its ratio to the decode.
template <typename Work> void timed(benchmark::State &state, Work work)
{
    const double decode = decodeSeconds();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(work());
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["x_decode"] = total / double(state.iterations()) / decode;
}

void BM_DecodeJpeg(benchmark::State &state)
{
    timed(state, decode);
}
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Filter(benchmark::State &state)
{
    const int32_t number = int32_t(state.range(0));
    state.SetLabel(GetFilterName(number).toStdString());
    const QImage &source = photo();
    timed(state, [&] { return ApplyFilter(number, source); });
}
BENCHMARK(BM_Filter)
    ->DenseRange(1, 9)
    ->DenseRange(11, 13)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

PhotoEffects borderAndShadow(int64_t blur)
{
    PhotoEffects e;
    e.TopThickness = e.LeftThickness = e.RightThickness = e.BottomThickness = 30;
    e.BorderColor = QColor(255, 255, 255);
    e.ShadowColor = QColor(0, 0, 0, 160);
    e.Direction = 315;
    e.BlurRadius = blur;
    e.Distance = 15;
    e.EnableShadow = true;
    return e;
}

void BM_BorderAndShadow(benchmark::State &state)
{
    const PhotoEffects effect = borderAndShadow(state.range(0));
    const QImage &source = photo();
    timed(state, [&] {
        QRectF imageRect, borderRect;
        return imagewithEffects(source, effect, &imageRect, &borderRect, true);
    });
}
BENCHMARK(BM_BorderAndShadow)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// A photo with transparency: the shadow blurs its whole alpha plane.
void BM_ShadowOfTransparentPhoto(benchmark::State &state)
{
    PhotoEffects effect = borderAndShadow(state.range(0));
    effect.TopThickness = effect.LeftThickness = effect.RightThickness = effect.BottomThickness = 0;
    static const QImage transparent = [] {
        QImage image = photo().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        image.setPixel(3000, 2000, 0);
        return image;
    }();
    timed(state, [&] {
        QRectF imageRect, borderRect;
        return imagewithEffects(transparent, effect, &imageRect, &borderRect, true);
    });
}
BENCHMARK(BM_ShadowOfTransparentPhoto)
    ->Arg(20)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The default QR size on this photo: 20 % of 6000 pixels.
void BM_QRCode(benchmark::State &state)
{
    const QString text = QStringLiteral("https://example.org/photos/2024/IMG_0001.jpg");
    timed(state, [&] { return qrImageForString(text, 1200, Qt::white); });
}
BENCHMARK(BM_QRCode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RotatedGradientShape(benchmark::State &state)
{
    Watermark shape(WatermarkTypeShape);
    shape.ShapeType = ShapeEllipse;
    shape.Width = 1500;
    shape.Height = 900;
    shape.SolidBackground = false;
    shape.GradeintType = 3;
    shape.Rotation = 30;
    shape.Transparency = 0.5f;
    timed(state, [&] { return GetShapeImage(shape, 6000, 4000); });
}
BENCHMARK(BM_RotatedGradientShape)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
