// Real photos written with their JPEG data kept must show, as displayed
// (orientation and colour profile applied), what the usual path draws, keep
// the source's orientation, profile and pixels outside the watermarks, and
// get the metadata every JPEG output gets. Photos the option cannot serve are
// written as usual with the reason.

#include "batch/colormanagement.h"
#include "batch/exiftooltransfer.h"
#include "batch/losslessjpeg.h"
#include "batch/photodecoder.h"
#include "batch/photopipeline.h"
#include "batchtestsupport.h"
#include "rendering/compositor.h"
#include "rendering/renderingtestsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using RenderingTest::logoWatermark;
using RenderingTest::textWatermark;

// Gives each test its own temporary folder, two strongly coloured watermarks and `jobFor`, which
// builds the same job with the option on or off. Photos that a test makes go into `dir` itself, so
// `out` holds nothing but what kept jobs write.
class LosslessPhotoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works with paths in a
        // folder that does not exist.
        ASSERT_TRUE(dir.isValid());
        out = dir.filePath(QStringLiteral("out"));
        QDir().mkpath(out);
        Watermark text = textWatermark(QStringLiteral("Kept"), 30);
        text.Position = 3;
        text.TextColor = QColor(255, 30, 30);
        QImage logo(31, 19, QImage::Format_ARGB32);
        logo.fill(QColor(20, 200, 40, 220));
        Watermark image = logoWatermark(dir, logo);
        image.Position = 7;
        watermarks = {text, image};
    }

    // Builds a job that differs between the two paths just in the option and the output folder. It
    // sets no ExifTool; a test that checks metadata adds its own.
    PhotoJob jobFor(const QString &source, bool keep)
    {
        PhotoJob job;
        job.sourcePath = source;
        job.listCount = 1;
        // Separate folders keep the two outputs of one photo from meeting under the same name.
        // They also let a test look into `out` for files the kept path left behind.
        job.options.OutputPath = keep ? out : dir.filePath(QStringLiteral("usual"));
        QDir().mkpath(job.options.OutputPath);
        job.options.OutputFormat = QStringLiteral("jpg");
        job.options.KeepJpegData = keep;
        job.watermarks = watermarks;
        job.listPaths = std::make_shared<QSet<QString>>(canonicalPhotoPaths({source}));
        return job;
    }

    QTemporaryDir dir;
    QString out;
    QList<Watermark> watermarks;
};

// The mean per channel: a single pixel off by 6, 3 and 0 gives 3. The area must not be empty, as
// the division would then be zero by zero.
double meanDifference(const QImage &a, const QImage &b, const QRect &area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * area.width() * area.height());
}

// Adds the photo's name as a parameter to the shared fixture. The tests that need no parameter use
// the base class and so run once, not once per photo.
class LosslessPhotos : public LosslessPhotoTest,
                       public ::testing::WithParamInterface<const char *> {};

// Runs the real pipeline and compares its output with a drawing made here from the decoded source.
// Both files are read with `decodePhoto`, so orientation and profile are applied alike and what
// differs comes from the writing.
TEST_P(LosslessPhotos, ShowsTheUsualDrawingAndKeepsTheRest)
{
    const QString source = photoFixture(GetParam());
    // Declared before the job, which holds a bare pointer to it, and so still alive while the
    // photo is processed.
    ExifToolTransfer exifTool;
    ASSERT_TRUE(exifTool.isAvailable());
    PhotoJob job = jobFor(source, true);
    job.exifTool = &exifTool;
    const PhotoOutcome result = processPhoto(job);
    ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
    // Success alone proves little, since a photo the option cannot serve is also written
    // successfully. On failure this prints the reason the pipeline gave.
    EXPECT_TRUE(result.keptJpegData) << result.jpegDataNotKept.toStdString();
    EXPECT_TRUE(result.metadataWritten) << result.metadataError.toStdString();

    // As displayed: upright and in sRGB, like the usual path's drawing.
    DecodedPhoto plain = decodePhoto(source);
    ASSERT_FALSE(plain.image.isNull());
    const QImage before = plain.image.convertToFormat(QImage::Format_RGB32);
    MacroContext context;
    context.photoPath = source;
    // The size after turning upright. For a photo stored on its side, width and height are swapped
    // against the stored frame, and the watermarks are placed by the upright one.
    context.pixelSize = before.size();
    context.batchRunning = true;
    const QImage usual = renderWatermarkedPhoto(before, 0, std::nullopt, watermarks, context)
                             .convertToFormat(QImage::Format_RGB32);
    const QImage shown = decodePhoto(result.outputPath).image.convertToFormat(QImage::Format_RGB32);
    // The loops below read both pictures at the same coordinates, so the sizes must match. A lost
    // orientation tag would show here for a photo stored on its side, as its sides would be
    // swapped.
    ASSERT_EQ(shown.size(), before.size());
    const QRect drawing = RenderingTest::changedBounds(before, usual);
    ASSERT_FALSE(drawing.isEmpty());

    // Each watermark shows where the usual path draws it, in its colours.
    EXPECT_LT(meanDifference(shown, usual, drawing), 6.0);
    // Away from the watermarks' MCUs the displayed photo is the source's.
    const QRect far = drawing.adjusted(-40, -40, 40, 40);
    // Counted over the whole photo and checked once, so a broken output gives one number instead
    // of a failure for every pixel. Unchanged blocks decode to the same values, hence the exact
    // comparison.
    int different = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (!far.contains(x, y) && shown.pixel(x, y) != before.pixel(x, y))
                ++different;
        }
    }
    EXPECT_EQ(different, 0);

    // The stored frame, the profile and the metadata of every JPEG output.
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("Orientation")),
              exifTag(source, QStringLiteral("Orientation")));
    // The coefficients kept from the source mean the right colours just with the source's own
    // profile, so it must come through unchanged.
    EXPECT_EQ(embeddedIccProfile(result.outputPath), embeddedIccProfile(source));
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("Make")),
              exifTag(source, QStringLiteral("Make")));
    // A thumbnail carried over from the source would show the photo without its watermarks.
    EXPECT_TRUE(exifTag(result.outputPath, QStringLiteral("ThumbnailLength")).isEmpty());
    const qint64 sourceSize = QFileInfo(source).size();
    // Kept data leaves the file close to its old size: a source of 1,000,000 bytes may grow or
    // shrink by less than 200,000.
    EXPECT_LT(std::abs(QFileInfo(result.outputPath).size() - sourceSize), sourceSize / 5);
}

INSTANTIATE_TEST_SUITE_P(RealPhotos, LosslessPhotos,
                         ::testing::Values("landscape_1.jpg", "landscape_2.jpg", "landscape_3.jpg",
                                           "landscape_4.jpg", "landscape_5.jpg", "landscape_6.jpg",
                                           "landscape_7.jpg", "portrait_8.jpg", "Nikon_D70.jpg",
                                           "Canon_40D.jpg"));

// Each case has one obstacle and must still end in a written photo, with `keptJpegData` false and
// the reason in `jpegDataNotKept`.
TEST_F(LosslessPhotoTest, PhotosItCannotServeAreWrittenAsUsualWithTheReason)
{
    const QString ppm = dir.filePath(QStringLiteral("grey.ppm"));
    ASSERT_TRUE(RenderingTest::solidImage(64, 48, QColor(90, 120, 150)).save(ppm, "PPM"));
    const QString arithmetic = dir.filePath(QStringLiteral("arithmetic.jpg"));
    // `execute` gives the exit code, or a negative number when cjpeg cannot start or crashes, so a
    // missing tool fails here and not later as a puzzling reason.
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("cjpeg"), {QStringLiteral("-arithmetic"),
                                                    QStringLiteral("-outfile"), arithmetic, ppm}),
        0);
    const QString png = dir.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(RenderingTest::solidImage(64, 48, QColor(90, 120, 150)).save(png, "PNG"));

    // `reason` is compared with the whole message, so a change of wording in the pipeline has to
    // be made here too.
    struct Case {
        QString source;
        QString format;
        bool resize;
        const char *reason;
    };
    // The camera photo in the first case is one that `LosslessPhotos` expects to be kept, so
    // resizing is what rules it out. The PNG has to ask for the source's format, because "jpg"
    // would make its output a JPEG and miss the reason under test.
    const Case cases[] = {
        {photoFixture("Nikon_D70.jpg"), QStringLiteral("jpg"), true, "the photos are resized"},
        {png, QStringLiteral("Same as source image"), false, "the output is not JPEG"},
        {photoFixture("cmyk-profile.jpg"), QStringLiteral("jpg"), false, "it is a CMYK JPEG"},
        {arithmetic, QStringLiteral("jpg"), false, "it uses arithmetic coding"},
    };
    for (const Case &c : cases) {
        PhotoJob job = jobFor(c.source, true);
        job.options.OutputFormat = c.format;
        job.options.ResizeImage = c.resize;
        // Set for every case, though just the first one turns resizing on.
        job.options.ResizeWidth = job.options.ResizeHeight = 50;
        const PhotoOutcome result = processPhoto(job);
        EXPECT_TRUE(result.success) << c.reason << ": " << result.errorMessage.toStdString();
        EXPECT_FALSE(result.keptJpegData) << c.reason;
        EXPECT_EQ(result.jpegDataNotKept.toStdString(), c.reason);
    }

    // A filter or an effect falls back the same way.
    PhotoJob filtered = jobFor(photoFixture("Nikon_D70.jpg"), true);
    filtered.filterNumber = 2;
    EXPECT_EQ(processPhoto(filtered).jpegDataNotKept.toStdString(), "a filter is applied");
    PhotoJob bordered = jobFor(photoFixture("Nikon_D70.jpg"), true);
    // An effect with nothing but default values is enough to rule the option out.
    bordered.effect = PhotoEffects();
    EXPECT_EQ(processPhoto(bordered).jpegDataNotKept.toStdString(), "a border or shadow is added");
}

// The drawing colours are red and green while the file has a single grey component. The test
// checks that the result is grey throughout and that `keptGreyJpegData` reports it.
TEST_F(LosslessPhotoTest, AGreyscalePhotoKeepsItsGreyCodingAndSaysSo)
{
    const QString ppm = dir.filePath(QStringLiteral("colour.ppm"));
    ASSERT_TRUE(RenderingTest::solidImage(320, 240, QColor(90, 120, 150)).save(ppm, "PPM"));
    const QString grey = dir.filePath(QStringLiteral("grey.jpg"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("cjpeg"), {QStringLiteral("-grayscale"),
                                                          QStringLiteral("-outfile"), grey, ppm}),
              0);
    const PhotoOutcome greyResult = processPhoto(jobFor(grey, true));
    ASSERT_TRUE(greyResult.keptJpegData) << greyResult.jpegDataNotKept.toStdString();
    EXPECT_TRUE(greyResult.keptGreyJpegData);
    // The red text is drawn in grey: no pixel of the output has a colour.
    const QImage shown =
        decodePhoto(greyResult.outputPath).image.convertToFormat(QImage::Format_RGB32);
    // A null picture has no rows, so the loops below would pass without looking at a pixel.
    ASSERT_FALSE(shown.isNull());
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_TRUE(qIsGray(shown.pixel(x, y))) << x << "," << y;

    // The counterpart: a colour photo is kept too but must leave the grey flag off, so a flag that
    // is set for every kept photo would fail.
    const PhotoOutcome colour = processPhoto(jobFor(photoFixture("Nikon_D70.jpg"), true));
    ASSERT_TRUE(colour.keptJpegData) << colour.jpegDataNotKept.toStdString();
    EXPECT_FALSE(colour.keptGreyJpegData);
}

// Turning the option on must not change what the user is told about a broken photo, nor leave a
// partly written file. The usual job writes to its own folder, so `out` shows the kept path alone.
TEST_F(LosslessPhotoTest, ADamagedPhotoFailsAsOnTheUsualPath)
{
    const PhotoOutcome kept = processPhoto(jobFor(photoFixture("entropy-junk.jpg"), true));
    const PhotoOutcome usual = processPhoto(jobFor(photoFixture("entropy-junk.jpg"), false));
    EXPECT_FALSE(kept.success);
    EXPECT_EQ(kept.errorMessage, usual.errorMessage);
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
}

} // namespace
