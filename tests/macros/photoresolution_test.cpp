/*
 * Checks that the resolution a photo states comes out in whole dpi, whichever format or unit holds
 * it, and as 72 for a missing file. Test images are written with a chosen density through Qt, then
 * changed byte by byte or with ExifTool where another unit is needed; tests that need the tool are
 * skipped without it. The cache is cleared before the readings so that an earlier entry cannot
 * answer for a path.
 */
#include "macrofixtures.h"
#include "macros/macroexpansion.h"
#include "macros/photometadatacache.h"
#include "macros/photoresolution.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Gives the path of the image, or an empty string when saving fails. With dotsPerInch 0 the
// density stays at what QImage sets by itself.
QString WriteImage(const QTemporaryDir &dir, const char *name, const char *format,
                   double dotsPerInch)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    if (dotsPerInch > 0) {
        // Qt counts dots per metre in whole numbers: 72 / 0.0254 = 2834.6 becomes 2835, and
        // converting that back gives 72.009, so the reader has to round to get 72.
        const int perMetre = int(std::lround(dotsPerInch / 0.0254));
        image.setDotsPerMeterX(perMetre);
        image.setDotsPerMeterY(perMetre);
    }
    const QString path = dir.filePath(QString::fromLatin1(name));
    return image.save(path, format) ? path : QString();
}

TEST(PhotoResolutionTest, ReadsTheResolutionTheFileStates)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        QString path;
        double expected;
    };
    const Case cases[] = {
        {MacroFixture("dscn0010.jpg"), 300.0}, // EXIF
        {MacroFixture("canon_40d.jpg"), 72.0},
        {MacroFixture("broken_exif_01551.jpg"), 72.0},     // JFIF density
        {WriteImage(dir, "jfif.jpg", "JPEG", 300), 300.0}, // JFIF in dots per inch
        {WriteImage(dir, "phys.png", "PNG", 72), 72.0},    // 2835 per metre is 72 dpi
        {WriteImage(dir, "phys96.png", "PNG", 96), 96.0},
        {WriteImage(dir, "phys.bmp", "BMP", 150), 150.0},
        {dir.filePath(QStringLiteral("missing.jpg")), 72.0},
    };
    for (const Case &c : cases) {
        // An empty path means that writing this image failed while the table was built.
        ASSERT_FALSE(c.path.isEmpty());
        PhotoMetadataCache::Instance().Clear();
        const QSizeF dpi = PhotoResolution(c.path);
        EXPECT_DOUBLE_EQ(dpi.width(), c.expected) << qPrintable(c.path);
        EXPECT_DOUBLE_EQ(dpi.height(), c.expected) << qPrintable(c.path);
    }
}

TEST(PhotoResolutionTest, HonoursTheExifUnit)
{
    if (!HasTool("exiftool"))
        GTEST_SKIP() << "exiftool is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = CopyMacroFixture(dir, "canon_40d.jpg", QStringLiteral("cm.jpg"));
    const QString tiff = WriteImage(dir, "plain.tif", "TIFF", 0);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_FALSE(tiff.isEmpty());
    // 118.11 * 2.54 = 299.9994 and 59.055 * 2.54 = 149.9997, expected as 300 and 150; unequal
    // sides also show a mix-up of the axes.
    ASSERT_EQ(WriteTagsWithExiftool(path, {QStringLiteral("-IFD0:XResolution=118.11"),
                                           QStringLiteral("-IFD0:YResolution=59.055"),
                                           QStringLiteral("-IFD0:ResolutionUnit=cm")}),
              0);
    ASSERT_EQ(WriteTagsWithExiftool(tiff, {QStringLiteral("-IFD0:XResolution=200"),
                                           QStringLiteral("-IFD0:YResolution=100"),
                                           QStringLiteral("-IFD0:ResolutionUnit=inches")}),
              0);
    PhotoMetadataCache::Instance().Clear();
    EXPECT_EQ(PhotoResolution(path), QSizeF(300.0, 150.0));
    EXPECT_EQ(PhotoResolution(tiff), QSizeF(200.0, 100.0));
}

// A JPEG whose JFIF header states `density` dots per centimetre both ways.
QString WriteJfifPerCentimetre(const QTemporaryDir &dir, const char *name, int density)
{
    const QString path = WriteImage(dir, name, "JPEG", 72);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadWrite))
        return QString();
    QByteArray bytes = file.readAll();
    // The JFIF mark, zero byte included, must begin at byte 6, or the fixed offsets below would
    // hit other data.
    if (bytes.mid(6, 5) != QByteArray("JFIF\0", 5))
        return QString();
    bytes[13] = 2; // units: dots per centimetre
    // Each density takes two bytes, high one first: 28 is stored as 0 and 28.
    bytes[14] = bytes[16] = char(density >> 8);
    bytes[15] = bytes[17] = char(density & 0xFF);
    // Reading left the position at the end; without the seek the bytes would be added after the
    // old ones.
    file.seek(0);
    file.write(bytes);
    return path;
}

TEST(PhotoResolutionTest, EverySourceRoundsTheSameDensityAlike)
{
    if (!HasTool("exiftool"))
        GTEST_SKIP() << "exiftool is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString exif = CopyMacroFixture(dir, "canon_40d.jpg", QStringLiteral("exif28.jpg"));
    ASSERT_EQ(WriteTagsWithExiftool(exif, {QStringLiteral("-IFD0:XResolution=28"),
                                           QStringLiteral("-IFD0:YResolution=28"),
                                           QStringLiteral("-IFD0:ResolutionUnit=cm")}),
              0);
    // 28 per centimetre is 71.12 dpi, which the macros round up.
    const QString sources[] = {exif, WriteJfifPerCentimetre(dir, "jfif28.jpg", 28)};
    for (const QString &path : sources) {
        ASSERT_FALSE(path.isEmpty());
        PhotoMetadataCache::Instance().Clear();
        // Only the path is set, so the numbers have to come from the file and not from a size in
        // points.
        MacroContext context;
        context.photoPath = path;
        EXPECT_EQ(ParseMacros(QStringLiteral("<<PHOTODPIX>> <<PHOTODPIY>>"), context),
                  QStringLiteral("72 72"))
            << qPrintable(path);
    }
}

} // namespace
