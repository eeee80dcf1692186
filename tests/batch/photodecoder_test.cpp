#include "batch/colormanagement.h"
#include "batch/photodecoder.h"
#include "batchtestsupport.h"
#include "macros/photometadatareader.h"

#include <QColorSpace>
#include <QColorTransform>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// What `work` writes to the process's standard error.
QByteArray standardErrorOf(const std::function<void()> &work)
{
    QTemporaryFile capture;
    EXPECT_TRUE(capture.open());
    fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(capture.handle(), STDERR_FILENO);
    work();
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    capture.seek(0);
    return capture.readAll();
}

const char kUnreadable[] = "Image may be damaged or use a file format not supported by Orlisk.";

void checkCmykThroughProfile(const QString &photo);

// The fixture's inks only make grey through its own profile (see
// scripts/make-cmyk-fixture.py); ImageMagick's conversion through the same
// profile is the reference.
TEST(PhotoDecoder, CmykPhotoIsConvertedThroughItsProfile)
{
    for (const char *fixture : {"cmyk-profile.jpg", "cmyk-profile.tif"})
        checkCmykThroughProfile(photoFixture(fixture));
    // The same inks in 16 x 16 tiles.
    QTemporaryDir dir;
    const QString tiled = dir.filePath(QStringLiteral("tiled.tif"));
    QProcess convert;
    convert.start(QStringLiteral("/usr/bin/convert"),
                  {photoFixture("cmyk-profile.tif"), QStringLiteral("-define"),
                   QStringLiteral("tiff:tile-geometry=16x16"), tiled});
    ASSERT_TRUE(convert.waitForFinished(30000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().constData();
    checkCmykThroughProfile(tiled);
}

void checkCmykThroughProfile(const QString &photo)
{
    SCOPED_TRACE(photo.toStdString());
    const DecodedPhoto decoded = decodePhoto(photo);
    ASSERT_FALSE(decoded.image.isNull()) << qPrintable(decoded.error);
    const QRgb grey = decoded.image.pixel(4, 4);
    EXPECT_NEAR(qRed(grey), 128, 2);
    EXPECT_NEAR(qGreen(grey), 128, 2);
    EXPECT_NEAR(qBlue(grey), 128, 2);

    QTemporaryDir dir;
    const QString srgb = dir.filePath(QStringLiteral("srgb.icc"));
    const QString reference = dir.filePath(QStringLiteral("reference.png"));
    writeFile(dir, QStringLiteral("srgb.icc"), QColorSpace(QColorSpace::SRgb).iccProfile());
    QProcess convert;
    convert.start(QStringLiteral("/usr/bin/convert"),
                  {photo, QStringLiteral("-profile"), srgb, QStringLiteral("-strip"), reference});
    ASSERT_TRUE(convert.waitForFinished(30000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().constData();
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.size(), decoded.image.size());
    int worst = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = expected.pixel(x, y);
            const QRgb b = decoded.image.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    }
    EXPECT_LE(worst, 3);
}

// A photo whose decoder runs out of data or meets corrupt codes would come
// out partly grey: it fails, with the decoder's reason.
TEST(PhotoDecoder, DamagedJpegsFailWithTheDecodersReason)
{
    QTemporaryDir dir;
    const QByteArray camera = fileBytes(photoFixture("DSCN0010.jpg"));
    ASSERT_EQ(camera.size(), 161713);
    QByteArray randomBytes = camera;
    QRandomGenerator random(7);
    for (qsizetype i = camera.size() / 2; i < camera.size() / 2 + 200; ++i)
        randomBytes[i] = char(random.bounded(256));
    // The last frame header is the photo's own; the first is its thumbnail's.
    QByteArray lying = camera;
    const qsizetype frame = lying.lastIndexOf(QByteArray("\xff\xc0", 2));
    for (const qsizetype at : {frame + 5, frame + 7}) {
        lying[at] = char(14000 >> 8);
        lying[at + 1] = char(14000 & 0xff);
    }
    // One channel: decoded by Qt, so checked on its own first.
    QImage grey(300, 200, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.setPixel(x, y, uint(random.bounded(256)));
    const QString greyWhole = dir.filePath(QStringLiteral("grey.jpg"));
    ASSERT_TRUE(grey.save(greyWhole, "jpeg"));
    const QByteArray greyBytes = fileBytes(greyWhole);

    const struct {
        const char *name;
        QByteArray bytes;
        const char *reason;
    } cases[] = {
        {"truncated", camera.left(60 * 1024), "Premature end of JPEG file"},
        {"random bytes", randomBytes, "Corrupt JPEG data"},
        {"header claims 14000 x 14000", lying, "Corrupt JPEG data"},
        {"grey, truncated", greyBytes.left(greyBytes.size() / 2), "Premature end of JPEG file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(dir, QStringLiteral("damaged.jpg"), c.bytes);
        const DecodedPhoto decoded = decodePhoto(path);
        EXPECT_TRUE(decoded.image.isNull());
        EXPECT_TRUE(decoded.error.startsWith(QLatin1String(kUnreadable)))
            << qPrintable(decoded.error);
        EXPECT_TRUE(decoded.error.contains(QLatin1String(c.reason))) << qPrintable(decoded.error);
    }
}

// Bytes between two segments make libjpeg warn, as many camera files do;
// no pixel changes, so the photo decodes as if they were not there, and the
// warning goes to the log, not the terminal.
TEST(PhotoDecoder, WarningsThatChangeNoPixelAreLoggedNotFailed)
{
    QLoggingCategory::setFilterRules(QStringLiteral("orlisk.jpeg.info=true"));
    QStringList logged;
    static QStringList *sink = nullptr;
    sink = &logged;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &context, const QString &text) {
            if (qstrcmp(context.category, "orlisk.jpeg") == 0)
                sink->append(text);
        });
    QTemporaryDir dir;
    QImage grey(120, 80, QImage::Format_Grayscale8);
    grey.fill(77);
    const QString greyPlain = dir.filePath(QStringLiteral("grey.jpg"));
    ASSERT_TRUE(grey.save(greyPlain, "jpeg"));
    for (const QString &plain : {photoFixture("DSCN0010.jpg"), greyPlain}) {
        SCOPED_TRACE(plain.toStdString());
        QByteArray bytes = fileBytes(plain);
        bytes.insert(bytes.lastIndexOf(QByteArray("\xff\xc0", 2)), "\x00\x11\x22", 3);
        const QString extraneous = writeFile(dir, QStringLiteral("extraneous.jpg"), bytes);
        logged.clear();
        DecodedPhoto decoded;
        const QByteArray printed = standardErrorOf([&] { decoded = decodePhoto(extraneous); });
        ASSERT_FALSE(decoded.image.isNull()) << qPrintable(decoded.error);
        EXPECT_TRUE(decoded.image == decodePhoto(plain).image);
        EXPECT_TRUE(printed.isEmpty()) << printed.constData();
        ASSERT_FALSE(logged.isEmpty());
        EXPECT_TRUE(logged.first().contains(QStringLiteral("extraneous bytes")));
    }
    qInstallMessageHandler(previous);
}

// Decoding installs a logging filter that silences Qt's JPEG reader and
// passes every other category on to the filter before it, Qt's rules; text
// layout on other threads makes categories meanwhile, the first decode of a
// run included.
TEST(PhotoDecoder, LoggingCategoriesMadeWhileDecodingKeepTheirRules)
{
    QLoggingCategory::setFilterRules(QStringLiteral("orlisk.test.rules.warning=false"));
    std::atomic<bool> decoding{true};
    std::atomic<int> ruleMissed{0};
    std::vector<std::thread> makers;
    for (int i = 0; i < 4; ++i) {
        makers.emplace_back([&] {
            do {
                const QLoggingCategory category("orlisk.test.rules");
                ruleMissed += category.isWarningEnabled();
            } while (decoding.load());
        });
    }
    const DecodedPhoto decoded = decodePhoto(photoFixture("Canon_40D.jpg"));
    decoding.store(false);
    for (std::thread &maker : makers)
        maker.join();
    EXPECT_FALSE(decoded.image.isNull());
    EXPECT_EQ(ruleMissed.load(), 0);
    EXPECT_FALSE(QLoggingCategory("orlisk.test.rules").isWarningEnabled());
    EXPECT_FALSE(QLoggingCategory("qt.gui.imageio.jpeg").isWarningEnabled());
    EXPECT_TRUE(QLoggingCategory("orlisk.test.other").isWarningEnabled());
    QLoggingCategory::setFilterRules(QString());
}

// exiv2 reports the broken maker note of a camera file; a successful read
// prints nothing.
TEST(PhotoDecoder, DamagedMetadataPrintsNothing)
{
    const QString photo = photoFixture("broken-makernote.jpg");
    const QByteArray printed = standardErrorOf([&] {
        EXPECT_FALSE(decodePhoto(photo).image.isNull());
        embeddedIccProfile(photo);
        ReadPhotoProperties(photo);
    });
    EXPECT_TRUE(printed.isEmpty()) << printed.constData();
}

} // namespace
