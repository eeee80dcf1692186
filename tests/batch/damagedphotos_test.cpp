// Photos whose decoder would fill in data the file lacks fail with the reason,
// in every format and on every path through the pipeline, and complete files
// of the same kinds are still written.

#include "batch/gifencoder.h"
#include "batch/lostimagedata.h"
#include "batch/photopipeline.h"
#include "batchtestsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that can't be opened reads as an empty array, just like an empty file. rleBmpBytes()
// relies on this: its size check turns both into "no fixture".
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and took the full array. WriteOnly alone truncates, so a leftover
// under the same name is replaced, and the destructor closes the file before the pipeline reads
// it.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QImage cameraPhoto()
{
    return QImage(photoFixture("Canon_40D.jpg")).convertToFormat(QImage::Format_RGB32);
}

// If the photo can't be loaded, save() refuses the null image and the result is empty, which the
// tests catch through isEmpty().
QByteArray bmpBytes()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    cameraPhoto().save(&buffer, "BMP");
    return buffer.data();
}

QByteArray gifBytes()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    encodeGif(cameraPhoto(), &buffer, &error);
    return buffer.data();
}

// A run-length coded 8-bit BMP made by ImageMagick, or nothing without it.
QByteArray rleBmpBytes(const QTemporaryDir &dir)
{
    const QString target = dir.filePath(QStringLiteral("rle.bmp"));
    QProcess convert;
    convert.start(QStringLiteral("/usr/bin/convert"),
                  {photoFixture("Canon_40D.jpg"), QStringLiteral("-colors"), QStringLiteral("200"),
                   QStringLiteral("-type"), QStringLiteral("palette"), QStringLiteral("-compress"),
                   QStringLiteral("RLE"), QStringLiteral("bmp3:") + target});
    if (!convert.waitForFinished(60000) || convert.exitCode() != 0)
        return QByteArray();
    // Bytes 30 to 33 of a BMP hold its compression field, low byte first. The size test keeps
    // at(30) in range, and an output that came out uncompressed is turned down, since it would not
    // exercise the run-length path.
    const QByteArray bytes = fileBytes(target);
    // Compression 1 is RLE8.
    return bytes.size() > 34 && bytes.at(30) == 1 ? bytes : QByteArray();
}

// An empty answer means the data is complete; otherwise it is the reason. The caller names the
// kind, as nothing here looks at the signature.
QString lostData(const QByteArray &bytes, bool gif)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return gif ? lostGifData(buffer) : lostBmpData(buffer);
}

TEST(LostImageData, FilesCutAnywhereInTheirPixelsAreTold)
{
    // Has to exist before the table below, because rleBmpBytes() writes its file into it while the
    // table is built.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char *name;
        QByteArray bytes;
        bool gif;
    } kinds[] = {
        {"bmp", bmpBytes(), false},
        {"rle bmp", rleBmpBytes(dir), false},
        {"gif", gifBytes(), true},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.name);
        // A missing fixture fails the test but moves on, so the other kinds are still checked; an
        // ASSERT would end the loop.
        if (kind.bytes.isEmpty()) {
            ADD_FAILURE() << "no fixture made (ImageMagick missing?)";
            continue;
        }
        // The whole file goes first as a control: a check that reported loss for everything would
        // otherwise pass all the cuts.
        EXPECT_EQ(lostData(kind.bytes, kind.gif), QString());
        // ImageMagick leaves room after the end of its run-length data, at about
        // 80 % of the file.
        for (const int percent : {20, 50, 60, 75}) {
            // Multiplied before dividing, since percent / 100 would be 0 in whole numbers. A file
            // of 1001 bytes cut at 75 % keeps 750.
            const QByteArray cut = kind.bytes.left(kind.bytes.size() * percent / 100);
            EXPECT_FALSE(lostData(cut, kind.gif).isEmpty()) << percent << " %";
        }
    }
}

// Each test gets a fresh fixture, so its own temporary directory. Sources lie beside the output
// directory, not in it, so whatever is listed there came from the pipeline.
class DamagedPhotoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        out = dir.filePath(QStringLiteral("out"));
        QDir().mkpath(out);
    }

    // Runs one photo as a list of one: listCount and listPaths both describe that single source.
    // The 50 percent values are set either way, so cases differ in ResizeImage alone.
    PhotoOutcome run(const QString &source, const QString &format, bool resize)
    {
        PhotoJob job;
        job.sourcePath = source;
        job.listCount = 1;
        job.options.OutputPath = out;
        job.options.OutputFormat = format;
        job.options.ResizeImage = resize;
        job.options.ResizeType = ResizeByPercentage;
        job.options.ResizeWidth = 50;
        job.options.ResizeHeight = 50;
        job.listPaths = std::make_shared<QSet<QString>>(canonicalPhotoPaths({source}));
        return processPhoto(job);
    }

    QTemporaryDir dir;
    QString out;
};

TEST_F(DamagedPhotoTest, FailsWithTheReasonAndWritesNothing)
{
    // Stops at the opening bracket, so a case's reason must follow at once. Only the start is
    // compared, which leaves the counts and details after it free to vary.
    const QString damaged = QStringLiteral("Image may be damaged or use a file format not "
                                           "supported by Orlisk. (");
    const QByteArray bmp = bmpBytes();
    const QByteArray gif = gifBytes();
    const struct {
        const char *name;
        QByteArray bytes;
        const char *format;
        bool resize;
        const char *reason;
    } cases[] = {
        // Bytes inside the entropy-coded data that libjpeg decodes past and
        // only counts at the end: streamed at the same size, whole resized.
        {"junk.jpg", fileBytes(photoFixture("entropy-junk.jpg")), "jpg", false,
         "Corrupt JPEG data: "},
        {"junk.jpg", fileBytes(photoFixture("entropy-junk.jpg")), "jpg", true,
         "Corrupt JPEG data: "},
        {"junk.jpg", fileBytes(photoFixture("entropy-junk.jpg")), "png", false,
         "Corrupt JPEG data: "},
        {"cut.bmp", bmp.left(bmp.size() * 6 / 10), "png", false, "the file ends after"},
        {"cut.gif", gif.left(gif.size() * 6 / 10), "png", false,
         "the file ends inside the image data"},
    };
    for (const auto &c : cases) {
        // Three cases share the name junk.jpg; the trace tells them apart, as in "junk.jpg to jpg
        // resized".
        SCOPED_TRACE(std::string(c.name) + " to " + c.format + (c.resize ? " resized" : ""));
        const QString source = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(writeBytes(source, c.bytes));
        const PhotoOutcome result = run(source, QString::fromLatin1(c.format), c.resize);
        EXPECT_FALSE(result.success);
        EXPECT_TRUE(result.errorMessage.startsWith(damaged + QLatin1String(c.reason)))
            << result.errorMessage.toStdString();
        // Hidden files are listed too, so a temporary file left under a dot name also counts as
        // something written.
        EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QFile::remove(source);
    }
}

TEST_F(DamagedPhotoTest, CompleteFilesOfTheSameKindsAreWritten)
{
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"whole.jpg", fileBytes(photoFixture("Canon_40D.jpg"))},
        {"whole.bmp", bmpBytes()},
        {"whole.gif", gifBytes()},
        {"rle.bmp", rleBmpBytes(dir)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without ImageMagick this ends the test, but the run-length file is last in the table, so
        // the other three have been through by then.
        ASSERT_FALSE(c.bytes.isEmpty());
        const QString source = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(writeBytes(source, c.bytes));
        const PhotoOutcome result = run(source, QStringLiteral("png"), false);
        EXPECT_TRUE(result.success) << result.errorMessage.toStdString();
    }
}

} // namespace
