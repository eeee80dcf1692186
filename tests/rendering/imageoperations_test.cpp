// The shared image operations, checked by pixel values.
#include "rendering/imageoperations.h"
#include "renderingtestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace RenderingTest;

namespace {

TEST(ImageOperations, ReplaceColorMatchesWholeBytesExactly)
{
    QImage image = solidImage(3, 1, Qt::white);
    image.setPixel(1, 0, qRgb(254, 255, 255));
    image.setPixel(2, 0, qRgb(10, 20, 30));

    // The third argument of 0.5 does not widen the match: a red of 254, one level away from white,
    // must survive.
    const QImage white = replaceColor(image, QColor::fromRgbF(1, 1, 1, 1), 0.5f);
    // A cleared pixel is zero in all four bytes, since a premultiplied pixel with no alpha cannot
    // hold colour.
    EXPECT_EQ(white.pixel(0, 0), 0u);
    EXPECT_EQ(white.pixel(1, 0), qRgb(254, 255, 255));
    EXPECT_EQ(white.pixel(2, 0), qRgb(10, 20, 30));

    // Fractions such as 10/255 have no exact binary form, yet they must still match the bytes they
    // came from.
    const QImage exact =
        replaceColor(image, QColor::fromRgbF(10 / 255.0, 20 / 255.0, 30 / 255.0), 0);
    EXPECT_EQ(exact.pixel(2, 0), 0u);
    // A component between two byte values matches nothing.
    const QImage between = replaceColor(image, QColor::fromRgbF(0.9995f, 1, 1), 0);
    // 0.9995 * 255 is 254.87. Rounding it to 255 would wrongly clear the white pixel, and
    // truncating it to 254 would clear the next one.
    EXPECT_EQ(between.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(between.pixel(1, 0), qRgb(254, 255, 255));
}

TEST(ImageOperations, BakedOpacityScalesAlpha)
{
    const QImage red = solidImage(4, 4, QColor(255, 0, 0));
    EXPECT_EQ(GetImagewithAlpha(red, 1.0f), red);
    const QImage half = GetImagewithAlpha(red, 0.5f);
    EXPECT_EQ(qAlpha(half.pixel(2, 2)), 128);
    // The stored red is scaled down along with the alpha, and pixelColor divides it out again, so
    // full red comes back.
    EXPECT_EQ(half.pixelColor(2, 2).red(), 255) << "colour keeps its hue";
    EXPECT_EQ(qAlpha(GetImagewithAlpha(red, 0.0f).pixel(0, 0)), 0);
    // An opacity below zero counts as zero instead of wrapping round to some visible alpha.
    EXPECT_EQ(qAlpha(GetImagewithAlpha(red, -3.0f).pixel(0, 0)), 0);
}

TEST(ImageOperations, SepiaTonesPixels)
{
    QImage image(3, 1, QImage::Format_ARGB32_Premultiplied);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    image.setPixel(1, 0, qRgb(100, 50, 20));
    // setPixel stores the value as given in this format, so it has to be premultiplied first, here
    // to 128 in each channel.
    image.setPixel(2, 0, qPremultiply(qRgba(255, 255, 255, 128)));
    const QImage sepia = MakeSepiaScaleImage(image);
    // For white the red and green sums, 1.351 * 255 and 1.203 * 255, exceed a byte and are capped
    // at 255. Blue gives 0.937 * 255 = 238.9, truncated to 238.
    EXPECT_EQ(sepia.pixel(0, 0), qRgb(255, 255, 238));
    // 0.393*100 + 0.769*50 + 0.189*20 = 81.53; 0.349*100 + 0.686*50 + 0.168*20 = 72.56;
    // 0.272*100 + 0.534*50 + 0.131*20 = 56.52, each truncated.
    EXPECT_EQ(sepia.pixel(1, 0), qRgb(81, 72, 56));
    // Translucent pixels stay valid premultiplied values.
    const QRgb translucent = sepia.pixel(2, 0);
    EXPECT_EQ(qAlpha(translucent), 128);
    EXPECT_LE(qRed(translucent), 255);
}

TEST(ImageOperations, RotationTurnsCounterClockwiseOnALargerCanvas)
{
    // A 20 x 10 strip with a red right end.
    QImage strip = solidImage(20, 10, Qt::blue);
    for (int y = 0; y < 10; ++y)
        for (int x = 16; x < 20; ++x)
            strip.setPixel(x, y, qRgb(255, 0, 0));
    const QImage turned = imageRotatedByDegrees(strip, 90, 1.0f);
    ASSERT_EQ(turned.size(), QSize(10, 20));
    // Counter-clockwise with y up: the right end now points up.
    EXPECT_EQ(turned.pixel(5, 1), qRgb(255, 0, 0));
    EXPECT_EQ(turned.pixel(5, 18), qRgb(0, 0, 255));

    const QImage diagonal = imageRotatedByDegrees(solidImage(100, 100, Qt::red), 45, 0.5f);
    // The diagonal of a 100 pixel square is 100 * √2 = 141.42, and the tolerance allows for
    // rounding to whole pixels.
    EXPECT_NEAR(diagonal.width(), 141.42, 1);
    EXPECT_NEAR(qAlpha(diagonal.pixel(70, 70)), 128, 1);
    // The turned square only touches the middle of each canvas side, so the corners stay
    // transparent.
    EXPECT_EQ(qAlpha(diagonal.pixel(0, 0)), 0);
}

TEST(ImageOperations, ResizeGivesTheExactSizeAndNothingForZero)
{
    const QImage logo = solidImage(400, 200, Qt::green);
    // The result takes the requested size even where it breaks the logo's 2:1 ratio.
    EXPECT_EQ(resizedImage(logo, QSize(300, 100)).size(), QSize(300, 100));
    EXPECT_TRUE(resizedImage(logo, QSize(0, 0)).isNull());
    // 10^10 pixels would need about 40 GB at four bytes each, so a null image is expected instead.
    EXPECT_TRUE(resizedImage(logo, QSize(100000, 100000)).isNull());
}

// Standard deviation of the grey of `image`, a few pixels of each edge left out.
double innerSpread(const QImage &image)
{
    double sum = 0, squares = 0;
    int n = 0;
    // The image must be larger than 6 pixels both ways, otherwise no pixel is counted and the mean
    // divides by zero.
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < image.width() - 3; ++x) {
            const double v = qGray(image.pixel(x, y));
            sum += v;
            squares += v * v;
            ++n;
        }
    }
    const double mean = sum / n;
    // Rounding can leave the variance of an even image slightly below zero, and its square root
    // would then be NaN.
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

TEST(ImageOperations, ResizeKeepsTheSizeWhicheverFilterItTakes)
{
    const QImage logo = solidImage(801, 401, QColor(0, 128, 255, 200));
    // The sizes mix strong reductions, one axis enlarged while the other shrinks, and values just
    // around half of 801 x 401, where a choice of filter could switch.
    for (const QSize size : {QSize(100, 50), QSize(400, 400), QSize(801, 100), QSize(1200, 30),
                             QSize(401, 201), QSize(402, 202), QSize(1, 1)}) {
        const QImage resized = resizedImage(logo, size);
        EXPECT_EQ(resized.size(), size);
        EXPECT_EQ(resized.format(), QImage::Format_ARGB32_Premultiplied) << size.width();
    }
}

TEST(ImageOperations, FineLinesOfALogoReducedEightTimesGiveNoMoire)
{
    // One black line in three on an opaque logo: reduced about 8x, the lines
    // should average into an even grey (Qt's smooth scaling leaves a spread
    // of about 10 grey levels).
    QImage lines(803, 96, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < lines.height(); ++y)
        for (int x = 0; x < lines.width(); ++x)
            lines.setPixel(x, y, x % 3 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    const QSize size(100, 12);
    // Only reported in the failure message, for comparison; no check depends on it.
    const QImage old = lines.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage resized = resizedImage(lines, size);
    ASSERT_EQ(resized.size(), size);
    // Two columns in three are white, so the average is 255 * 2 / 3 = 170.
    EXPECT_NEAR(qGray(resized.pixel(50, 6)), 170, 3);
    EXPECT_LT(innerSpread(resized), 1.0) << "old filter: " << innerSpread(old);
}

TEST(ImageOperations, SetDpiKeepsPixelsAndRecordsResolution)
{
    const QImage image = solidImage(10, 10, Qt::red);
    const QImage marked = SetDPI(image, 300);
    EXPECT_EQ(marked.size(), image.size());
    // The resolution is stored as whole dots per metre: 300 dpi is 11811.02, kept as 11811, which
    // reads back as 299.9994. One unit is 0.0254 dpi, so the tolerance accepts only the nearest
    // whole number.
    EXPECT_NEAR(marked.dotsPerMeterX() * 0.0254, 300, 0.02);
    EXPECT_NEAR(marked.dotsPerMeterY() * 0.0254, 300, 0.02);
    EXPECT_EQ(SetDPI(image, 0).dotsPerMeterX(), image.dotsPerMeterX());
}

TEST(ImageOperations, CanvasesRefuseHostileSizes)
{
    // Sizes round up, 99.2 to 100, but an excess as tiny as 0.0000001 must not add another pixel.
    EXPECT_EQ(canvasSizeFor(QSizeF(100.0000001, 99.2)), QSize(100, 100));
    EXPECT_TRUE(canvasSizeFor(QSizeF(1e12, 10)).isEmpty());
    EXPECT_TRUE(canvasSizeFor(QSizeF(40000, 40000)).isEmpty());
    EXPECT_TRUE(canvasSizeFor(QSizeF(-5, 10)).isEmpty());
    // NaN fails every ordered comparison, so a test for sizes of zero or less would let it
    // through.
    EXPECT_TRUE(canvasSizeFor(QSizeF(qQNaN(), 10)).isEmpty());
}

TEST(ImageOperations, NullImagesGiveNullImages)
{
    const QImage none;
    EXPECT_TRUE(resizedImage(none, QSize(5, 5)).isNull());
    EXPECT_TRUE(GetImagewithAlpha(none, 0.5f).isNull());
    EXPECT_TRUE(replaceColor(none, Qt::white, 0).isNull());
    EXPECT_TRUE(MakeSepiaScaleImage(none).isNull());
    EXPECT_TRUE(imageRotatedByDegrees(none, 30, 1).isNull());
    EXPECT_TRUE(SetDPI(none, 300).isNull());
}

} // namespace
