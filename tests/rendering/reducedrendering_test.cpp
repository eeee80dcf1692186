// A photo decoded at a fraction of its size and rendered with its watermarks
// scaled down must come out where the full-size rendering, reduced, puts them.
#include "rendering/compositor.h"
#include "rendering/lanczosresampler.h"
#include "rendering/reducedrendering.h"
#include "renderingtestsupport.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using namespace RenderingTest;

namespace {

Watermark rectangle(int64_t position, int64_t padding)
{
    Watermark s(WatermarkTypeShape);
    s.ShapeType = 0;
    s.Width = 150;
    s.Height = 60;
    s.Transparency = 1.0f;
    s.SolidBackground = true;
    s.SolidColor = QColor(255, 0, 0);
    s.Position = position;
    s.PaddingLeft = s.PaddingRight = s.PaddingTop = s.PaddingBottom = padding;
    return s;
}

// Where `a` and `b` differ by more than a sixteenth of full scale: the
// watermark's pixels, without the faint ringing at their edges.
QRect clearlyChanged(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QRect bounds;
    for (int row = 0; row < x.height(); ++row) {
        const auto *ps = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *qs = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = ps[col];
            const QRgb q = qs[col];
            if (std::abs(qRed(p) - qRed(q)) > 16 || std::abs(qGreen(p) - qGreen(q)) > 16 ||
                std::abs(qBlue(p) - qBlue(q)) > 16)
                bounds |= QRect(col, row, 1, 1);
        }
    }
    return bounds;
}

// The photo scaled first, its watermarks resampled onto it, against the
// full-size rendering scaled afterwards: every kind drawn reduced, at every
// position, lands within one output pixel.
TEST(ReducedRendering, PlacesWatermarksAsTheFullSizeRendering)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage logoPixels(80, 40, QImage::Format_ARGB32_Premultiplied);
    logoPixels.fill(QColor(20, 200, 40));
    Watermark logo = logoWatermark(dir, logoPixels);
    Watermark text = textWatermark(QStringLiteral("Mark"), 45);
    text.TextColor = QColor(Qt::white);
    Watermark qr(WatermarkTypeQRCode);
    qr.Text = QStringLiteral("reduced");
    Watermark turnedShape = rectangle(1, 37);
    turnedShape.Rotation = 30;  // shapes and QR codes are drawn unrotated
    const QSize full(603, 401); // odd, so the scales differ by axis
    const QImage photo = solidImage(full.width(), full.height(), Qt::black);
    for (const QSize &output : {QSize(151, 100), QSize(350, 233), QSize(603, 200)}) {
        const QImage plain = lanczosResized(photo, output);
        for (const Watermark &kind : {rectangle(1, 37), turnedShape, logo, text, qr}) {
            for (int64_t position = 1; position <= 9; ++position) {
                Watermark w = kind;
                w.Position = position;
                w.PaddingLeft = w.PaddingRight = w.PaddingTop = w.PaddingBottom = 19;
                const QList<Watermark> list = {w};
                ASSERT_TRUE(rendersReduced(std::nullopt, list));
                const QImage reference = lanczosResized(
                    renderWatermarkedPhoto(photo, 0, std::nullopt, list, MacroContext()), output);
                const QImage reduced = renderReducedWatermarkedPhoto(lanczosResized(photo, output),
                                                                     full, 0, list, MacroContext());
                const QRect want = clearlyChanged(reference, plain);
                const QRect got = clearlyChanged(reduced, plain);
                const std::string label = std::to_string(kind.Type) + " at " +
                                          std::to_string(position) + " to " +
                                          std::to_string(output.width());
                ASSERT_FALSE(want.isEmpty()) << label;
                EXPECT_LE(std::abs(got.left() - want.left()), 1) << label;
                EXPECT_LE(std::abs(got.top() - want.top()), 1) << label;
                EXPECT_LE(std::abs(got.right() - want.right()), 1) << label;
                EXPECT_LE(std::abs(got.bottom() - want.bottom()), 1) << label;
            }
        }
    }
}

TEST(ReducedRendering, OnlyWithoutEffectsOrTiledMarks)
{
    Watermark tiled = textWatermark(QStringLiteral("x"), 20);
    tiled.HorizontalTiling = true;
    Watermark turned = textWatermark(QStringLiteral("x"), 20);
    turned.Rotation = 30;
    // Copied with its rotation of 30, so only the disabled state can explain why this one is
    // accepted.
    Watermark turnedOff = turned;
    turnedOff.IsEnabled = false;
    EXPECT_TRUE(
        rendersReduced(std::nullopt, {rectangle(1, 0), textWatermark(QStringLiteral("x"), 20)}));
    EXPECT_TRUE(rendersReduced(std::nullopt, {turnedOff}));
    EXPECT_FALSE(rendersReduced(std::nullopt, {tiled}));
    EXPECT_FALSE(rendersReduced(std::nullopt, {turned}));
    // An effect that is present is enough to refuse, even with default values and no watermarks.
    EXPECT_FALSE(rendersReduced(PhotoEffects(), {}));
}

} // namespace
