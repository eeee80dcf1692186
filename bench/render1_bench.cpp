// Layout and compositing of watermarks on a 6000 x 4000 photo, against the
// time it takes to decode that photo. The layout runs on every keystroke in
// the preview and the compositing once per photo of a batch, so both are
// reported as ratios of the decode time measured in the same run
// (Render1Ratios): layout_ratio, text_logo_ratio, tiling_ratio.
#include "rendering/compositor.h"
#include "rendering/watermarklayout.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

struct Fixture {
    QTemporaryDir dir;
    QByteArray jpeg;
    QImage photo;
    Watermark text, logo, tiled;

    Fixture()
    {
        // A real camera photo scaled up keeps JPEG-like content for the decoder.
        QImage source(QStringLiteral(ORLISK_SOURCE_DIR "/tests/fixtures/photos/DSCN0010.jpg"));
        // Without the fixture photo a flat green image stands in, so the benchmarks still run, but
        // the decode time that the ratios divide by then comes from flat content.
        if (source.isNull()) {
            source = QImage(640, 480, QImage::Format_RGB32);
            source.fill(Qt::darkGreen);
        }
        // The aspect ratio is ignored to get exactly 6000 x 4000: a 640 x 480 source is stretched
        // 9.375 times across and about 8.33 times down.
        const QImage big =
            source.scaled(6000, 4000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        big.save(&buffer, "JPEG", 90);
        // Must follow the save above, since decode() reads the jpeg bytes that it fills.
        photo = decode();

        text = Watermark::newTextWatermark();
        text.Text = QStringLiteral("© Orlisk 2026\nAll rights reserved");
        text.Position = PositionBottomRight;

        QImage logoImage(800, 400, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialised pixels, so it is cleared before the ellipse is painted.
        logoImage.fill(Qt::transparent);
        QPainter painter(&logoImage);
        painter.setBrush(QColor(30, 90, 200));
        painter.drawEllipse(logoImage.rect().adjusted(10, 10, -10, -10));
        painter.end();
        // The logo is referred to by path, so its file sits in the fixture's own directory, which
        // lasts as long as the watermark does.
        const QString logoPath = dir.filePath(QStringLiteral("logo.png"));
        logoImage.save(logoPath);
        logo = Watermark::newImageWatermark();
        logo.ImagePath = logoPath;
        logo.Resize = true;
        logo.ResizeWidth = 0.2f;

        tiled = Watermark::newTextWatermark();
        tiled.Text = QStringLiteral("PROOF");
        tiled.FontSize = 3;
        tiled.Shadow = false;
        tiled.HorizontalTiling = tiled.VerticalTiling = true;
        tiled.HorizontalSpacing = 120;
        tiled.VerticalSpacing = 80;
        tiled.Rotation = 30;
    }

    QImage decode() const
    {
        QBuffer buffer;
        buffer.setData(jpeg);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        // The limit is in megabytes. The decoded photo at 4 bytes a pixel takes 96 million bytes,
        // well under it.
        reader.setAllocationLimit(1024);
        // The conversion belongs to the measured decode, so it is part of the denominator of every
        // ratio.
        return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    // The order matters: BM_Render1Ratios picks the views of text, logo and tiled by the indexes
    // 0, 1 and 2.
    QList<Watermark> all() const { return {text, logo, tiled}; }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_DecodeJpeg6000x4000(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.decode());
}
BENCHMARK(BM_DecodeJpeg6000x4000)->Unit(benchmark::kMillisecond);

void BM_LayoutThreeWatermarks(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            layoutFilteredPhoto(f.photo, std::nullopt, f.all(), MacroContext()));
}
BENCHMARK(BM_LayoutThreeWatermarks)->Unit(benchmark::kMillisecond);

void composite(benchmark::State &state, const QList<Watermark> &list)
{
    const Fixture &f = fixture();
    // Laid out once before the loop, so only the compositing is timed.
    const PhotoLayout layout = layoutFilteredPhoto(f.photo, std::nullopt, list, MacroContext());
    const QRectF whole(QPointF(0, 0), layout.size);
    for (auto _ : state) {
        // Each pass needs an unmarked photo, because the watermarks are drawn into the image
        // itself. copy() duplicates the pixels while the clock is stopped; a plain assignment
        // would share them and put the duplication inside the timed part, at the first write.
        state.PauseTiming();
        QImage output = f.photo.copy();
        state.ResumeTiming();
        addWatermarkTo(output, std::nullopt, whole, whole, list, layout.views);
        benchmark::DoNotOptimize(output.constBits());
    }
}

void BM_CompositeTextAndLogo(benchmark::State &state)
{
    composite(state, {fixture().text, fixture().logo});
}
BENCHMARK(BM_CompositeTextAndLogo)->Unit(benchmark::kMillisecond);

void BM_CompositeFullPhotoTiling(benchmark::State &state)
{
    composite(state, {fixture().tiled});
}
BENCHMARK(BM_CompositeFullPhotoTiling)->Unit(benchmark::kMillisecond);

template <typename F> double seconds(F &&work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// All four measurements in one run, so the ratios compare like with like.
void BM_Render1Ratios(benchmark::State &state)
{
    const Fixture &f = fixture();
    // Sums of seconds over all passes.
    double decode = 0, layout = 0, textLogo = 0, tiling = 0;
    for (auto _ : state) {
        decode += seconds([&] { benchmark::DoNotOptimize(f.decode()); });
        PhotoLayout placed;
        // The result is kept in placed because both compositing steps below use its size and
        // views.
        layout += seconds(
            [&] { placed = layoutFilteredPhoto(f.photo, std::nullopt, f.all(), MacroContext()); });
        const QRectF whole(QPointF(0, 0), placed.size);
        // Copied outside seconds(), so the copy counts in the benchmark's own time but not in the
        // ratios.
        QImage first = f.photo.copy();
        textLogo += seconds([&] {
            addWatermarkTo(first, std::nullopt, whole, whole, {f.text, f.logo},
                           {placed.views.at(0), placed.views.at(1)});
        });
        QImage second = f.photo.copy();
        // The tiled watermark is drawn alone, on a second clean copy, with the view at index 2
        // that was laid out for it.
        tiling += seconds([&] {
            addWatermarkTo(second, std::nullopt, whole, whole, {f.tiled}, {placed.views.at(2)});
        });
    }
    // Mean per pass: 1.5 s summed over 5 passes gives 300 ms.
    state.counters["decode_ms"] = 1000 * decode / double(state.iterations());
    // Both sums cover the same passes, so the count cancels out: 0.3 s of layout over 1.5 s of
    // decoding gives 0.2.
    state.counters["layout_ratio"] = layout / decode;
    state.counters["text_logo_ratio"] = textLogo / decode;
    state.counters["tiling_ratio"] = tiling / decode;
}
BENCHMARK(BM_Render1Ratios)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
