/*
 * Encodes small generated images with encodeGif into a memory buffer and judges them by what Qt's
 * GIF reader makes of the bytes. The checks cover the average colour of a dithered ramp, the cut
 * between hidden and shown pixels, and the refusal of a size the format cannot store. Tests that
 * need to decode are skipped when the reader returns no image, since the GIF plugin is optional.
 */
#include "batch/gifencoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QImage decodeGif(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    return reader.read();
}

TEST(GifEncoder, SmoothGradientIsDitheredNotBanded)
{
    // A sky-like ramp with far more shades than a palette holds.
    QImage ramp(512, 64, QImage::Format_RGB32);
    // Each column has one colour. Green, the channel measured below, climbs from 90 to 217, one
    // level every four columns.
    for (int x = 0; x < ramp.width(); ++x)
        for (int y = 0; y < ramp.height(); ++y)
            ramp.setPixel(x, y, qRgb(40 + x / 8, 90 + x / 4, 255 - x / 6));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QString error;
    ASSERT_TRUE(encodeGif(ramp, &out, &error)) << error.toStdString();
    const QImage decoded = decodeGif(out.data());
    if (decoded.isNull())
        GTEST_SKIP() << "no GIF reader plugin";
    ASSERT_EQ(decoded.size(), ramp.size());

    // Averaged over a column block, dithering keeps the ramp's values; flat
    // bands would step away from them.
    double worst = 0;
    // Errors are summed with their sign over a block of 8 by 64 pixels, so dither noise above and
    // below the true value cancels out while a shift of the whole block remains.
    for (int x0 = 0; x0 + 8 <= ramp.width(); x0 += 8) {
        double original = 0, encoded = 0;
        for (int x = x0; x < x0 + 8; ++x)
            for (int y = 0; y < 64; ++y) {
                original += qGreen(ramp.pixel(x, y));
                encoded += qGreen(decoded.pixel(x, y));
            }
        // Dividing by the 512 pixels of a block gives the mean error in green levels: a difference
        // of 768 between the sums is 1.5 and would fail. The worst block decides.
        worst = std::max(worst, std::abs(original - encoded) / (8 * 64));
    }
    EXPECT_LT(worst, 1.5);
}

TEST(GifEncoder, TransparencyUsesTheTransparentIndex)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 16; ++y)
            image.setPixel(x, y, qRgba(200, 30, 30, 255));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QString error;
    ASSERT_TRUE(encodeGif(image, &out, &error));
    const QImage decoded = decodeGif(out.data());
    if (decoded.isNull())
        GTEST_SKIP() << "no GIF reader plugin";
    EXPECT_EQ(qAlpha(decoded.pixel(12, 5)), 0);
    EXPECT_EQ(qAlpha(decoded.pixel(2, 5)), 255);
}

// A soft shadow: black at every opacity from 0 to 255, beside colours.
// GIF shows a pixel or hides it; every pixel under half opacity is hidden.
TEST(GifEncoder, EveryPixelUnderHalfOpacityIsTransparent)
{
    // The width of 256 lets the column number serve as the opacity, so column 127 must vanish and
    // column 128 must stay.
    QImage image(256, 24, QImage::Format_ARGB32);
    for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 16; ++y)
            image.setPixel(x, y, qRgba(0, 0, 0, x));
        // These rows hold 256 different opaque colours. With black and the transparent index added
        // they exceed the 256 entries of a GIF palette, so the transparent index has to hold its
        // own against them.
        for (int y = 16; y < 24; ++y)
            image.setPixel(x, y, qRgba(x, 255 - x, (x * 7) & 255, 255));
    }
    // Drawn as the pipeline hands images over.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QString error;
    ASSERT_TRUE(encodeGif(image, &out, &error)) << error.toStdString();
    const QImage decoded = decodeGif(out.data());
    if (decoded.isNull())
        GTEST_SKIP() << "no GIF reader plugin";
    ASSERT_EQ(decoded.size(), image.size());
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            // The first wrong pixel ends the test; otherwise a shifted threshold could print
            // thousands of messages.
            ASSERT_EQ(qAlpha(decoded.pixel(x, y)), alpha < 128 ? 0 : 255)
                << "at " << x << "," << y << " alpha " << alpha;
        }
    }
}

TEST(GifEncoder, RefusesSizesGifCannotHold)
{
    // GIF stores width and height in 16 bits, at most 65535. Cut to 16 bits, 70000 would become
    // 4464.
    QImage wide(70000, 1, QImage::Format_RGB32);
    wide.fill(Qt::white);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QString error;
    EXPECT_FALSE(encodeGif(wide, &out, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
