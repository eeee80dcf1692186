// A photo decoded at a fraction of its size and rendered with its watermarks
// scaled down must come out where the full-size rendering, reduced, puts them.
#include "rendering/compositor.h"
#include "rendering/lanczosresampler.h"
#include "rendering/reducedrendering.h"
#include "renderingtestsupport.h"

#include <gtest/gtest.h>

using namespace RenderingTest;

namespace {

// An upright, opaque, pure red box of 300 x 120 full-size pixels, the colour redBounds looks for.
// All four paddings get the same value, so the inset is the same whichever side or corner the
// position anchors to.
Watermark rectangle(int64_t position, int64_t padding)
{
    Watermark s(WatermarkTypeShape);
    s.ShapeType = 0;
    s.Width = 300;
    s.Height = 120;
    s.Transparency = 1.0f;
    s.SolidBackground = true;
    s.SolidColor = QColor(255, 0, 0);
    s.Position = position;
    s.PaddingLeft = s.PaddingRight = s.PaddingTop = s.PaddingBottom = padding;
    return s;
}

// Where the output is clearly red.
QRect redBounds(const QImage &image)
{
    // A null rectangle united with a pixel gives just that pixel, so an image without red returns
    // an empty rectangle.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Resampling blends the box's edge with the black photo. Red above 128 keeps pixels at
            // least about half covered, so the bounds follow the edge rather than its faint
            // fringe.
            if (qRed(p) > 128 && qGreen(p) < 100)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

TEST(ReducedRendering, PlacesWatermarksAsTheFullSizeRendering)
{
    const QSize full(1203, 801); // odd, so the reduced sides round up
    const QSize output(301, 200);
    for (int64_t position : {1, 5, 9}) {
        // A padding of 37 divides evenly by neither reduction: at 4 it becomes 9.25 pixels.
        const QList<Watermark> list = {rectangle(position, 37)};
        const QImage reference = lanczosResized(
            renderWatermarkedPhoto(solidImage(full.width(), full.height(), Qt::black), 0,
                                   std::nullopt, list, MacroContext()),
            output);
        for (int reduction : {2, 4}) {
            // Rounds up: 1203 x 801 becomes 602 x 401 at 2 and 301 x 201 at 4.
            const QSize small((full.width() + reduction - 1) / reduction,
                              (full.height() + reduction - 1) / reduction);
            const QImage reduced = lanczosResized(
                renderReducedWatermarkedPhoto(solidImage(small.width(), small.height(), Qt::black),
                                              full, 0, list, MacroContext()),
                output);
            const QRect want = redBounds(reference);
            const QRect got = redBounds(reduced);
            // Two empty rectangles would agree on every edge, so the comparison needs a box that
            // was really drawn.
            ASSERT_FALSE(want.isEmpty());
            // One output pixel spans about four full-size ones, so rounding may move an edge by
            // one.
            EXPECT_LE(std::abs(got.left() - want.left()), 1) << position << " / " << reduction;
            EXPECT_LE(std::abs(got.top() - want.top()), 1) << position << " / " << reduction;
            EXPECT_LE(std::abs(got.right() - want.right()), 1) << position << " / " << reduction;
            EXPECT_LE(std::abs(got.bottom() - want.bottom()), 1) << position << " / " << reduction;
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
