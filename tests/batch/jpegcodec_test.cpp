// The direct JPEG path must be indistinguishable from Qt's plugin: the same
// decoded pixels and metadata, and the same encoded bytes.

#include "batch/colormanagement.h"
#include "batch/imageencoder.h"
#include "batch/jpegcodec.h"
#include "batch/photodecoder.h"
#include "batchtestsupport.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// What decodePhoto gave when it always went through QImageReader.
QImage qtDecode(const QString &path)
{
    QImageReader reader(path);
    // Turns the pixels as the orientation tag says, which the direct path has to match on its own
    // for the landscape and portrait fixtures.
    reader.setAutoTransform(true);
    QImage image = convertToSrgb(reader.read(), embeddedIccProfile(path));
    // QImage's == treats images of different formats as unequal, so straight alpha is brought to
    // the premultiplied form expected from decodePhoto.
    if (image.format() == QImage::Format_ARGB32)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

struct DecodeCase {
    const char *file;
    bool direct; // whether the direct decoder takes it rather than leaving it to Qt
};

TEST(JpegCodec, DecodesExactlyAsQt)
{
    const DecodeCase cases[] = {
        {"DSCN0010.jpg", true},    {"Nikon_D70.jpg", false}, // comment marker
        {"landscape_1.jpg", true}, {"landscape_2.jpg", true}, {"landscape_3.jpg", true},
        {"landscape_4.jpg", true}, {"landscape_5.jpg", true}, {"landscape_6.jpg", true},
        {"landscape_7.jpg", true}, {"portrait_8.jpg", true},  {"Canon_40D.jpg", true},
        {"BlueSquare.jpg", true},
    };
    for (const DecodeCase &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = photoFixture(c.file);
        // Checks which path was taken. decodePhoto falls back to Qt when the direct decoder
        // declines, so without this line a decoder that refused every file would still pass the
        // comparisons below.
        EXPECT_EQ(!decodeJpegDirect(path).isNull(), c.direct);
        const QImage expected = qtDecode(path);
        const QImage actual = decodePhoto(path).image;
        // Two null images compare equal, so a fixture that cannot be read must stop the test here.
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(actual.format(), expected.format());
        EXPECT_EQ(actual.size(), expected.size());
        EXPECT_TRUE(actual == expected);
        // Drawing relabels RGB32 pixels as opaque premultiplied ones, so the
        // unused byte must hold 0xff as in Qt's own images.
        QImage actualWords = actual;
        QImage expectedWords = expected;
        if (actual.format() == QImage::Format_RGB32) {
            // For RGB32 the == above ignores the unused byte. Relabelling copies as ARGB32 leaves
            // the words as they are but makes that byte count as alpha, so a difference in it
            // shows.
            actualWords.reinterpretAsFormat(QImage::Format_ARGB32);
            expectedWords.reinterpretAsFormat(QImage::Format_ARGB32);
            EXPECT_TRUE(actualWords == expectedWords);
        }
        // Comparing pixels says nothing about density or text, so these are checked one by one.
        EXPECT_EQ(actual.dotsPerMeterX(), expected.dotsPerMeterX());
        EXPECT_EQ(actual.dotsPerMeterY(), expected.dotsPerMeterY());
        EXPECT_EQ(actual.colorSpace(), expected.colorSpace());
        EXPECT_EQ(actual.textKeys(), expected.textKeys());
    }
}

TEST(JpegCodec, LeavesOtherFilesToQt)
{
    QTemporaryDir dir;
    const QString gray = dir.filePath(QStringLiteral("gray.jpg"));
    QImage image(19, 7, QImage::Format_Grayscale8);
    image.fill(90);
    ASSERT_TRUE(image.save(gray, "jpeg"));
    // One file is a JPEG with a single grey component, the other is no JPEG at all. The direct
    // decoder must decline both, and decodePhoto must still return what Qt gives.
    for (const QString &path : {gray, photoFixture("Arbitro.tiff")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(decodeJpegDirect(path).isNull());
        EXPECT_TRUE(decodePhoto(path).image == qtDecode(path));
    }
}

QImage grainyImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The fixed seed makes two calls with the same size return the same pixels, so a failure can
    // be repeated.
    QRandomGenerator random(11);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Red and green are ramps that wrap around, for example 37 * 7 = 259 gives 3 in column 37,
        // and blue is noise. The sharp jumps leave few flat areas in which a difference between
        // encoders could hide.
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x * 7 % 256, y * 5 % 256, int(random.bounded(256)));
    }
    return image;
}

// The reference encoder: Qt's own JPEG writer with the density set as encodeImage is expected to
// set it. The image comes by value, so changing its density does not touch the caller's.
QByteArray qtEncode(QImage image, int quality, double dpi)
{
    if (dpi > 0) {
        // Qt keeps density in whole dots per metre: 300 dpi is 11811.02 and becomes 11811. With
        // dpi 0 this is skipped and the image's own density stays.
        const int dotsPerMeter = int(std::round(dpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image));
    return buffer.data();
}

// `image` drawn on white paper, as a format without alpha shows it.
QImage onWhite(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage paper(image.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    // Density and colour space end up in the JPEG as well, so the paper must carry those of the
    // image or the bytes would differ for reasons other than the pixels.
    paper.setDotsPerMeterX(image.dotsPerMeterX());
    paper.setDotsPerMeterY(image.dotsPerMeterY());
    paper.setColorSpace(image.colorSpace());
    QPainter painter(&paper);
    painter.drawImage(0, 0, image);
    painter.end();
    return paper;
}

TEST(JpegCodec, EncodesTheBytesQtWrites)
{
    QImage tagged = grainyImage(64, 48);
    tagged.setColorSpace(QColorSpace(QColorSpace::SRgb));
    // Translucent pixels: laid on white first, as a drawing on white paper.
    QImage translucent = grainyImage(40, 30).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < translucent.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(translucent.scanLine(y));
        // Keeps the colour and replaces the alpha byte with a value running from 0 to 255 across
        // the image: pixel (0, 0) gets 0 and (16, 11) gets 112 + 143 = 255. Fully clear, partly
        // clear and opaque pixels are therefore all present.
        for (int x = 0; x < translucent.width(); ++x)
            line[x] = (line[x] & 0x00ffffffu) | (uint((x * 7 + y * 13) % 256) << 24);
    }
    QImage oddDensity = grainyImage(33, 17);
    // Different values for the two axes would reveal a writer that swaps them or uses one for
    // both.
    oddDensity.setDotsPerMeterX(1234);
    oddDensity.setDotsPerMeterY(5678);
    const struct {
        const char *name;
        QImage image;
    } images[] = {
        {"odd size", grainyImage(101, 67)},
        {"one pixel", grainyImage(1, 1)},
        {"photo", decodePhoto(photoFixture("landscape_6.jpg")).image},
        {"sRGB tagged", tagged},
        {"own density", oddDensity},
        {"ARGB32 translucent", translucent},
        {"premultiplied translucent",
         translucent.convertToFormat(QImage::Format_ARGB32_Premultiplied)},
        {"premultiplied opaque",
         grainyImage(50, 20).convertToFormat(QImage::Format_ARGB32_Premultiplied)},
    };
    for (const auto &entry : images) {
        // encodeImage can hand an image to Qt, and Qt compared with Qt would match without testing
        // anything. This makes sure that the direct encoder accepts the image.
        ASSERT_TRUE(canEncodeJpegDirect(entry.image)) << entry.name;
        for (int quality : {0, 1, 50, 90, 100}) {
            // 0 keeps the image's own density. 1.0e7 is far beyond the 16-bit density fields of a
            // JPEG header, so both writers must also agree on a value that does not fit.
            for (double dpi : {0.0, 72.0, 96.0, 254.0, 300.0, 1.0e7}) {
                SCOPED_TRACE(testing::Message() << entry.name << " q" << quality << " " << dpi);
                QBuffer buffer;
                buffer.open(QIODevice::WriteOnly);
                QString error;
                ASSERT_TRUE(
                    encodeImage(entry.image, QStringLiteral("jpg"), quality, dpi, &buffer, &error));
                EXPECT_TRUE(buffer.data() == qtEncode(onWhite(entry.image), quality, dpi));
            }
        }
    }
}

TEST(JpegCodec, LeavesTextAndOtherFormatsToQt)
{
    QImage described = grainyImage(20, 10);
    // A text entry alone is enough for the direct encoder to decline, although the pixels are in a
    // format it takes.
    described.setText(QStringLiteral("Description"), QStringLiteral("kept"));
    EXPECT_FALSE(canEncodeJpegDirect(described));
    EXPECT_FALSE(canEncodeJpegDirect(grainyImage(20, 10).convertToFormat(QImage::Format_RGB888)));
    for (const QImage &image :
         {described, grainyImage(20, 10).convertToFormat(QImage::Format_RGB888)}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QString error;
        ASSERT_TRUE(encodeImage(image, QStringLiteral("jpeg"), 80, 0, &buffer, &error));
        // Neither image has alpha, so the reference needs no white paper here.
        EXPECT_TRUE(buffer.data() == qtEncode(image, 80, 0));
    }
}

TEST(JpegCodec, ReportsAFailingDevice)
{
    // The buffer is never opened, so writing to it fails. The encoder has to return false and also
    // give a reason.
    QBuffer closed;
    QString error;
    EXPECT_FALSE(encodeJpegDirect(grainyImage(300, 300), 90, &closed, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace

namespace {

// Rows decoded for their luminance only, `reduction` as for the colour rows.
QImage luminanceRows(const QString &path, int reduction)
{
    JpegRowDecoder decoder(path, reduction, JpegRowDecoder::Luminance);
    // A declined or unreadable file gives a null image, which the test below uses to tell refusal
    // from success.
    if (!decoder.start())
        return {};
    QImage image(decoder.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
        uchar *row = image.scanLine(y);
        if (!decoder.read(&row, 1))
            return {};
    }
    // The result counts only if finish() succeeds too; a failure reported after the last row
    // discards the image.
    return decoder.finish() ? image : QImage();
}

TEST(JpegCodec, LuminanceRowsAreTheBrightnessOfTheColourOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage photo(photoFixture("nokia_1280.jpg"));
    ASSERT_FALSE(photo.isNull());
    // Drops any profile the fixture brought along, so that the saved copy is untagged.
    photo.setColorSpace(QColorSpace());
    const QString plain = dir.filePath(QStringLiteral("plain.jpg"));
    ASSERT_TRUE(photo.save(plain, "jpeg", 85));
    for (const int reduction : {1, 4}) {
        SCOPED_TRACE(reduction);
        const QImage luminance = luminanceRows(plain, reduction);
        const QImage colour = decodeJpegDirect(plain, nullptr, reduction);
        ASSERT_FALSE(luminance.isNull());
        // Both decoders must round the reduced size the same way, or the pixel loop would read
        // outside one of the images.
        ASSERT_EQ(luminance.size(), colour.size());
        // The colour pixels are rounded from the same values, and clipped
        // where a colour is too strong.
        double sum = 0;
        int64_t far = 0;
        for (int y = 0; y < colour.height(); ++y)
            for (int x = 0; x < colour.width(); ++x) {
                const QRgb c = colour.pixel(x, y);
                // These are the weights JPEG uses for its luminance: a pixel of 200, 30, 30 has
                // 59.8 + 17.61 + 3.42 = 80.83, so a stored 81 differs by 0.17.
                const double d = std::abs(0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c) -
                                          luminance.constScanLine(y)[x]);
                far += d > 1.0;
                sum += d;
            }
        EXPECT_LT(sum / (colour.width() * colour.height()), 0.5);
        // Fewer than one pixel in 200 may be off by more than one level, which leaves room for the
        // clipped colours. The 64-bit operands keep both products from overflowing on large
        // photos.
        EXPECT_LT(far * 200, int64_t(colour.width()) * colour.height()) << far;
    }
    // A grey file is its own luminance.
    const QImage grey = photo.convertToFormat(QImage::Format_Grayscale8);
    const QString greyPath = dir.filePath(QStringLiteral("grey.jpg"));
    ASSERT_TRUE(grey.save(greyPath, "jpeg", 85));
    // No colour conversion is involved for a grey file, so the rows must match exactly, without
    // the tolerance used above.
    EXPECT_EQ(luminanceRows(greyPath, 1),
              QImage(greyPath).convertToFormat(QImage::Format_Grayscale8));
    // sRGB is as untagged; another profile or an orientation tag would make
    // the stored brightness differ from the photo's, so those are declined.
    photo.setColorSpace(QColorSpace(QColorSpace::SRgb));
    const QString srgb = dir.filePath(QStringLiteral("srgb.jpg"));
    ASSERT_TRUE(photo.save(srgb, "jpeg", 85));
    EXPECT_FALSE(luminanceRows(srgb, 1).isNull());
    // setColorSpace only changes the label and leaves the pixel values alone, so this file differs
    // from the sRGB one in its profile and not in its picture.
    photo.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    const QString adobe = dir.filePath(QStringLiteral("adobe.jpg"));
    ASSERT_TRUE(photo.save(adobe, "jpeg", 85));
    EXPECT_TRUE(luminanceRows(adobe, 1).isNull());
    EXPECT_TRUE(luminanceRows(photoFixture("DSCN0010.jpg"), 1).isNull()); // Exif, sRGB
    EXPECT_TRUE(luminanceRows(photoFixture("portrait_8.jpg"), 1).isNull());
}

} // namespace
