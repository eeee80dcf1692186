// HEIF, AVIF, WebP and JPEG XL photos through the whole per-photo pipeline:
// written under "Same as source image", with their metadata readable by the
// macros and carried into the output.

#include "batch/exiftooltransfer.h"
#include "batch/imageencoder.h"
#include "batch/photodecoder.h"
#include "batch/photopipeline.h"
#include "batchtestsupport.h"
#include "macros/macroexpansion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The extension is also the format name the tests pass to isSupportedOutputFormat, so it has to be
// spelled the way the encoder names the format, without a dot.
struct Encoding {
    const char *ext;
    QStringList command; // IN and OUT stand for the files
};

// Splits at each single space, so no single argument in the text may contain one. The real paths
// are put in after the split, which keeps a path with spaces in one piece.
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

// One encoder a format, each keeping the EXIF of a JPEG it is given; the
// JPEG XL encoder drops it, so ExifTool puts it back (in the container).
std::vector<Encoding> encodings()
{
    return {
        {"heic", words("heif-enc -q 85 IN -o OUT")},
        {"avif", words("heif-enc -A -q 85 IN -o OUT")},
        {"webp", words("cwebp -quiet -metadata all IN -o OUT")},
        {"jxl", words("cjxl --quiet --lossless_jpeg=0 -d 1 IN OUT")},
    };
}

class FormatPipeline : public ::testing::Test {
protected:
    // The output folder is separate from the sources: a photo.webp written as WebP would otherwise
    // meet its own source under the same name, and the damaged photo test could not ask for an
    // empty folder.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        out = dir.filePath(QStringLiteral("out"));
        QDir().mkpath(out);
    }

    // Runs the external encoder on a JPEG fixture and returns the path of the new file. A failed
    // encoder is only recorded as a failure, so the path comes back even when nothing was written.
    // The name depends on the extension alone, so a second call for the same format in one test
    // writes to the same path.
    QString encoded(const Encoding &encoding, const char *fixture = "Canon_40D.jpg")
    {
        const QString in = photoFixture(fixture);
        const QString path = dir.filePath(QStringLiteral("photo.") + QLatin1String(encoding.ext));
        QStringList arguments;
        // Each word is taken by value because replace() changes the string in place, and the
        // command in the Encoding must keep its placeholders.
        for (QString word : encoding.command)
            arguments
                << word.replace(QStringLiteral("IN"), in).replace(QStringLiteral("OUT"), path);
        // The first word is the program; taking it off leaves just its arguments.
        const QString program = arguments.takeFirst();
        EXPECT_EQ(runProgram(program, arguments).exitCode, 0) << encoding.ext;
        // Without -overwrite_original ExifTool would leave a backup copy next to the photo. The
        // exit code is not looked at here; a JPEG XL file left without its tags shows up in the
        // macro test.
        if (QLatin1String(encoding.ext) == QLatin1String("jxl"))
            runExiftool({QStringLiteral("-q"), QStringLiteral("-m"),
                         QStringLiteral("-overwrite_original"), QStringLiteral("-tagsFromFile"), in,
                         QStringLiteral("-exif:all"), path});
        return path;
    }

    // Describes a batch of one photo, with the source itself as the only entry in the set of list
    // paths. No ExifToolTransfer is set, so a test that wants one must assign job.exifTool itself.
    PhotoJob jobFor(const QString &source, const QString &format)
    {
        PhotoJob job;
        job.sourcePath = source;
        job.listCount = 1;
        job.options.OutputPath = out;
        job.options.OutputFormat = format;
        job.listPaths = std::make_shared<QSet<QString>>(canonicalPhotoPaths({source}));
        return job;
    }

    QTemporaryDir dir;
    QString out;
};

TEST_F(FormatPipeline, SameAsSourceWritesEveryFormatItReads)
{
    for (const Encoding &encoding : encodings()) {
        SCOPED_TRACE(encoding.ext);
        const QString source = encoded(encoding);
        const PhotoOutcome result =
            processPhoto(jobFor(source, QStringLiteral("Same as source image")));
        ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
        EXPECT_TRUE(result.warning.isEmpty());
        // The format stays once it can be written; until then it is JPEG.
        const QString own = QString::fromLatin1(encoding.ext);
        const QString ext = isSupportedOutputFormat(own) ? own : QStringLiteral("jpg");
        EXPECT_EQ(QFileInfo(result.outputPath).fileName(), QStringLiteral("photo.") + ext);
        // 100 x 68 is the size of the fixture, so this shows that the written file can be read
        // again and that the photo was not resized on the way.
        EXPECT_EQ(photoPixelSize(result.outputPath), QSize(100, 68));
        // Two formats that both fall back to JPEG would both be written as photo.jpg. Removing the
        // output lets each round start with an empty folder and keeps the expected name the same.
        QFile::remove(result.outputPath);
    }
}

TEST_F(FormatPipeline, AJpegNamedHeicIsWrittenAsTheJpegItIs)
{
    const QString source = dir.filePath(QStringLiteral("IMG_0001.heic"));
    ASSERT_TRUE(QFile::copy(photoFixture("Canon_40D.jpg"), source));
    const PhotoOutcome result =
        processPhoto(jobFor(source, QStringLiteral("Same as source image")));
    ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
    // The extension follows the content, not the name: IMG_0001.heic holds JPEG data and comes out
    // as IMG_0001.jpg. The FileType check then confirms that the bytes agree with the new name.
    EXPECT_EQ(QFileInfo(result.outputPath).fileName(), QStringLiteral("IMG_0001.jpg"));
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("FileType")), QStringLiteral("JPEG"));
}

TEST_F(FormatPipeline, MacrosReadTheMetadataOfEveryFormat)
{
    for (const Encoding &encoding : encodings()) {
        SCOPED_TRACE(encoding.ext);
        MacroContext context;
        context.photoPath = encoded(encoding);
        // The size is measured on the encoded file rather than on the JPEG it came from, so the
        // expected 100x68 also depends on photoPixelSize understanding the format.
        context.pixelSize = photoPixelSize(context.photoPath);
        EXPECT_EQ(ParseMacros(QStringLiteral("<<EXIF:Model>>|<<EXIF:DateTimeOriginal>>|"
                                             "<<PHOTOWIDTH>>x<<PHOTOHEIGHT>>"),
                              context),
                  QStringLiteral("Canon EOS 40D|2008:05:30 15:56:01|100x68"));
    }
}

TEST_F(FormatPipeline, IphonePhotoKeepsItsMetadataAndComesOutUpright)
{
    const QString source = photoFixture("iphone_13_pro_max.HEIC");
    MacroContext context;
    context.photoPath = source;
    // The expected size is that of the upright portrait, 3024 wide and 4032 high, the same as the
    // output has further down.
    context.pixelSize = photoPixelSize(source);
    EXPECT_EQ(ParseMacros(QStringLiteral("<<EXIF:Make>> <<EXIF:Model>>, "
                                         "<<EXIF:DateTimeOriginal[Y-M-D]>>, "
                                         "<<PHOTOWIDTH>> x <<PHOTOHEIGHT>>, <<PHOTODPIX>> dpi"),
                          context),
              QStringLiteral("Apple iPhone 13 Pro Max, 2022-02-16, 3024 x 4032, 72 dpi"));

    // The job holds a plain pointer to the transfer, so the transfer has to outlive the
    // processPhoto call.
    ExifToolTransfer transfer;
    PhotoJob job = jobFor(source, QStringLiteral("jpg"));
    job.exifTool = &transfer;
    const PhotoOutcome result = processPhoto(job);
    // The tags may still be on their way into the file when processPhoto returns, so this wait has
    // to come before any exifTag check on the output.
    transfer.waitForAll();
    ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("ImageSize")), QStringLiteral("3024 4032"));
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("Model")),
              QStringLiteral("iPhone 13 Pro Max"));
    // The pixels are upright; a viewer must not turn them again.
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("Orientation")), QStringLiteral("1"));
}

TEST_F(FormatPipeline, AnAnimationIsWrittenFromItsFirstFrameAndSaysSo)
{
    // Two plain frames of one size in different colours, so a single pixel tells which frame was
    // used.
    QImage frame(40, 30, QImage::Format_RGB32);
    frame.fill(Qt::darkCyan);
    const QString one = dir.filePath(QStringLiteral("one.png"));
    ASSERT_TRUE(frame.save(one));
    frame.fill(Qt::yellow);
    const QString two = dir.filePath(QStringLiteral("two.png"));
    ASSERT_TRUE(frame.save(two));
    const QString animation = dir.filePath(QStringLiteral("animation.webp"));
    // Lossless frames, and PNG as the output format below, keep the colour exact; with a lossy
    // step the pixel could not be compared for equality.
    ASSERT_EQ(runProgram(QStringLiteral("img2webp"),
                         {QStringLiteral("-lossless"), one, two, QStringLiteral("-o"), animation})
                  .exitCode,
              0);

    const PhotoOutcome result = processPhoto(jobFor(animation, QStringLiteral("png")));
    ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
    EXPECT_EQ(result.warning,
              QStringLiteral("The photo is an animation; only its first frame is used."));
    // Yellow here would mean that the second frame was taken.
    EXPECT_EQ(QImage(result.outputPath).pixel(20, 15), QColor(Qt::darkCyan).rgb());
}

TEST_F(FormatPipeline, ADamagedPhotoWritesNothing)
{
    const QString source = encoded(encodings().front());
    QFile file(source);
    // ReadWrite keeps the content, whereas WriteOnly alone would empty the file on opening.
    // Cutting it in half leaves the beginning of a real HEIC file with the rest of its data gone.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    const PhotoOutcome result = processPhoto(jobFor(source, QStringLiteral("jpg")));
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.errorMessage.startsWith(QStringLiteral("Image may be damaged")))
        << result.errorMessage.toStdString();
    EXPECT_TRUE(QDir(out).isEmpty());
}

} // namespace
