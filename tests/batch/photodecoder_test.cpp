#include "batch/colormanagement.h"
#include "batch/photodecoder.h"
#include "batchtestsupport.h"

#include <QColorSpace>
#include <QColorTransform>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

QImage plainDecode(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

double meanGray(const QImage &image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (double(image.width()) * image.height());
}

TEST(PhotoDecoder, SrgbTaggedPhotoKeepsItsPixels)
{
    const QString path = photoFixture("Nikon_D70.jpg");
    ASSERT_FALSE(embeddedIccProfile(path).isEmpty());
    const DecodedPhoto decoded = decodePhoto(path);
    ASSERT_TRUE(decoded.error.isEmpty());
    EXPECT_EQ(decoded.image.convertToFormat(QImage::Format_RGB32), plainDecode(path));
}

TEST(PhotoDecoder, GenericRgbProfileIsConvertedToSrgb)
{
    // Qt's JPEG reader gives these photos no colour space, so Little CMS must.
    const QString path = photoFixture("landscape_6.jpg");
    const QByteArray icc = embeddedIccProfile(path);
    ASSERT_FALSE(icc.isEmpty());

    const DecodedPhoto decoded = decodePhoto(path);
    ASSERT_TRUE(decoded.error.isEmpty());
    const QImage plain = plainDecode(path);
    ASSERT_EQ(decoded.image.size(), QSize(600, 450)); // upright
    // Gamma 1.8 values re-encoded for sRGB (about 2.2) come out lighter.
    EXPECT_GT(meanGray(decoded.image), meanGray(plain) + 2.0);
}

TEST(ColorManagement, MatchesQtsOwnTransformForAProfileBothRead)
{
    const QColorSpace adobe(QColorSpace::AdobeRgb);
    QImage image(4, 1, QImage::Format_RGB32);
    const QRgb samples[] = {qRgb(100, 150, 200), qRgb(20, 200, 40), qRgb(128, 128, 128),
                            qRgb(250, 10, 120)};
    for (int x = 0; x < 4; ++x)
        image.setPixel(x, 0, samples[x]);
    const QImage converted = convertToSrgb(image, adobe.iccProfile());
    const QColorTransform reference = adobe.transformationToColorSpace(QColorSpace::SRgb);
    for (int x = 0; x < 4; ++x) {
        const QRgb expected = reference.map(samples[x]);
        const QRgb actual = converted.pixel(x, 0);
        EXPECT_NEAR(qRed(actual), qRed(expected), 3) << x;
        EXPECT_NEAR(qGreen(actual), qGreen(expected), 3) << x;
        EXPECT_NEAR(qBlue(actual), qBlue(expected), 3) << x;
    }
}

TEST(ColorManagement, UnusableProfilesLeavePixelsAlone)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 128));
    for (const QByteArray &icc :
         {QByteArray(), QByteArray("not a profile"), QColorSpace(QColorSpace::SRgb).iccProfile()}) {
        const QImage result = convertToSrgb(image, icc);
        EXPECT_EQ(result.pixel(1, 1), image.pixel(1, 1));
    }
}

TEST(PhotoDecoder, HeaderSizeIsUpright)
{
    EXPECT_EQ(photoPixelSize(photoFixture("landscape_6.jpg")), QSize(600, 450));
    EXPECT_FALSE(photoPixelSize(QStringLiteral("/nonexistent.jpg")).isValid());
}

} // namespace
