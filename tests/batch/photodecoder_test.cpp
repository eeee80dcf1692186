/*
 * Checks what decodePhoto returns: upright sRGB pixels on success, a null image with a reason on
 * failure, and a warning about frames or pages left out. Expected values come from another route
 * where there is one, such as Qt's own reader, ImageMagick, ExifTool, or numbers worked out from
 * gamma curves. Damaged and unusual files are made by editing fixture bytes or building them in
 * helpers, then written to a temporary folder, because the decoder takes a path. Some tests also
 * capture standard error and the log to see where decoder messages go.
 */
#include "batch/colormanagement.h"
#include "batch/photodecoder.h"
#include "batchtestsupport.h"
#include "macros/photometadatareader.h"
#include "macros/photoorientation.h"

#include <QBuffer>
#include <QColorSpace>
#include <QColorTransform>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <lcms2.h>
#include <tiffio.h>
#include <unistd.h>
#include <vector>

namespace {

// Reference decode by Qt alone: turned upright, but with no colour conversion, so a difference
// from it shows what colour management changed.
QImage plainDecode(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// qGray weighs green most and blue least. The image must not be empty, or this divides zero by
// zero.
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
    // Without an embedded profile the comparison would pass and say nothing about colour
    // management.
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
    // Qt has this colour space built in and can also export it as ICC bytes, so the same colours
    // can go through convertToSrgb and through Qt's own transform.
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

// A greyscale photo's profile (Photoshop's "Dot Gain 20%", a grey gamma)
// decides how its tones look; outputs are sRGB.
TEST(ColorManagement, AGreyProfileMapsTheTonesOfAGreyPhoto)
{
    const auto greyProfile = [](double gamma) {
        cmsToneCurve *curve = cmsBuildGamma(nullptr, gamma);
        cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
        // The profile keeps its own copy of the curve, so the curve can be freed here.
        cmsFreeToneCurve(curve);
        cmsUInt32Number size = 0;
        // Without a buffer this call only reports the size needed; the second call fills a buffer
        // of that size.
        cmsSaveProfileToMem(profile, nullptr, &size);
        QByteArray bytes(int(size), '\0');
        cmsSaveProfileToMem(profile, bytes.data(), &size);
        cmsCloseProfile(profile);
        return bytes;
    };
    // At gamma 1.0, 64/255 = 0.251 is already linear light, and 1.055 * 0.251^(1/2.4) - 0.055 =
    // 0.538, which is 137 of 255. At gamma 2.2 the light is 0.251^2.2 = 0.048, which encodes to
    // 0.242, or 62.
    const struct {
        double gamma;
        int expected; // the grey 64, and its alpha kept
    } cases[] = {
        {1.0, 137}, // linear tones, encoded for sRGB: lighter
        {2.2, 62},
    };
    for (const auto &c : cases) {
        QImage image(2, 2, QImage::Format_ARGB32);
        image.fill(qRgba(64, 64, 64, 200));
        const QImage converted = convertToSrgb(image, greyProfile(c.gamma));
        const QRgb pixel = converted.pixel(1, 1);
        EXPECT_NEAR(qRed(pixel), c.expected, 3) << c.gamma;
        // Equal channels show that the profile's D50 white point has not tinted the grey.
        EXPECT_EQ(qRed(pixel), qGreen(pixel)) << c.gamma;
        EXPECT_EQ(qGreen(pixel), qBlue(pixel)) << c.gamma;
        EXPECT_EQ(qAlpha(pixel), 200) << c.gamma;
    }
}

TEST(ColorManagement, UnusableProfilesLeavePixelsAlone)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 128));
    // No profile, bytes that are not a profile, and sRGB itself, which calls for no change.
    for (const QByteArray &icc :
         {QByteArray(), QByteArray("not a profile"), QColorSpace(QColorSpace::SRgb).iccProfile()}) {
        const QImage result = convertToSrgb(image, icc);
        EXPECT_EQ(result.pixel(1, 1), image.pixel(1, 1));
    }
}

TEST(PhotoDecoder, HeaderSizeIsUpright)
{
    EXPECT_EQ(photoPixelSize(photoFixture("landscape_6.jpg")), QSize(600, 450));
    // A QSize of 0 x 0 counts as valid, so a file that is not there has to give a negative size.
    EXPECT_FALSE(photoPixelSize(QStringLiteral("/nonexistent.jpg")).isValid());
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces a file of the same name, so a loop can reuse one path. The bytes are flushed when
// `file` is destroyed on return, before the caller can use the path.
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
    // The descriptor is redirected rather than the stream, so text that a library writes straight
    // to descriptor 2 is caught too. This flush keeps earlier text out of the capture; the one
    // after `work` gets its text in before the descriptor is put back.
    fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(capture.handle(), STDERR_FILENO);
    work();
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // The duplicated descriptor shares its offset with `capture`, so after the writes it stands at
    // the end.
    capture.seek(0);
    return capture.readAll();
}

// Decode errors must begin with this sentence; the decoder's own reason is looked for in the same
// string.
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
    // Tiles are read through other libtiff calls than strips, so the same picture is worth
    // checking again in this layout.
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
    // One pixel is held against a fixed number as well, so an error that the decoder and
    // ImageMagick had in common would still show.
    const QRgb grey = decoded.image.pixel(4, 4);
    EXPECT_NEAR(qRed(grey), 128, 2);
    EXPECT_NEAR(qGreen(grey), 128, 2);
    EXPECT_NEAR(qBlue(grey), 128, 2);

    QTemporaryDir dir;
    const QString srgb = dir.filePath(QStringLiteral("srgb.icc"));
    const QString reference = dir.filePath(QStringLiteral("reference.png"));
    writeFile(dir, QStringLiteral("srgb.icc"), QColorSpace(QColorSpace::SRgb).iccProfile());
    QProcess convert;
    // As the photo carries a profile, -profile converts from that one to the given one, which has
    // to be a file. -strip then drops the profile from the PNG, leaving plain sRGB numbers to
    // load.
    convert.start(QStringLiteral("/usr/bin/convert"),
                  {photo, QStringLiteral("-profile"), srgb, QStringLiteral("-strip"), reference});
    ASSERT_TRUE(convert.waitForFinished(30000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().constData();
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.size(), decoded.image.size());
    // The largest difference in a single channel; a mean would hide a few wrong pixels.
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
    // The cut and the offsets below are chosen for this very file, so a replaced fixture stops the
    // test here.
    ASSERT_EQ(camera.size(), 161713);
    QByteArray randomBytes = camera;
    QRandomGenerator random(7);
    // Bytes 80856 to 81055 are overwritten. The seed is fixed, so the damage is the same on each
    // run.
    for (qsizetype i = camera.size() / 2; i < camera.size() / 2 + 200; ++i)
        randomBytes[i] = char(random.bounded(256));
    // The last frame header is the photo's own; the first is its thumbnail's.
    QByteArray lying = camera;
    // 0xff 0xc0 marks a baseline frame. Two bytes of length and one of precision follow, which
    // puts the height at offset 5 and the width at offset 7.
    const qsizetype frame = lying.lastIndexOf(QByteArray("\xff\xc0", 2));
    for (const qsizetype at : {frame + 5, frame + 7}) {
        // Stored high byte first: 14000 is 0x36b0, so 0x36 and then 0xb0. The header now promises
        // far more pixels than the data can fill.
        lying[at] = char(14000 >> 8);
        lying[at + 1] = char(14000 & 0xff);
    }
    // One channel: decoded by Qt, so checked on its own first.
    QImage grey(300, 200, QImage::Format_Grayscale8);
    // Noise keeps the JPEG large, so cutting it in half leaves the headers whole and ends inside
    // the pixel data.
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
    // Switches on the info messages of this category, which the handler below has to see.
    QLoggingCategory::setFilterRules(QStringLiteral("orlisk.jpeg.info=true"));
    QStringList logged;
    // A Qt message handler is a plain function pointer, so the lambda cannot capture `logged` and
    // reaches it through this static pointer.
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
        // The bytes go right before the last frame header, between two segments. None of them is
        // 0xff, so none can pass for the start of a marker.
        bytes.insert(bytes.lastIndexOf(QByteArray("\xff\xc0", 2)), "\x00\x11\x22", 3);
        const QString extraneous = writeFile(dir, QStringLiteral("extraneous.jpg"), bytes);
        // Emptied in each round, so the first message comes from decoding this photo and not an
        // earlier one.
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

// exiv2 reports the broken maker note of a camera file; a successful read
// prints nothing.
TEST(PhotoDecoder, DamagedMetadataPrintsNothing)
{
    const QString photo = photoFixture("broken-makernote.jpg");
    const QByteArray printed = standardErrorOf([&] {
        EXPECT_FALSE(decodePhoto(photo).image.isNull());
        // The results of this call and the next are dropped, as only what they print matters.
        embeddedIccProfile(photo);
        ReadPhotoProperties(photo);
    });
    EXPECT_TRUE(printed.isEmpty()) << printed.constData();
}

} // namespace

namespace {

// A TIFF of `pages` full pages, each followed by its thumbnail when
// `thumbnails` is set, page i filled with grey 40 * (i + 1).
bool writeTiff(const QString &path, int pages, bool thumbnails)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    bool ok = true;
    for (int page = 0; page < pages; ++page) {
        // A thumbnail is a TIFF directory of its own, like a page; the FILETYPE_REDUCEDIMAGE mark
        // in its subfile type tells the two apart.
        for (const bool thumbnail : {false, true}) {
            if (thumbnail && !thumbnails)
                continue;
            const uint32_t side = thumbnail ? 4 : 16;
            TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, thumbnail ? FILETYPE_REDUCEDIMAGE : 0);
            TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, side);
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, side);
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
            TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            // The whole picture goes into one strip.
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, side);
            // One row serves for each scanline, as the page has a single grey. The value fits a
            // byte for six pages, 40 * 6 = 240; a seventh would wrap round to 24.
            std::vector<uint8_t> row(side, uint8_t(40 * (page + 1)));
            // After a first failure `ok` skips the writes that remain, while the file is still
            // closed at the end.
            for (uint32_t y = 0; y < side; ++y)
                ok = ok && TIFFWriteScanline(tiff, row.data(), y, 0) == 1;
            ok = ok && TIFFWriteDirectory(tiff);
        }
    }
    TIFFClose(tiff);
    return ok;
}

} // namespace

// Qt's readers give the first frame of a GIF and the first page of a TIFF
// without a word; the photo says what it left out.
TEST(PhotoDecoder, TellsTheFramesAndPagesItLeavesOut)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString convert = QStringLiteral("/usr/bin/convert");
    if (!QFileInfo(convert).isExecutable())
        GTEST_SKIP() << "ImageMagick is not installed";
    // Makes one 16 x 16 frame for each colour; ImageMagick joins several of them into one animated
    // GIF.
    const auto frames = [&](const char *name, const QStringList &colours) {
        QStringList arguments{QStringLiteral("-size"), QStringLiteral("16x16")};
        for (const QString &colour : colours)
            arguments << QStringLiteral("xc:") + colour;
        const QString path = dir.filePath(QLatin1String(name));
        EXPECT_EQ(runProgram(convert, arguments << path).exitCode, 0) << name;
        return path;
    };
    const auto tiff = [&](const char *name, int pages, bool thumbnails) {
        const QString path = dir.filePath(QLatin1String(name));
        EXPECT_TRUE(writeTiff(path, pages, thumbnails)) << name;
        return path;
    };
    const QString animation =
        QStringLiteral("The photo is an animation; only its first frame is used.");
    const struct {
        QString path;
        QString warning;
        int firstGrey;
    } cases[] = {
        {frames("still.gif", {QStringLiteral("gray(40)")}), QString(), 40},
        {frames("animation.gif", {QStringLiteral("gray(40)"), QStringLiteral("gray(80)")}),
         animation, 40},
        {tiff("one.tif", 1, false), QString(), 40},
        {tiff("three.tif", 3, false),
         QStringLiteral("The photo has 3 pages; only its first page is used."), 40},
        // A thumbnail is no page.
        {tiff("thumbnail.tif", 1, true), QString(), 40},
        {tiff("two-with-thumbnails.tif", 2, true),
         QStringLiteral("The photo has 2 pages; only its first page is used."), 40},
    };
    for (const auto &c : cases) {
        const DecodedPhoto decoded = decodePhoto(c.path);
        ASSERT_FALSE(decoded.image.isNull()) << c.path.toStdString() << decoded.error.toStdString();
        EXPECT_EQ(decoded.warning, c.warning) << c.path.toStdString();
        // The frames and pages of a file differ in grey, so 40 proves that the first was used.
        // Position (8, 8) lies within a 16 x 16 page but outside a 4 x 4 thumbnail.
        EXPECT_NEAR(qGray(decoded.image.pixel(8, 8)), c.firstGrey, 2) << c.path.toStdString();
    }
}

namespace {

// The CRC-32 that ends each PNG chunk, worked out bit by bit. `0u - (crc & 1u)` is all ones when
// the lowest bit is set and zero otherwise, so it applies the polynomial without a branch.
quint32 pngCrc(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= uchar(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG of one grey with a gAMA chunk of `gamma` (0: none) and, with
// `srgbChunk`, an sRGB chunk, which takes precedence.
QByteArray greyPng(int grey, double gamma, bool srgbChunk)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(qRgb(grey, grey, grey));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Qt writes no colour chunk for an image without a colour space; ours go
    // right after IHDR (8 bytes of signature, 25 of IHDR).
    const auto chunk = [](const QByteArray &type, const QByteArray &data) {
        QByteArray bytes;
        const quint32 length = quint32(data.size());
        // The empty QByteArray makes this an appending of bytes, high byte first; two chars on
        // their own would be added as integers.
        bytes += char(length >> 24) + QByteArray() + char(length >> 16) + char(length >> 8) +
                 char(length);
        // The CRC covers the type and the data, but not the length.
        const QByteArray body = type + data;
        const quint32 crc = pngCrc(body);
        return bytes + body + char(crc >> 24) + char(crc >> 16) + char(crc >> 8) + char(crc);
    };
    QByteArray added;
    // The chunk's single byte is the rendering intent, where 0 means perceptual.
    if (srgbChunk)
        added += chunk("sRGB", QByteArray(1, '\0'));
    if (gamma > 0) {
        // gAMA stores the inverse of the gamma times 100000: 2.2 gives 45455, 1.8 gives 55556 and
        // 1.0 gives 100000.
        const quint32 g = quint32(std::lround(100000 / gamma));
        added +=
            chunk("gAMA", QByteArray() + char(g >> 24) + char(g >> 16) + char(g >> 8) + char(g));
    }
    return png.left(33) + added + png.mid(33);
}

} // namespace

// A PNG's stated gamma is honoured as browsers honour it: the outputs are
// sRGB, so a linear file (gamma 1.0) comes out brighter. Files that state
// sRGB in any of the usual ways keep their pixels.
TEST(PhotoDecoder, APngsStatedGammaIsConvertedToSrgb)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char *name;
        double gamma;
        bool srgbChunk;
        int expected; // the grey 64 after decoding
    } cases[] = {
        {"none", 0, false, 64},
        {"srgb", 0, true, 64},
        {"gamma 2.2", 2.2, false, 64},
        {"srgb chunk over gamma 1.0", 1.0, true, 64},
        // Linear 64/255 in sRGB's curve.
        {"gamma 1.0", 1.0, false, 137},
        // 64/255 raised to 1.8 / 2.2, near enough to sRGB's curve.
        {"gamma 1.8", 1.8, false, 82},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name) + QStringLiteral(".png"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(greyPng(64, c.gamma, c.srgbChunk));
        file.close();
        const DecodedPhoto decoded = decodePhoto(path);
        ASSERT_FALSE(decoded.image.isNull()) << c.name << decoded.error.toStdString();
        // The tolerance covers the gap between a 2.2 power and sRGB's curve: at gamma 2.2 an exact
        // conversion turns 64 into 62, while leaving the pixels alone keeps 64.
        EXPECT_NEAR(qGray(decoded.image.pixel(4, 4)), c.expected, 3) << c.name;
    }
}

namespace {

// The file with an XMP segment standing before its EXIF one, as editors
// write it; Qt's reader then sees no orientation.
QString withXmpFirst(const QString &source, const QTemporaryDir &dir)
{
    // The identifier has 28 characters and a closing zero that belongs to it, hence the explicit
    // length of 29.
    const QByteArray xmp =
        QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
    // 0xff 0xe1 is APP1, the marker that XMP and EXIF share. Only the identifier tells them apart,
    // so a reader that looks no further than the first APP1 finds no orientation.
    QByteArray segment("\xff\xe1", 2);
    // The length counts its own two bytes but not the marker, high byte first: 66 bytes of payload
    // are stated as 68.
    segment += char((xmp.size() + 2) >> 8);
    segment += char((xmp.size() + 2) & 0xff);
    segment += xmp;
    QByteArray bytes = fileBytes(source);
    // Offset 2 is just past the start-of-image marker, ahead of the other segments.
    bytes.insert(2, segment);
    const QString path = dir.filePath(QFileInfo(source).fileName());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

TEST(PhotoDecoder, AnXmpSegmentBeforeTheExifOneHidesNoOrientation)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"landscape_1.jpg", "landscape_3.jpg", "landscape_5.jpg",
                             "landscape_6.jpg", "portrait_8.jpg"}) {
        SCOPED_TRACE(name);
        const QString exifFirst = photoFixture(name);
        const QString xmpFirst = withXmpFirst(exifFirst, dir);
        // ExifTool reads the same orientation from both files.
        QProcess exiftool;
        // -n gives the orientation as a number instead of words, and -s3 prints the value without
        // its tag name. An empty answer would parse as 0.
        exiftool.start(QStringLiteral("exiftool"), {QStringLiteral("-s3"), QStringLiteral("-n"),
                                                    QStringLiteral("-Orientation"), xmpFirst});
        ASSERT_TRUE(exiftool.waitForFinished());
        const int stated = exiftool.readAllStandardOutput().trimmed().toInt();

        EXPECT_EQ(jpegExifOrientation(xmpFirst), stated);
        EXPECT_EQ(photoPixelSize(xmpFirst), photoPixelSize(exifFirst));
        QSize stored;
        // Stored pixels can stand as they are only when the orientation is 1; a photo that has to
        // be turned or mirrored must answer false.
        EXPECT_EQ(decodesAsStoredJpeg(xmpFirst, &stored), stated == 1);
        const DecodedPhoto expected = decodePhoto(exifFirst);
        const DecodedPhoto decoded = decodePhoto(xmpFirst);
        ASSERT_FALSE(expected.image.isNull());
        EXPECT_EQ(decoded.image.size(), expected.image.size());
        // The size alone would miss a wrong half turn, which keeps width and height.
        EXPECT_EQ(decoded.image, expected.image);
    }
}
