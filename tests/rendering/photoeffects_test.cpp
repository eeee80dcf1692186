/*
 * Checks the photo border and drop shadow from bare geometry up to finished images, together with
 * the blur that softens the shadow. The helpers build effect settings and plain photos in colours
 * that are easy to tell apart, so a single pixel shows whether photo, border or shadow ended up
 * there. Shadow geometry, the returned rectangles and the at() helper measure y upward from the
 * lower-left corner, while direct pixel() calls count rows from the top. The geometry is pinned
 * first as a table, and the composition tests then rely on the same arithmetic for canvas sizes
 * and photo positions.
 */
#include "rendering/dropshadow.h"
#include "rendering/gaussianblur.h"
#include "rendering/photoeffectsrenderer.h"
#include "rendering/shadowgeometry.h"

#include <QImage>
#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <numeric>
#include <vector>

namespace {

// Gives all four sides the same thickness; tests that need uneven sides overwrite single fields
// afterwards. The shadow is on by default, but with zero blur and zero distance it adds no room to
// the canvas.
PhotoEffects effect(int64_t thickness, int64_t direction, int64_t blur, int64_t distance,
                    bool shadow = true)
{
    PhotoEffects e;
    e.TopThickness = e.LeftThickness = e.RightThickness = e.BottomThickness = thickness;
    e.Direction = direction;
    e.BlurRadius = blur;
    e.Distance = distance;
    e.EnableShadow = shadow;
    e.BorderColor = QColor(0, 0, 255);
    e.ShadowColor = QColor(0, 0, 0);
    return e;
}

QImage photo(int w, int h, QRgb color = qRgb(250, 250, 250))
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Pixel at (x, y) measured from the lower-left corner, y up.
QRgb at(const QImage &image, int x, int y)
{
    // Flips y, because QImage stores the top row first: in an image 820 high, y = 0 reads row 819
    // and y = 819 reads row 0.
    return image.pixel(x, image.height() - 1 - y);
}

} // namespace

TEST(ShadowGeometry, EveryDirection)
{
    // The extra canvas, the photo's place in it and the shadow's shift are checked together
    // because they depend on each other. At 180 the canvas grows by 5 + 10 = 15 on the left, so
    // the photo moves right by 15 while the shadow goes 10 to the left. Directions 0 and 360
    // differ: 0 centres the blur and ignores the distance, 360 shifts to the right. Angles outside
    // the table's multiples of 45, and negative ones, give no room and no shift.
    struct Row {
        int64_t direction;
        QSize extra;
        QPoint photoAt, offset;
    };
    // B 5, D 10: h = (5 + 10) / 2 = 7, B / 2 = 2.
    const Row rows[] = {
        {0, {5, 5}, {2, 2}, {0, 0}},       {45, {7, 7}, {0, 0}, {7, 7}},
        {90, {0, 15}, {0, 0}, {0, 10}},    {135, {7, 7}, {7, 0}, {-7, 7}},
        {180, {15, 0}, {15, 0}, {-10, 0}}, {225, {7, 7}, {7, 7}, {-7, -7}},
        {270, {0, 15}, {0, 15}, {0, -10}}, {315, {7, 7}, {0, 7}, {7, -7}},
        {360, {15, 0}, {0, 0}, {10, 0}},   {30, {0, 0}, {0, 0}, {0, 0}},
        {-45, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Row &r : rows) {
        // The border thickness of 10 plays no part in the expected numbers; it is added later,
        // when the canvas is composed.
        const ShadowGeometry g = shadowGeometry(effect(10, r.direction, 5, 10));
        EXPECT_EQ(g.extra, r.extra) << r.direction;
        EXPECT_EQ(g.photoAt, r.photoAt) << r.direction;
        EXPECT_EQ(g.offset, r.offset) << r.direction;
    }
    // Halves truncate toward zero, also below zero: (-3 + 0) / 2 = -1.
    EXPECT_EQ(shadowGeometry(effect(0, 45, -3, 0)).offset, QPoint(-1, -1));
    // Typed values without bound do not overflow.
    const ShadowGeometry huge = shadowGeometry(effect(0, 180, INT64_MAX, INT64_MAX));
    // Direction 180 widens the canvas by blur plus distance, a sum that 64 bits cannot hold here.
    // Only the sign is checked, so the value the width is limited to stays open.
    EXPECT_GT(huge.extra.width(), 0);
}

TEST(ShadowGeometry, PreviewShadow)
{
    // Starts from a non-zero rectangle so that the next check proves it is reset, not merely left
    // alone, when there is no shadow.
    QRectF rect(1, 2, 3, 4);
    EXPECT_FALSE(GetShadowFromEffect(std::nullopt, &rect));
    EXPECT_EQ(rect, QRectF(0, 0, 0, 0));
    rect = QRectF(1, 2, 3, 4);
    EXPECT_FALSE(GetShadowFromEffect(effect(10, 315, 5, 10, false), &rect));
    EXPECT_EQ(rect, QRectF(0, 0, 0, 0));

    PhotoEffects e = effect(10, 315, 5, 10);
    e.ShadowColor = QColor(10, 20, 30, 128);
    const std::optional<EffectShadow> shadow = GetShadowFromEffect(e, &rect);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->color, e.ShadowColor);
    EXPECT_EQ(shadow->offset, QPointF(7, -7));
    EXPECT_EQ(shadow->blurRadius, 5);
    // The rectangle combines photoAt (0, 7) as its origin with extra (7, 7) as its size, matching
    // the row for 315 in the geometry table.
    EXPECT_EQ(rect, QRectF(0, 7, 7, 7));
}

TEST(PhotoEffects, BorderWithoutShadow)
{
    QRectF imageRect, borderRect;
    // The final argument asks for a shadow, but the effect has it disabled. Both must agree before
    // any room is added, so the canvas is just 1000 + 2 * 10 by 800 + 2 * 10.
    const QImage out = imagewithEffects(photo(1000, 800), effect(10, 0, 0, 0, false), &imageRect,
                                        &borderRect, true);
    EXPECT_EQ(out.size(), QSize(1020, 820));
    EXPECT_EQ(borderRect, QRectF(0, 0, 1020, 820));
    EXPECT_EQ(imageRect, QRectF(10, 10, 1000, 800));
    EXPECT_EQ(at(out, 0, 0), qRgb(0, 0, 255));
    // Column 9 is the last border column and column 10 the first of the photo. At the far corner,
    // 10 + 1000 - 1 = 1009 is still photo and 1010 is border again, so an error of one pixel on
    // either side shows up.
    EXPECT_EQ(at(out, 9, 500), qRgb(0, 0, 255));
    EXPECT_EQ(at(out, 10, 10), qRgb(250, 250, 250));
    EXPECT_EQ(at(out, 1009, 809), qRgb(250, 250, 250));
    EXPECT_EQ(at(out, 1010, 809), qRgb(0, 0, 255));
}

// The cases of the geometry table on a whole composition: size, where the
// photo lands (y up), and which side the shadow falls on.
TEST(PhotoEffects, ShadowCanvasAndPlacement)
{
    struct Case {
        int64_t direction, blur, distance;
        QSize size;
        QRectF imageRect;
        QPoint shadowPixel; // y up; must be shaded
        QPoint clearPixel;  // y up; beyond the blur's reach (-1: the whole margin is shaded)
    };
    // For 315 the extra room is (5 + 10) / 2 = 7 each way, giving 1020 + 7 by 820 + 7. The photo
    // sits 10 in from the left but 10 + 7 = 17 up, because the shadow takes the bottom margin. For
    // direction 0 the blur of 5 puts 5 / 2 = 2 on the left, hence 10 + 2 = 12.
    const Case cases[] = {
        {315, 5, 10, {1027, 827}, {10, 17, 1000, 800}, {1024, 3}, {1024, 826}},
        {180, 4, 6, {1030, 820}, {20, 10, 1000, 800}, {5, 400}, {-1, -1}},
        {0, 5, 0, {1025, 825}, {12, 12, 1000, 800}, {1, 400}, {-1, -1}},
        {90, 0, 20, {1020, 840}, {10, 10, 1000, 800}, {500, 835}, {-1, -1}},
    };
    for (const Case &c : cases) {
        QRectF imageRect, borderRect;
        const QImage out =
            imagewithEffects(photo(1000, 800), effect(10, c.direction, c.blur, c.distance),
                             &imageRect, &borderRect, true);
        EXPECT_EQ(out.size(), c.size) << c.direction;
        EXPECT_EQ(imageRect, c.imageRect) << c.direction;
        EXPECT_EQ(borderRect.size(), QSizeF(1020, 820)) << c.direction;
        EXPECT_EQ(at(out, int(imageRect.x()), int(imageRect.y())), qRgb(250, 250, 250))
            << c.direction;
        EXPECT_EQ(at(out, int(borderRect.x()), int(borderRect.y())), qRgb(0, 0, 255))
            << c.direction;
        // The alpha is read because the margin outside the border is transparent where no shadow
        // falls. A threshold is used rather than an exact value since the blur fades toward the
        // edge.
        EXPECT_GT(qAlpha(at(out, c.shadowPixel.x(), c.shadowPixel.y())), 60) << c.direction;
        if (c.clearPixel.x() >= 0) {
            EXPECT_LE(qAlpha(at(out, c.clearPixel.x(), c.clearPixel.y())), 2) << c.direction;
        }
    }
}

// With no blur and no distance the shadow has exactly the outline of the bordered photo and is
// hidden by its opaque pixels, so switching it on must not change the result.
TEST(PhotoEffects, ShadowWithoutRoomLiesUnderThePhoto)
{
    const QImage base = photo(50, 40);
    const PhotoEffects e = effect(5, 0, 0, 0);
    const QImage bordered = imagewithEffects(base, e, nullptr, nullptr, false);
    const QImage shadowed = imagewithEffects(base, e, nullptr, nullptr, true);
    EXPECT_EQ(shadowed.size(), QSize(60, 50));
    EXPECT_EQ(shadowed, bordered);
}

TEST(PhotoEffects, ShadowColourKeepsItsAlpha)
{
    PhotoEffects e = effect(0, 270, 0, 20);
    e.ShadowColor = QColor(200, 0, 0, 128);
    const QImage out = imagewithEffects(photo(100, 100), e, nullptr, nullptr, true);
    ASSERT_EQ(out.size(), QSize(100, 120));
    // A hard shadow 20 pixels below: premultiplied red at half alpha.
    EXPECT_EQ(out.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(50, 110),
              qRgba(100, 0, 0, 128));
}

TEST(PhotoEffects, NoEffectAndNoBorder)
{
    const QImage base = photo(64, 48);
    // Seeded with values that are wrong for this photo, so rectangles left unwritten would fail
    // the checks.
    QRectF imageRect(1, 1, 1, 1), borderRect(1, 1, 1, 1);
    EXPECT_EQ(imagewithEffects(base, std::nullopt, &imageRect, &borderRect, true), base);
    EXPECT_EQ(imageRect, QRectF(0, 0, 64, 48));
    EXPECT_EQ(borderRect, QRectF(0, 0, 64, 48));

    // Thicknesses of 0 or less draw no border, and the photo rectangle is the
    // whole photo rather than one moved by the unused negative thicknesses.
    PhotoEffects none = effect(-5, 0, 0, 0, false);
    // Mixes one zero side with three negative ones, so both kinds of unused thickness are covered
    // in one call.
    none.TopThickness = 0;
    EXPECT_EQ(imagewithEffects(base, none, &imageRect, &borderRect, true), base);
    EXPECT_EQ(imageRect, QRectF(0, 0, 64, 48));
    EXPECT_EQ(borderRect, QRectF(0, 0, 64, 48));
}

TEST(PhotoEffects, NegativeThicknessShrinksTheCanvas)
{
    PhotoEffects e = effect(10, 0, 0, 0, false);
    // One positive side is enough for a border to be drawn, and then the negative side counts too:
    // the canvas loses 4 columns on the left, and photo column 4 becomes column 0.
    e.LeftThickness = -4;
    QImage base = photo(64, 48);
    base.setPixel(4, 10, qRgb(1, 2, 3)); // lands in column 0 of the canvas
    QRectF imageRect;
    const QImage out = imagewithEffects(base, e, &imageRect, nullptr, true);
    EXPECT_EQ(out.size(), QSize(64 - 4 + 10, 48 + 20));
    EXPECT_EQ(imageRect, QRectF(-4, 10, 64, 48));
    // This row counts from the top: photo row 10 plus a top border of 10.
    EXPECT_EQ(out.pixel(0, 10 + 10), qRgb(1, 2, 3));
}

TEST(PhotoEffects, TransparentPhotoShowsTheBorderColour)
{
    QImage base(10, 10, QImage::Format_ARGB32);
    base.fill(Qt::transparent);
    base.setPixel(5, 5, qRgba(255, 0, 0, 255));
    const QImage out = ImagewithBorderEffect(base, effect(2, 0, 0, 0));
    // Canvas pixel (2, 2) is the photo's transparent corner (0, 0), and (7, 7) is its one opaque
    // pixel (5, 5).
    EXPECT_EQ(out.pixel(2, 2), qRgb(0, 0, 255));
    EXPECT_EQ(out.pixel(7, 7), qRgb(255, 0, 0));
}

TEST(PhotoEffects, ShadowWithoutBorderKeepsThePhotosTransparency)
{
    // A half-transparent photo with a hard shadow 20 pixels below it.
    QImage base(40, 30, QImage::Format_ARGB32);
    base.fill(qRgba(255, 0, 0, 128));
    const PhotoEffects e = effect(0, 270, 0, 20);
    QRectF imageRect;
    // Converting to the unpremultiplied format makes the half-transparent photo read as red 255;
    // premultiplied it would read about 128.
    const QImage out =
        imagewithEffects(base, e, &imageRect, nullptr, true).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(out.size(), QSize(40, 50));
    ASSERT_EQ(imageRect, QRectF(0, 20, 40, 30));
    // Where no shadow falls the photo keeps its own alpha, and it is not
    // darkened by an opaque black canvas under it.
    EXPECT_EQ(qAlpha(at(out, 5, 45)), 128);
    EXPECT_EQ(qRed(at(out, 5, 45)), 255);
    // The shadow of a half-transparent photo is half as dark.
    EXPECT_EQ(qAlpha(at(out, 5, 5)), 128);
    EXPECT_EQ(qRed(at(out, 5, 5)), 0);
}

TEST(PhotoEffects, UnallocatableSizesFailCleanly)
{
    EXPECT_TRUE(ImagewithBorderEffect(photo(10, 10), effect(INT64_MAX, 0, 0, 0)).isNull());
    // Here 10 - 5 - 5 leaves a canvas of zero width and height, which also has to come back as a
    // null image.
    EXPECT_TRUE(ImagewithBorderEffect(photo(10, 10), effect(-5, 0, 0, 0)).isNull());
    QRectF imageRect;
    EXPECT_TRUE(
        imagewithEffects(photo(10, 10), effect(1, 180, 0, 1 << 20), &imageRect, nullptr, true)
            .isNull());
    EXPECT_TRUE(ImagewithBorderEffect(QImage(), effect(1, 0, 0, 0)).isNull());

    // A blur so wide that the shadow of a transparent photo would need a plane
    // of billions of values fails instead of exhausting memory.
    QImage holed(200, 200, QImage::Format_ARGB32_Premultiplied);
    holed.fill(Qt::transparent);
    EXPECT_TRUE(imagewithEffects(holed, effect(0, 0, 15000, 0), nullptr, nullptr, true).isNull());
}

TEST(GaussianBlur, MatchesTheGaussianItApproximates)
{
    for (double sigma : {0.5, 1.0, 2.5, 3.9, 4.0, 10.0, 25.0}) {
        // The length is odd for each sigma, so the impulse has a true centre, and it leaves room
        // for the tails: sigma 25 gives 241 samples, 120 on either side.
        const int n = 8 * int(sigma) + 41, centre = n / 2;
        std::vector<float> line(size_t(n), 0.0f);
        line[size_t(centre)] = 1.0f;
        GaussianBlur::blurLine(line.data(), n, sigma);
        double sum = 0, variance = 0;
        for (int i = 0; i < n; ++i) {
            sum += line[size_t(i)];
            // Distances are taken from the impulse's position, not from the measured mean, so a
            // blur that shifts the line sideways also fails the width check.
            variance += line[size_t(i)] * double(i - centre) * (i - centre);
        }
        EXPECT_NEAR(sum, 1.0, 1e-5) << sigma;
        EXPECT_NEAR(std::sqrt(variance), sigma, 0.1 * sigma) << sigma;
        // The extent must equal the distance to the last non-zero sample exactly. Too small a
        // value would cut the shadow off, so this has no tolerance.
        EXPECT_EQ(GaussianBlur::extent(sigma), [&] {
            int reach = 0;
            while (reach < centre && line[size_t(centre + reach + 1)] > 0)
                ++reach;
            return reach;
        }()) << sigma;
    }
    EXPECT_EQ(GaussianBlur::extent(0), 0);
}

// A photo with a transparent pixel takes the general blur of its whole alpha
// plane; an opaque one the product of two edge profiles. Both are the same blur.
TEST(GaussianBlur, PlaneAndProfilesAgree)
{
    QImage opaque(120, 90, QImage::Format_ARGB32_Premultiplied);
    opaque.fill(qRgba(250, 250, 250, 255));
    QImage holed = opaque;
    holed.setPixel(60, 45, qRgba(0, 0, 0, 0));
    const QColor tint(0, 0, 0, 200);
    const QImage a =
        drawWithShadow(BorderedPhoto(opaque), {160, 130}, {20, 20}, {30, 25}, tint, 6.0);
    const QImage b =
        drawWithShadow(BorderedPhoto(holed), {160, 130}, {20, 20}, {30, 25}, tint, 6.0);
    // The hole is left out of the comparison: at photo pixel (60, 45) plus the placement (20, 20)
    // it lies at (80, 65). Elsewhere the blur spreads its missing alpha so thinly that one level
    // of difference is allowed.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (x != 80 || y != 65)
                worst = std::max(worst, std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
    EXPECT_LE(worst, 1);
    // The hole shows the shadow beneath it.
    EXPECT_GT(qAlpha(b.pixel(80, 65)), 150);
}

// Any typed values: either a clear failure (a null image) or a result whose
// size and rectangles follow the geometry, never a crash.
TEST(PhotoEffects, ArbitraryValuesStayConsistent)
{
    // A fixed seed repeats the same sequence on each run. Adding or moving a draw changes the
    // values of those after it.
    QRandomGenerator random(7);
    const int64_t directions[] = {0, 45, 90, 135, 180, 225, 270, 315, 360, 17, -90};
    for (int round = 0; round < 300; ++round) {
        PhotoEffects e;
        e.TopThickness = random.bounded(-30, 30);
        e.LeftThickness = random.bounded(-30, 30);
        e.RightThickness = random.bounded(-30, 30);
        e.BottomThickness = random.bounded(-30, 30);
        e.BlurRadius = random.bounded(-10, 40);
        e.Distance = random.bounded(-40, 40);
        e.Direction = directions[random.bounded(int(std::size(directions)))];
        e.EnableShadow = random.bounded(2) == 1;
        e.BorderColor = QColor::fromRgb(random.generate());
        e.ShadowColor = QColor::fromRgba(random.generate());
        QImage base(random.bounded(1, 60), random.bounded(1, 60),
                    random.bounded(2) ? QImage::Format_RGB32 : QImage::Format_ARGB32);
        base.fill(QColor::fromRgba(random.generate()));

        QRectF imageRect, borderRect;
        const bool withShadow = random.bounded(2) == 1;
        const QImage out = imagewithEffects(base, e, &imageRect, &borderRect, withShadow);
        // Null is accepted without further checks, for instance when negative sides use up a small
        // photo.
        if (out.isNull())
            continue;
        // Negative sides shrink the canvas only if some side is positive; otherwise all four are
        // ignored, and the expected size has to follow the same rule.
        const bool bordered = e.TopThickness > 0 || e.LeftThickness > 0 || e.RightThickness > 0 ||
                              e.BottomThickness > 0;
        const QSize borderedSize =
            bordered ? base.size() + QSize(int(e.LeftThickness + e.RightThickness),
                                           int(e.TopThickness + e.BottomThickness))
                     : base.size();
        const QSize extra = withShadow && e.EnableShadow ? shadowGeometry(e).extra : QSize(0, 0);
        ASSERT_EQ(out.size(), borderedSize + extra) << round;
        ASSERT_EQ(borderRect.size(), QSizeF(borderedSize)) << round;
        // The photo rectangle keeps the full photo size even where negative sides push part of it
        // off the canvas.
        ASSERT_EQ(imageRect.size(), QSizeF(base.size())) << round;
    }
}
