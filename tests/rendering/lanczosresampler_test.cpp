// The output resampling filter on small images whose right answer is known.
#include "rendering/lanczosresampler.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct SizeCase {
    QSize from;
    QSize to;
};

const SizeCase kSizes[] = {
    {{64, 48}, {7, 5}},    // strong reduction, kernel many pixels wide
    {{100, 30}, {33, 10}}, // about a third
    {{9, 9}, {8, 8}},      // slight reduction
    {{5, 4}, {17, 13}},    // enlargement
    {{1, 1}, {3, 2}},      // a single pixel
    {{40, 3}, {13, 9}},    // reduced one way, enlarged the other
};

TEST(LanczosResampler, AFlatImageStaysFlat)
{
    const QRgb colours[] = {qRgb(200, 17, 93), qPremultiply(qRgba(80, 40, 250, 128)),
                            qRgba(0, 0, 0, 0), qRgb(255, 255, 255)};
    for (const SizeCase &c : kSizes) {
        for (QRgb colour : colours) {
            QImage image(c.from, QImage::Format_ARGB32_Premultiplied);
            image.fill(colour);
            if (qAlpha(colour) == 255)
                image.convertTo(QImage::Format_RGB32);
            const QImage out = lanczosResized(image, c.to);
            ASSERT_EQ(out.size(), c.to);
            for (int y = 0; y < out.height(); ++y) {
                for (int x = 0; x < out.width(); ++x) {
                    ASSERT_EQ(out.pixel(x, y), image.pixel(0, 0))
                        << c.from.width() << "x" << c.from.height() << " -> " << c.to.width() << "x"
                        << c.to.height() << " at " << x << "," << y;
                }
            }
        }
    }
}

// A white spot in the middle of black spreads the same way in every
// direction, and over more than one output pixel. The spot is one pixel on
// odd sizes and two by two on even ones, so that it sits in the middle; in
// a reduction it lies between output centres (on one, its neighbours would
// fall on the kernel's zeros).
TEST(LanczosResampler, ABrightSpotSpreadsSymmetrically)
{
    const SizeCase cases[] = {{{15, 15}, {45, 45}}, {{64, 64}, {26, 26}}, {{60, 60}, {16, 16}}};
    for (const SizeCase &c : cases) {
        QImage image(c.from, QImage::Format_RGB32);
        image.fill(Qt::black);
        const int last = c.from.width() / 2;
        const int first = c.from.width() % 2 ? last : last - 1;
        for (int y = first; y <= last; ++y) {
            for (int x = first; x <= last; ++x)
                image.setPixel(x, y, qRgb(255, 255, 255));
        }
        const QImage out = lanczosResized(image, c.to);
        const int n = c.to.width() - 1;
        const int mid = n / 2;
        int lit = 0;
        for (int y = 0; y <= n; ++y) {
            for (int x = 0; x <= n; ++x) {
                const int v = qGray(out.pixel(x, y));
                EXPECT_EQ(v, qGray(out.pixel(n - x, y))) << x << "," << y;
                EXPECT_EQ(v, qGray(out.pixel(x, n - y))) << x << "," << y;
                EXPECT_EQ(v, qGray(out.pixel(y, x))) << x << "," << y;
                EXPECT_LE(v, qGray(out.pixel(mid, mid)));
                lit += v > 0;
            }
        }
        EXPECT_GT(lit, 1) << c.from.width() << " -> " << c.to.width();
    }
}

// Transparent pixels carry no colour: an opaque red area next to a
// transparent one fades out without turning darker.
TEST(LanczosResampler, AlphaDoesNotDarkenEdges)
{
    QImage image(30, 30, QImage::Format_ARGB32); // not premultiplied
    image.fill(qRgba(0, 0, 0, 0));
    for (int y = 0; y < 30; ++y) {
        for (int x = 12; x < 30; ++x)
            image.setPixel(x, y, qRgba(255, 0, 0, 255));
    }
    for (const QSize &to : {QSize(7, 7), QSize(11, 10), QSize(67, 67)}) {
        const QImage out = lanczosResized(image, to);
        ASSERT_EQ(out.format(), QImage::Format_ARGB32_Premultiplied);
        int translucent = 0;
        for (int y = 0; y < out.height(); ++y) {
            for (int x = 0; x < out.width(); ++x) {
                const QRgb p = out.pixel(x, y);
                EXPECT_LE(qRed(p), qAlpha(p)) << "invalid premultiplied pixel";
                if (qAlpha(p) < 32)
                    continue; // too few levels left to tell a colour
                const QRgb plain = qUnpremultiply(p);
                EXPECT_GE(qRed(plain), 245) << to.width() << ": " << x << "," << y;
                EXPECT_LE(qGreen(plain) + qBlue(plain), 10);
                translucent += qAlpha(p) < 250;
            }
        }
        EXPECT_GT(translucent, 0) << "the edge must be soft, not cut";
    }
}

// Lines finer than the output's pixels must average out instead of beating
// into stripes of their own.
TEST(LanczosResampler, FineLinesBecomeEvenGrey)
{
    for (int period : {2, 3, 4}) {
        QImage image(600, 8, QImage::Format_RGB32);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = x % period < period / 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            for (int y = 0; y < image.height(); ++y)
                image.setPixel(x, y, c);
        }
        const QImage out = lanczosResized(image, QSize(204, 3));
        const double mean = 255.0 * (period - period / 2) / period;
        for (int x = 4; x < out.width() - 4; ++x)
            EXPECT_NEAR(qGray(out.pixel(x, 1)), mean, 2.5) << "period " << period << " at " << x;
    }
}

TEST(LanczosResampler, PlacedImageKeepsItsAreaAndPosition)
{
    QImage square(40, 40, QImage::Format_RGB32);
    square.fill(Qt::white);
    QPoint topLeft;
    const QImage placed = lanczosPlaced(square, QRectF(2.5, 3.25, 20, 20), &topLeft);
    EXPECT_EQ(topLeft, QPoint(2, 3));
    ASSERT_EQ(placed.size(), QSize(21, 21));
    double coverage = 0;
    for (int y = 0; y < placed.height(); ++y) {
        for (int x = 0; x < placed.width(); ++x)
            coverage += qAlpha(placed.pixel(x, y)) / 255.0;
    }
    EXPECT_NEAR(coverage, 400.0, 1.0);
    EXPECT_EQ(placed.pixel(10, 10), qRgb(255, 255, 255)) << "the inside is fully covered";
    EXPECT_NEAR(qAlpha(placed.pixel(0, 10)), 128, 1) << "the first column is half covered";
}

TEST(LanczosResampler, RefusesNullAndEmpty)
{
    EXPECT_TRUE(lanczosResized(QImage(), QSize(4, 4)).isNull());
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(lanczosResized(image, QSize(0, 4)).isNull());
    QPoint topLeft;
    EXPECT_TRUE(lanczosPlaced(image, QRectF(0, 0, 0, 3), &topLeft).isNull());
}

} // namespace
