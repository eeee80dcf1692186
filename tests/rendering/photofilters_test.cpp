#include "rendering/filtersteps.h"
#include "rendering/photofilters.h"
#include "rendering/srgbcurve.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

// Expected values were worked out by hand from the filter definitions: sRGB
// decoded to linear, the preset's steps in double precision, encoded back.

namespace {

using Rgb = std::array<int, 3>;

const std::vector<Rgb> kSamples = {
    {255, 0, 0}, {128, 128, 128}, {200, 50, 50}, {10, 100, 200}, {255, 255, 255}};

QImage sampleRow()
{
    QImage image(int(kSamples.size()), 1, QImage::Format_RGB32);
    for (size_t i = 0; i < kSamples.size(); ++i)
        image.setPixel(int(i), 0, qRgb(kSamples[i][0], kSamples[i][1], kSamples[i][2]));
    return image;
}

QImage uniform(int w, int h, QRgb color, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(color);
    return image;
}

::testing::AssertionResult near(QRgb actual, const Rgb &expected, int tolerance = 1)
{
    const int got[3] = {qRed(actual), qGreen(actual), qBlue(actual)};
    for (int c = 0; c < 3; ++c) {
        if (std::abs(got[c] - expected[c]) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << got[0] << ", " << got[1] << ", " << got[2] << "), expected ("
                   << expected[0] << ", " << expected[1] << ", " << expected[2] << ")";
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(PhotoFilters, NamesOfEveryNumber)
{
    const std::pair<int32_t, const char *> names[] = {
        {1, "Bubblegum"}, {2, "Delhi"},  {3, "Earth"},    {4, "Evening"},
        {5, "Lumina"},    {6, "Matrix"}, {7, "Old TV"},   {8, "Paris"},
        {9, "Rome"},      {10, "None"},  {11, "Vintage"}, {12, "Keyhole"},
        {13, "Haze"},     {0, "None"},   {14, "None"},    {-1, "None"}};
    for (const auto &[number, name] : names)
        EXPECT_EQ(GetFilterName(number), QString::fromLatin1(name)) << number;
}

TEST(PhotoFilters, NoPresetLeavesThePhotoAlone)
{
    const QImage photo = sampleRow();
    for (int32_t number : {0, 10, 14, -3})
        EXPECT_EQ(ApplyFilter(number, photo), photo) << number;
    EXPECT_TRUE(ApplyFilter(8, QImage()).isNull());
}

// Presets whose result depends only on the pixel, on five sample colours.
TEST(PhotoFilters, PerPixelPresets)
{
    struct Case {
        int32_t number;
        std::vector<Rgb> expected; // one per sample
    };
    const Case cases[] = {
        {1, {{255, 0, 0}, {239, 128, 239}, {255, 50, 100}, {29, 100, 255}, {255, 255, 255}}},
        {2, {{255, 0, 0}, {214, 214, 214}, {255, 0, 0}, {0, 163, 255}, {255, 255, 255}}},
        {4, {{255, 50, 50}, {136, 136, 136}, {204, 71, 71}, {52, 111, 204}, {255, 255, 255}}},
        {5, {{255, 0, 0}, {225, 225, 225}, {255, 94, 94}, {26, 178, 255}, {255, 255, 255}}},
        // The matrix runs twice on unclamped values: green of pure red is 1, then 2.
        {6, {{188, 255, 188}, {154, 239, 154}, {153, 214, 153}, {161, 236, 161}, {255, 255, 255}}},
        // Greyscale with luma weights in linear light.
        {8, {{127, 127, 127}, {128, 128, 128}, {107, 107, 107}, {102, 102, 102}, {255, 255, 255}}},
        // Sepia on the bytes, then contrast 1.025.
        {11, {{96, 83, 62}, {172, 152, 117}, {124, 109, 82}, {116, 102, 77}, {255, 255, 239}}},
    };
    const QImage photo = sampleRow();
    for (const Case &c : cases) {
        const QImage out = ApplyFilter(c.number, photo);
        ASSERT_EQ(out.size(), photo.size());
        EXPECT_EQ(out.format(), QImage::Format_RGB32);
        for (size_t i = 0; i < kSamples.size(); ++i)
            EXPECT_TRUE(near(out.pixel(int(i), 0), c.expected[i]))
                << "filter " << c.number << " sample " << i;
    }
}

TEST(PhotoFilters, SepiaStepWorksOnBytes)
{
    QRgb pixels[] = {qRgb(255, 255, 255), qRgb(100, 50, 20), qRgba(0, 0, 0, 7)};
    FilterSteps::sepia(pixels, 3);
    EXPECT_EQ(pixels[0], qRgb(255, 255, 238));
    // 0.393*100 + 0.769*50 + 0.189*20 = 81.53, and so on, truncated.
    EXPECT_EQ(pixels[1], qRgb(81, 72, 56));
    EXPECT_EQ(pixels[2], qRgba(0, 0, 0, 7));
}

// Vignette: a 400 x 300 photo, radius 200 about (200, 150); unchanged within
// 100 of the centre, darkened by 80 % (in linear light) beyond 200.
TEST(PhotoFilters, KeyholeDarkensTowardTheCorners)
{
    const QImage out = ApplyFilter(12, uniform(400, 300, qRgb(128, 128, 128)));
    EXPECT_TRUE(near(out.pixel(200, 150), {128, 128, 128}, 0));
    EXPECT_TRUE(near(out.pixel(100, 100), {126, 126, 126}));
    EXPECT_TRUE(near(out.pixel(200, 0), {101, 101, 101}));
    EXPECT_TRUE(near(out.pixel(0, 150), {59, 59, 59}));
    EXPECT_TRUE(near(out.pixel(0, 0), {59, 59, 59}));
    EXPECT_TRUE(near(out.pixel(399, 299), {59, 59, 59}));
}

// Haze: white rises from 0 at 0.6 h = 180 to 1 at w = 400 from the centre.
TEST(PhotoFilters, HazeWhitensTheCornersOnly)
{
    const QImage out = ApplyFilter(13, uniform(400, 300, qRgb(128, 128, 128)));
    EXPECT_TRUE(near(out.pixel(200, 150), {128, 128, 128}, 0));
    EXPECT_TRUE(near(out.pixel(200, 0), {128, 128, 128}, 0));
    EXPECT_TRUE(near(out.pixel(0, 150), {146, 146, 146}));
    EXPECT_TRUE(near(out.pixel(0, 0), {181, 181, 181}));
    EXPECT_TRUE(near(out.pixel(399, 0), {181, 181, 181}));
}

// A portrait narrower than 0.6 of its height lies wholly inside the clear
// circle: haze leaves it unchanged rather than whitening its middle.
TEST(PhotoFilters, HazeOnANarrowPortraitChangesNothing)
{
    const QImage photo = uniform(50, 100, qRgb(90, 60, 30));
    EXPECT_EQ(ApplyFilter(13, photo), photo);
}

// Chains with a vignette, checked at the centre where it leaves the photo
// alone: the greyscale step sees the unclamped 3.5 x of "Earth".
TEST(PhotoFilters, ChainsSeeUnclampedValues)
{
    struct Case {
        int32_t number;
        Rgb in, expected;
    };
    const Case cases[] = {
        {3, {255, 0, 0}, {224, 224, 224}}, // clamped first it would be 127
        {3, {10, 100, 200}, {180, 180, 180}},  {7, {200, 50, 50}, {213, 213, 213}},
        {9, {200, 50, 50}, {200, 30, 30}}, // haze is clear at the centre
        {9, {128, 128, 128}, {125, 125, 125}},
    };
    for (const Case &c : cases) {
        const QImage out =
            ApplyFilter(c.number, uniform(300, 200, qRgb(c.in[0], c.in[1], c.in[2])));
        EXPECT_TRUE(near(out.pixel(150, 100), c.expected)) << "filter " << c.number;
    }
    // Away from the centre the same chains darken ("Earth") or whiten ("Rome").
    const QImage earth = ApplyFilter(3, uniform(300, 200, qRgb(255, 0, 0)));
    EXPECT_LT(qRed(earth.pixel(0, 0)), 224 / 2);
    const QImage rome = ApplyFilter(9, uniform(300, 200, qRgb(128, 128, 128)));
    EXPECT_GT(qRed(rome.pixel(0, 0)), 150);
}

// Bands run on several threads and each must know its own rows: the vignette
// of a uniform photo is symmetric top to bottom and left to right.
TEST(PhotoFilters, BandsKnowWhereTheyAre)
{
    const QImage out = ApplyFilter(12, uniform(640, 1201, qRgb(200, 180, 160)));
    for (int y = 0; y < out.height(); y += 37)
        for (int x = 0; x < out.width(); x += 53) {
            ASSERT_EQ(out.pixel(x, y), out.pixel(x, out.height() - 1 - y)) << x << "," << y;
            ASSERT_EQ(out.pixel(x, y), out.pixel(out.width() - 1 - x, y)) << x << "," << y;
        }
}

TEST(PhotoFilters, AlphaAndFormatsAreKept)
{
    // Premultiplied input: the colour is unpremultiplied before the filter and
    // the alpha is left as it was.
    QImage straight(2, 1, QImage::Format_ARGB32);
    straight.setPixel(0, 0, qRgba(200, 50, 50, 128));
    straight.setPixel(1, 0, qRgba(10, 100, 200, 0));
    const QImage premultiplied = straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const QImage &in : {straight, premultiplied}) {
        const QImage out = ApplyFilter(8, in);
        EXPECT_EQ(out.format(), in.format());
        const QImage asStraight = out.convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(qAlpha(asStraight.pixel(0, 0)), 128);
        EXPECT_TRUE(near(asStraight.pixel(0, 0), {107, 107, 107}, 2));
        EXPECT_EQ(qAlpha(asStraight.pixel(1, 0)), 0);
    }

    // A grey photo comes back in colour when the preset adds colour.
    QImage grey(1, 1, QImage::Format_Grayscale8);
    grey.fill(128);
    const QImage out = ApplyFilter(1, grey);
    EXPECT_EQ(out.format(), QImage::Format_RGB32);
    EXPECT_TRUE(near(out.pixel(0, 0), {239, 128, 239}));
}

TEST(SrgbCurve, EveryCodeSurvivesTheTripThroughLinearLight)
{
    const float *toLinear = SrgbCurve::toLinearTable();
    const uint8_t *table = SrgbCurve::encodeTable();
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(SrgbCurve::encode(table, toLinear[code]), code);
    EXPECT_EQ(SrgbCurve::encode(table, -3.0f), 0);
    EXPECT_EQ(SrgbCurve::encode(table, 7.0f), 255);
    EXPECT_EQ(SrgbCurve::encode(table, std::numeric_limits<float>::quiet_NaN()), 0);
}

// Against the curve itself: every value lands on the nearest code, except
// within 0.05 of the midpoint between two codes.
TEST(SrgbCurve, EncodingMatchesTheCurve)
{
    const uint8_t *table = SrgbCurve::encodeTable();
    for (int i = 0; i <= 200000; ++i) {
        const double v = std::pow(i / 200000.0, 3.0); // dense near black
        const double exact =
            (v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055) * 255.0;
        const int code = SrgbCurve::encode(table, float(v));
        const double fromMidpoint = std::abs(exact - std::floor(exact) - 0.5);
        if (fromMidpoint > 0.05)
            ASSERT_EQ(code, int(std::lround(exact))) << v;
        else
            ASSERT_LE(std::abs(code - exact), 0.55) << v;
    }
}

TEST(PhotoFilters, BandsFilteredInPlaceMatchTheWholePhoto)
{
    // Rows handed over a band at a time, at any offset, get what the whole
    // photo gets: position-dependent presets included.
    QImage photo(211, 97, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = qRgb((x * 7) % 256, (y * 11) % 256, (x * y) % 256);
    }
    for (int32_t number = 1; number <= 13; ++number) {
        SCOPED_TRACE(number);
        const QImage whole = ApplyFilter(number, photo);
        for (const int bandRows : {1, 10, 64, 97}) {
            QImage banded = photo.copy();
            for (int top = 0; top < photo.height(); top += bandRows) {
                const int rows = std::min(bandRows, photo.height() - top);
                QImage band(banded.scanLine(top), banded.width(), rows, banded.bytesPerLine(),
                            QImage::Format_RGB32);
                ApplyFilterToRows(number, band, top, photo.size());
            }
            EXPECT_TRUE(banded == whole) << "bands of " << bandRows;
        }
    }
}
