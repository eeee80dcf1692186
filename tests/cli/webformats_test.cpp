// WebP, AVIF, JPEG XL and HEIC outputs of the orlisk-batch program, read back
// with each format's own decoder and with exiftool.
#include "document/copyrightfile.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

#include "../batch/batchtestsupport.h"

namespace {

// One output format with what is needed to check it from outside: a decoder program, how that
// program takes its output path, and the media type exiftool should report.
struct WebFormat {
    const char *format;
    const char *decoder; // a decoder apart from ours: decoder IN [-o] OUT.png
    bool outputFlag;
    const char *mediaType;
};

// The lossless test picks WebP and JPEG XL by their positions 0 and 2, so a change of order here
// has to be followed there.
const WebFormat kFormats[] = {
    {"webp", "dwebp", true, "image/webp"},
    {"avif", "heif-convert", false, "image/avif"},
    {"jxl", "djxl", false, "image/jxl"},
    {"heic", "heif-convert", false, "image/heic"},
};

// ImageMagick's PSNR of two decoded pictures in dB, infinite when equal.
double psnr(const QString &a, const QString &b)
{
    // compare prints the figure on standard error, and "null:" discards the difference picture it
    // would otherwise write. Its exit code is not looked at, because it is also nonzero for
    // pictures that merely differ.
    const ProgramRun run = runProgram(
        QStringLiteral("/usr/bin/compare"),
        {QStringLiteral("-metric"), QStringLiteral("PSNR"), a, b, QStringLiteral("null:")});
    const QString figure = run.err.trimmed();
    if (figure == QLatin1String("inf"))
        return INFINITY;
    bool ok = false;
    const double value = figure.toDouble(&ok);
    EXPECT_TRUE(ok) << "compare: " << figure.toStdString();
    // An unreadable figure gives 0, the worst value, so it cannot pass as a good match with the
    // callers.
    return ok ? value : 0;
}

class WebFormats : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = orliskBatchProgram();
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "orlisk-batch is not built";
        // One missing decoder skips all tests of this fixture, as each of them relies on a decoder
        // or on exiftool for its verdict.
        for (const WebFormat &f : kFormats) {
            if (QStandardPaths::findExecutable(QLatin1String(f.decoder)).isEmpty())
                GTEST_SKIP() << f.decoder << " is not installed";
        }
        if (exiftoolPath().isEmpty())
            GTEST_SKIP() << "exiftool is not installed";
        ASSERT_TRUE(dir.isValid());
    }

    // Runs orlisk-batch on `photo` into a folder of its own named `name`.
    ProgramRun batch(const QString &name, const QStringList &options, const QString &photo)
    {
        QStringList arguments = options;
        arguments << QStringLiteral("-o") << dir.filePath(name) << photo;
        const ProgramRun result = runProgram(program, arguments);
        EXPECT_TRUE(result.finished);
        return result;
    }

    // `file` decoded by its format's own decoder into a PNG beside it.
    QString decodedFile(const QString &file) { return file + QStringLiteral(".decoded.png"); }
    // The PNG stays on disk after the call, and psnr() reads it through decodedFile(), so this has
    // to run first for a given output. If the decoder fails, the returned image is null and the
    // size checks of the callers catch it.
    QImage decoded(const WebFormat &f, const QString &file)
    {
        const QString png = decodedFile(file);
        QStringList arguments{file, png};
        // Turns "in out.png" into "in -o out.png" for a decoder that wants the flag.
        if (f.outputFlag)
            arguments.insert(1, QStringLiteral("-o"));
        const ProgramRun run =
            runProgram(QStandardPaths::findExecutable(QLatin1String(f.decoder)), arguments);
        EXPECT_EQ(run.exitCode, 0) << f.decoder << ": " << run.err.toStdString();
        return QImage(png);
    }

    QString program;
    QTemporaryDir dir;
};

TEST_F(WebFormats, OutputsDecodeElsewhereNearTheWatermarkedPictureWithTheirCopyright)
{
    CopyRightMetaData record;
    // The sign outside ASCII and the double quotes have to survive the XML file, the way to
    // ExifTool and the tags of each format.
    record.CopyrightText = QStringLiteral("© 2026 Jane \"JD\" Doe");
    record.Creator = QStringLiteral("Jane Doe");
    const QString copyright = dir.filePath(QStringLiteral("Copyright.xml"));
    ASSERT_TRUE(saveCopyrightFile(copyright, record));
    const QString photo = photoFixture("Nikon_D70.jpg"); // carries an EXIF thumbnail
    // PNG is lossless, so this output is the watermarked picture itself. The other formats are
    // measured against it and not against the photo, which has no watermark.
    const ProgramRun reference =
        batch(QStringLiteral("png"), {QStringLiteral("-f"), QStringLiteral("png")}, photo);
    ASSERT_EQ(reference.exitCode, 0) << reference.err.toStdString();
    const QImage watermarked(dir.filePath(QStringLiteral("png/Nikon_D70.png")));
    ASSERT_FALSE(watermarked.isNull());

    for (const WebFormat &f : kFormats) {
        SCOPED_TRACE(f.format);
        const QString format = QLatin1String(f.format);
        const ProgramRun run =
            batch(format, {QStringLiteral("-f"), format, QStringLiteral("--copyright"), copyright},
                  photo);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString output = dir.filePath(format + QStringLiteral("/Nikon_D70.") + format);
        const QImage image = decoded(f, output);
        ASSERT_EQ(image.size(), watermarked.size());
        // For 8-bit values 30 dB means a mean squared error of 255² / 1000, about 65, or roughly 8
        // steps per channel. That leaves room for lossy coding but not for a wrong picture.
        EXPECT_GT(psnr(decodedFile(output), dir.filePath(QStringLiteral("png/Nikon_D70.png"))),
                  30.0);

        EXPECT_EQ(exifTag(output, QStringLiteral("Copyright")), record.CopyrightText);
        EXPECT_EQ(exifTag(output, QStringLiteral("Artist")), record.Creator);
        EXPECT_EQ(exifTag(output, QStringLiteral("XMP-dc:Rights")), record.CopyrightText);
        // The source's camera tags came along, its thumbnail did not.
        EXPECT_EQ(exifTag(output, QStringLiteral("Make")), QStringLiteral("NIKON CORPORATION"));
        EXPECT_EQ(exifTag(output, QStringLiteral("ThumbnailImage")), QString());
        EXPECT_EQ(exifTag(output, QStringLiteral("XResolution")), QStringLiteral("240"));
        EXPECT_EQ(exifTag(output, QStringLiteral("MIMEType")), QLatin1String(f.mediaType));
        EXPECT_EQ(exifTag(output, QStringLiteral("ColorSpace")), QStringLiteral("1")); // sRGB
    }
}

TEST_F(WebFormats, NothingCopiedStillStatesTheResolution)
{
    for (const WebFormat &f : kFormats) {
        SCOPED_TRACE(f.format);
        const QString format = QLatin1String(f.format);
        const ProgramRun run = batch(
            format,
            {QStringLiteral("-f"), format, QStringLiteral("--metadata"), QStringLiteral("none")},
            photoFixture("Nikon_D70.jpg"));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString output = dir.filePath(format + QStringLiteral("/Nikon_D70.") + format);
        // No camera make shows that nothing was copied from the source, so the resolution below
        // must have been written apart from the copying.
        EXPECT_EQ(exifTag(output, QStringLiteral("Make")), QString());
        EXPECT_EQ(exifTag(output, QStringLiteral("XResolution")), QStringLiteral("240"));
    }
}

TEST_F(WebFormats, TransparencyIsKept)
{
    // Left half clear, right half opaque green.
    QImage source(64, 48, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 32; x < source.width(); ++x)
            source.setPixel(x, y, qRgba(0, 200, 0, 255));
    const QString photo = dir.filePath(QStringLiteral("clear.png"));
    ASSERT_TRUE(source.save(photo));
    for (const WebFormat &f : kFormats) {
        SCOPED_TRACE(f.format);
        const QString format = QLatin1String(f.format);
        const ProgramRun run = batch(format, {QStringLiteral("-f"), format}, photo);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QImage image = decoded(f, dir.filePath(format + QStringLiteral("/clear.") + format));
        ASSERT_EQ(image.size(), source.size());
        // Without an alpha channel each pixel would read as opaque, so this is settled before
        // single pixels are looked at.
        ASSERT_TRUE(image.hasAlphaChannel());
        // The two samples lie 24 pixels from the edge at x = 32, away from its blur. Lossy coding
        // may shift values a little, hence limits of 8 and 247 in place of 0 and 255, and 180 for
        // a green of 200.
        EXPECT_LT(qAlpha(image.pixel(8, 24)), 8);
        EXPECT_GT(qAlpha(image.pixel(56, 24)), 247);
        EXPECT_GT(qGreen(image.pixel(56, 24)), 180);
    }
}

TEST_F(WebFormats, QualityHundredIsLosslessForWebpAndJpegXl)
{
    const QString photo = photoFixture("Canon_40D.jpg");
    ASSERT_EQ(
        batch(QStringLiteral("png"), {QStringLiteral("-f"), QStringLiteral("png")}, photo).exitCode,
        0);
    const QImage watermarked(dir.filePath(QStringLiteral("png/Canon_40D.png")));
    // AVIF and HEIC are left out, as this test claims nothing about them at quality 100.
    for (const WebFormat &f : {kFormats[0], kFormats[2]}) {
        SCOPED_TRACE(f.format);
        const QString format = QLatin1String(f.format);
        const ProgramRun run = batch(
            format, {QStringLiteral("-f"), format, QStringLiteral("-q"), QStringLiteral("100")},
            photo);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString output = dir.filePath(format + QStringLiteral("/Canon_40D.") + format);
        ASSERT_EQ(decoded(f, output).size(), watermarked.size());
        // The figure is infinite only when no pixel differs, so this asks for an exact match.
        EXPECT_EQ(psnr(decodedFile(output), dir.filePath(QStringLiteral("png/Canon_40D.png"))),
                  INFINITY);
    }
}

} // namespace
