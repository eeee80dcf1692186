// Watermarks drawn into an output photo, checked by pixels: where they land,
// their opacity, disabled entries and the repeats of tiles.
#include "rendering/compositor.h"
#include "rendering/photocoordinates.h"
#include "rendering/watermarklayout.h"
#include "renderingtestsupport.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace RenderingTest;

namespace {

// Filter 0 and an empty macro context leave the photo alone, so a changed pixel comes from the
// watermarks or from the effect passed in.
QImage composite(const QImage &photo, const QList<Watermark> &list,
                 const std::optional<PhotoEffects> &effect = std::nullopt)
{
    return renderWatermarkedPhoto(photo, 0, effect, list, MacroContext());
}

// Two results for the same watermark are held against each other: the frame that the layout
// predicts and the pixels that the drawing changed. A rotation or offset applied in only one of
// them pushes the text out of its frame.
TEST(Compositor, TextLandsInsideItsFrame)
{
    const QImage photo = solidImage(800, 600, Qt::white);
    struct {
        int32_t position;
        int64_t rotation;
    } cases[] = {{1, 0}, {5, 0}, {9, 0}, {3, 30}, {7, -45}};
    for (const auto &c : cases) {
        Watermark w = textWatermark(QStringLiteral("Orlisk"), 60);
        w.Position = c.position;
        w.Rotation = c.rotation;
        w.PaddingLeft = w.PaddingTop = w.PaddingRight = w.PaddingBottom = 15;
        const PhotoLayout layout = layoutPhoto(photo, 0, std::nullopt, {w}, MacroContext());
        ASSERT_EQ(layout.views.size(), 1);
        // Frames are measured from the bottom of the photo with y up, while changed pixels are
        // counted in rows from the top. The photo height is needed to turn one into the other.
        const QRectF frame =
            PhotoCoordinates::toPainterRect(layout.views.first().frame, photo.height());
        const QRect changed = changedBounds(photo, composite(photo, {w}));
        // Stops here when nothing was drawn, so that this is not reported as text in the wrong
        // place.
        ASSERT_FALSE(changed.isEmpty()) << c.position;
        // The frame has fractional edges and the changed area has whole pixels. With a frame
        // starting at 15.4, a glyph touching column 15 would count as outside without the one
        // pixel of slack.
        EXPECT_TRUE(frame.adjusted(-1, -1, 1, 1).contains(QRectF(changed)))
            << c.position << " rotation " << c.rotation;
        // The glyphs fill most of the box, not a corner of it.
        EXPECT_GT(changed.width(), frame.width() * 0.6) << c.position;
    }
}

TEST(Compositor, DisabledWatermarkChangesNothing)
{
    const QImage photo = solidImage(400, 300, Qt::white);
    Watermark w = textWatermark(QStringLiteral("hidden"), 40);
    w.IsEnabled = false;
    // Copied after IsEnabled was cleared, so the tiled variant is disabled as well.
    Watermark tiled = w;
    tiled.HorizontalTiling = tiled.VerticalTiling = true;
    EXPECT_TRUE(changedBounds(photo, composite(photo, {w, tiled})).isEmpty());
}

TEST(Compositor, LogoOpacityHalvesAlpha)
{
    QTemporaryDir dir;
    Watermark w = logoWatermark(dir, solidImage(40, 20, QColor(255, 0, 0)));
    // Half of 255 is 127.5, which has to come out as 128.
    w.Transparency = 0.5f;
    w.Position = 7;
    // On an opaque photo the output alpha would stay 255 whatever the logo's opacity. A
    // transparent one lets the logo's own alpha show.
    const QImage clear = solidImage(100, 100, Qt::transparent);
    const QImage out = composite(clear, {w});
    // Bottom-left corner of the photo, y up: rows 80..99 in QPainter terms.
    EXPECT_EQ(qAlpha(out.pixel(0, 99)), 128);
    EXPECT_EQ(qAlpha(out.pixel(39, 80)), 128);
    // The first column to the right of the 40 x 20 logo and, below, the first row above it must
    // stay clear, which pins its size as well as its corner.
    EXPECT_EQ(qAlpha(out.pixel(40, 80)), 0);
    EXPECT_EQ(qAlpha(out.pixel(0, 79)), 0);
}

TEST(Compositor, TilesRepeatWithTheirSpacing)
{
    QTemporaryDir dir;
    Watermark w = logoWatermark(dir, solidImage(10, 10, Qt::black));
    w.HorizontalTiling = w.VerticalTiling = true;
    // The spacing is the gap between tiles, not their period: 10 + 5 gives 15 across and 10 + 3
    // gives 13 up.
    w.HorizontalSpacing = 5;
    w.VerticalSpacing = 3;
    const QImage out = composite(solidImage(100, 52, Qt::white), {w});
    // Columns repeat every 15 pixels from the left edge, rows every 13 from the
    // bottom edge (row 51 in QPainter terms).
    for (int x = 0; x < 100; ++x) {
        // Columns 0 to 9 are black, 10 to 14 are the gap, and 15 starts the next tile. The seventh
        // tile fills columns 90 to 99.
        const bool inTile = x % 15 < 10;
        EXPECT_EQ(out.pixel(x, 51) == qRgb(0, 0, 0), inTile) << "x " << x;
    }
    for (int yUp = 0; yUp < 52; ++yUp) {
        const bool inTile = yUp % 13 < 10;
        EXPECT_EQ(out.pixel(0, 51 - yUp) == qRgb(0, 0, 0), inTile) << "y " << yUp;
    }
}

TEST(Compositor, TilesStayAnchoredWhenTheAreaStartsBelowThePhoto)
{
    QTemporaryDir dir;
    Watermark w = logoWatermark(dir, solidImage(10, 10, Qt::black));
    w.VerticalTiling = true;
    w.VerticalSpacing = 3;
    // Negative padding moves the lower edge of the tiling area 7 pixels below the photo, and the
    // tiles must be counted from there, not from row 0.
    w.PaddingBottom = -7;
    const QImage out = composite(solidImage(20, 40, Qt::white), {w});
    for (int yUp = 0; yUp < 40; ++yUp) {
        // The first tile covers y -7 to 2, so only its rows 0 to 2 show. Rows 3 to 5 are the gap
        // and the next tile covers 6 to 15.
        const bool inTile = (yUp + 7) % 13 < 10;
        EXPECT_EQ(out.pixel(0, 39 - yUp) == qRgb(0, 0, 0), inTile) << "y " << yUp;
    }
}

TEST(Compositor, TilingAreasOfNegativeSizeDrawNothing)
{
    QTemporaryDir dir;
    const Watermark logo = logoWatermark(dir, solidImage(10, 10, Qt::black));
    const QImage photo = solidImage(1000, 400, Qt::white);
    // The area is the photo less its paddings, for example 1000 - 600 - 600 = -200 wide. In the
    // last case the height is 400 - 1000 + 100 = -500, although the negative bottom padding alone
    // would enlarge it.
    struct {
        bool horizontal, vertical;
        int32_t left, right, top, bottom;
    } cases[] = {
        {true, true, 600, 600, 0, 0},   // 200 pixels too wide
        {true, false, 700, 500, 0, 0},  // a row
        {false, true, 0, 0, 300, 250},  // a column, 150 pixels too high
        {true, true, 0, 0, 1000, -100}, // too high though the bottom is below the photo
    };
    for (const auto &c : cases) {
        Watermark w = logo;
        w.HorizontalTiling = c.horizontal;
        w.VerticalTiling = c.vertical;
        w.PaddingLeft = c.left;
        w.PaddingRight = c.right;
        w.PaddingTop = c.top;
        w.PaddingBottom = c.bottom;
        EXPECT_TRUE(changedBounds(photo, composite(photo, {w})).isEmpty())
            << c.left << " " << c.right << " " << c.top << " " << c.bottom;
    }
}

TEST(Compositor, HostileNumbersDrawNothingAndDoNotCrash)
{
    QTemporaryDir dir;
    const Watermark logo = logoWatermark(dir, solidImage(10, 10, Qt::black));
    QList<Watermark> list;
    Watermark far = logo;
    far.Position = PositionCustom;
    far.CustomPositionLeft = 1000000000000000LL;
    list.append(far);
    Watermark spaced = logo;
    spaced.HorizontalTiling = spaced.VerticalTiling = true;
    spaced.HorizontalSpacing = 1000000000000LL;
    // The vertical period becomes 10 - 1000000000000, a negative step, so a loop adding it would
    // move away from the far edge instead of reaching it.
    spaced.VerticalSpacing = -1000000000000LL;
    list.append(spaced);
    Watermark padded = logo;
    padded.HorizontalTiling = true;
    // The row starts far to the left and still runs across the photo, so walking it tile by tile
    // from its start would take about 10^14 steps of 10 pixels. The bottom padding lifts the row
    // out of sight.
    padded.PaddingLeft = -1000000000000000LL;
    padded.PaddingBottom = 1000000000000000LL;
    list.append(padded);
    Watermark huge = textWatermark(QStringLiteral("huge"), 1000000000LL);
    list.append(huge);
    Watermark turned = logo;
    turned.Rotation = 1000000000000LL;
    turned.Position = 99;
    list.append(turned);
    const QImage photo = solidImage(50, 50, Qt::white);
    // Each entry is rendered alone so that a failure names its index. The bound of 4 leaves out
    // the turned logo at index 4, which may well draw something and only has to yield an image.
    for (qsizetype i = 0; i < 4; ++i)
        EXPECT_TRUE(changedBounds(photo, composite(photo, {list.at(i)})).isEmpty()) << i;
    EXPECT_FALSE(composite(photo, {turned}).isNull());
}

TEST(Compositor, BorderOffsetsFollowApplyWatermarkOnBorder)
{
    QTemporaryDir dir;
    Watermark w = logoWatermark(dir, solidImage(10, 10, Qt::red));
    w.Position = 7;
    const QImage photo = solidImage(100, 80, Qt::white);
    QImage out = solidImage(130, 110, Qt::black);
    // Both rectangles are y up. The margins differ on purpose of the check: 10 left, 20 below, 20
    // right and 10 above, so swapped axes or a missing flip would move the logo.
    const QRectF imageRect(10, 20, 100, 80), borderRect(0, 0, 130, 110);
    PhotoEffects effect;
    const PhotoLayout layout = layoutFilteredPhoto(photo, effect, {w}, MacroContext());
    addWatermarkTo(out, effect, imageRect, borderRect, {w}, layout.views);
    // y up (10, 20) is QPainter (10, 110 - 20 - 1) for the lowest row.
    EXPECT_EQ(out.pixel(10, 89), qRgb(255, 0, 0));
    // The neighbours to the left of and below the corner pixel stay black, so the logo starts
    // exactly at the corner.
    EXPECT_EQ(out.pixel(9, 89), qRgb(0, 0, 0));
    EXPECT_EQ(out.pixel(10, 90), qRgb(0, 0, 0));

    effect.ApplyWatermarkOnBorder = true;
    // A fresh canvas, since the logo from the first call would still be on the old one. The same
    // views serve again: at the lower-left corner only the rectangle chosen as origin differs.
    QImage onBorder = solidImage(130, 110, Qt::black);
    addWatermarkTo(onBorder, effect, imageRect, borderRect, {w}, layout.views);
    EXPECT_EQ(onBorder.pixel(0, 109), qRgb(255, 0, 0));
}

TEST(Compositor, WatermarksFollowThePhotoOrTheBorderThroughTheShadowMargin)
{
    QTemporaryDir dir;
    Watermark w = logoWatermark(dir, solidImage(10, 10, Qt::red));
    w.Position = PositionTopLeft;
    const QImage photo = solidImage(100, 80, Qt::white);
    PhotoEffects effect; // 10 pixels of black border on every side
    effect.EnableShadow = true;
    effect.Direction = 315; // down-right: the photo sits 7 above the canvas bottom
    effect.BlurRadius = 5;
    effect.Distance = 10;
    for (bool onBorder : {false, true}) {
        effect.ApplyWatermarkOnBorder = onBorder;
        const QImage out = renderWatermarkedPhoto(photo, 0, effect, {w}, MacroContext());
        // The bordered photo is 120 x 100. The shadow is shifted by 10 * cos 45° = 7.07, which
        // adds 7 pixels on the right and at the bottom.
        ASSERT_EQ(out.size(), QSize(127, 107));
        // Top-left of the bordered photo is QPainter (0, 0); of the photo (10, 10).
        const QPoint corner = onBorder ? QPoint(0, 0) : QPoint(10, 10);
        EXPECT_EQ(out.pixel(corner), qRgb(255, 0, 0)) << onBorder;
        // Offset 9 is the last pixel of the 10 x 10 logo and offset 10 the first one past it,
        // where the white photo or the black border shows.
        EXPECT_EQ(out.pixel(corner + QPoint(9, 9)), qRgb(255, 0, 0)) << onBorder;
        EXPECT_NE(out.pixel(corner + QPoint(10, 10)), qRgb(255, 0, 0)) << onBorder;
    }
}

TEST(Compositor, RendersTheSameOnWorkerThreads)
{
    QTemporaryDir dir;
    Watermark logo = logoWatermark(dir, solidImage(30, 20, Qt::blue));
    logo.Rotation = 20;
    Watermark text = textWatermark(QStringLiteral("threads"), 30);
    text.Shadow = true;
    text.HorizontalTiling = true;
    const QList<Watermark> list{logo, text};
    const QImage photo = solidImage(300, 200, Qt::white);
    const QImage expected = renderWatermarkedPhoto(photo, 0, std::nullopt, list, MacroContext());
    // Sized before the threads start: each one writes to its own element through a reference,
    // which a growing vector would invalidate. No two threads share an element, so no lock is
    // needed.
    std::vector<QImage> results(4);
    std::vector<std::thread> workers;
    for (QImage &result : results)
        workers.emplace_back(
            [&] { result = renderWatermarkedPhoto(photo, 0, std::nullopt, list, MacroContext()); });
    // The results may be read only after every join, and destroying a thread that was not joined
    // would end the program.
    for (std::thread &worker : workers)
        worker.join();
    for (const QImage &result : results)
        EXPECT_EQ(result, expected);
}

} // namespace
