/*
 * Runs the photo pipeline end to end: each test describes one photo as a PhotoJob, passes it to
 * processPhoto and judges the PhotoOutcome together with the files found on disk. The fixture
 * gives each test a temporary folder with an output folder inside, so an empty or counted output
 * folder says exactly what that job left behind. JPEG to JPEG jobs are streamed while other
 * formats are decoded whole, which is why many tests repeat the same check with several formats.
 * Sources are shared fixtures, private copies of them, or pictures painted on the spot when exact
 * pixels, sizes or densities matter.
 */
#include "batch/exiftooltransfer.h"
#include "batch/photodecoder.h"
#include "batch/photopipeline.h"
#include "batchtestsupport.h"
#include "rendering/invisiblemark.h"
#include "rendering/lanczosresampler.h"
#include "rendering/renderingtestsupport.h"
#include "smalldisk.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// GoogleTest builds a new fixture for each test, so no output carries over from one test to the
// next, and QTemporaryDir removes the folder when the fixture goes.
class PhotoPipelineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        out = dir.filePath(QStringLiteral("out"));
        QDir().mkpath(out);
    }

    // Describes a list of one photo, written to the output folder with no resize, rename, effect
    // or watermark set here; tests change the returned job before running it. listPaths holds the
    // photos that must not be overwritten, so a test with more photos in its list has to replace
    // it.
    PhotoJob jobFor(const QString &source, const QString &format = QStringLiteral("jpg"))
    {
        PhotoJob job;
        job.sourcePath = source;
        job.listIndex = 0;
        job.listCount = 1;
        job.options.OutputPath = out;
        job.options.OutputFormat = format;
        job.listPaths = std::make_shared<QSet<QString>>(canonicalPhotoPaths({source}));
        return job;
    }

    // Puts a fixture into the temporary folder under a name of the test's choosing. QFile::copy
    // carries the permissions over, so they are set again to keep the copy readable and writable
    // even if the fixture is read-only.
    QString copyIn(const char *fixture, const QString &name)
    {
        const QString target = dir.filePath(name);
        QFile::copy(photoFixture(fixture), target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }

    QTemporaryDir dir;
    QString out;
};

// Lets tests compare files byte for byte without keeping their contents.
QByteArray digest(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

TEST_F(PhotoPipelineTest, WritesEveryFormatWithItsSize)
{
    // The extension is written as it was asked for, so jpg and jpeg, or tif and tiff, give
    // separate files. That is how eight formats leave eight files in the folder.
    for (const char *format : {"jpg", "jpeg", "png", "tif", "tiff", "bmp", "gif", "pdf"}) {
        PhotoJob job = jobFor(photoFixture("Nikon_D70.jpg"), QString::fromUtf8(format));
        const PhotoOutcome result = processPhoto(job);
        ASSERT_TRUE(result.success) << format << ": " << result.errorMessage.toStdString();
        EXPECT_EQ(result.outputPath, out + QStringLiteral("/Nikon_D70.") + QLatin1String(format));
        // For the PDF only success and the file name are checked, not a pixel size.
        if (QLatin1String(format) == QLatin1String("pdf"))
            continue;
        QImageReader reader(result.outputPath);
        EXPECT_EQ(reader.size(), QSize(100, 66)) << format;
    }
    // Only the outputs remain: no temporary files.
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 8);
}

TEST_F(PhotoPipelineTest, EveryWayOfWritingTellsAFullDiskAsTheStoragesFailure)
{
    // One row for each way of writing. Each row runs twice, first into the normal output folder
    // and then onto the full disk, so the second failure can only come from the destination and
    // not from the photo or the options.
    struct Case {
        const char *what;
        const char *format;
        bool resize;
        bool keepJpegData;
    };
    const Case cases[] = {
        {"decoded whole", "png", false, false},
        {"streamed", "jpg", false, false},
        {"streamed and reduced", "jpg", true, false},
        {"keeping the JPEG data", "jpg", false, true},
    };
    const SmallDisk disk(dir.filePath(QStringLiteral("disk")), QStringLiteral("64k"));
    if (!disk.mounted()) {
        GTEST_SKIP() << "a small file system cannot be mounted here";
    }
    // Filling comes after the mount check: without a mounted file system there is no small disk to
    // fill, and the test has already been skipped.
    disk.fill();
    for (const Case &c : cases) {
        PhotoJob job = jobFor(photoFixture("DSCN0010.jpg"), QLatin1String(c.format));
        job.options.ResizeImage = c.resize;
        job.options.ResizeType = ResizeLongerSide;
        job.options.LongestsideSize = 320;
        job.options.KeepJpegData = c.keepJpegData;
        const PhotoOutcome room = processPhoto(job);
        ASSERT_TRUE(room.success) << c.what << ": " << room.errorMessage.toStdString();
        // Shows that the row took the way it names: the JPEG data is kept when asked for and not
        // otherwise.
        EXPECT_EQ(room.keptJpegData, c.keepJpegData) << c.what;
        EXPECT_FALSE(room.storageFailed) << c.what;
        // The same job again, with nothing but the destination changed.
        job.options.OutputPath = disk.path();
        const PhotoOutcome full = processPhoto(job);
        EXPECT_FALSE(full.success) << c.what;
        // The flag sets a storage failure apart from a bad photo, and the message must still carry
        // the system's own reason.
        EXPECT_TRUE(full.storageFailed) << c.what;
        EXPECT_TRUE(full.errorMessage.contains(QStringLiteral("No space left on device")))
            << c.what << ": " << full.errorMessage.toStdString();
    }
}

TEST_F(PhotoPipelineTest, APhotoTooSmallForTheMarkFailsOnTheStreamedPaths)
{
    // At its own size, and reduced to 320 x 240: both JPEG to JPEG, which
    // stream; neither may be written unmarked.
    for (const bool resized : {false, true}) {
        // DSCN0010.jpg is 640 x 480, so a longer side of 320 halves it to 320 x 240. Nikon_D70.jpg
        // is 100 x 66 and keeps its size, because the resize values below do nothing while
        // ResizeImage is off.
        PhotoJob job = jobFor(photoFixture(resized ? "DSCN0010.jpg" : "Nikon_D70.jpg"));
        job.options.InvisibleMark = QStringLiteral("ID-4711");
        job.options.ResizeImage = resized;
        job.options.ResizeType = ResizeLongerSide;
        job.options.LongestsideSize = 320;
        const PhotoOutcome result = processPhoto(job);
        EXPECT_FALSE(result.success);
        // The message names the size of the output, not of the source: 320 x 240 for the reduced
        // photo.
        EXPECT_EQ(result.errorMessage,
                  markTooSmallMessage(resized ? QSize(320, 240) : QSize(100, 66)));
        // Hidden files are listed too, so a leftover temporary file with a leading dot would also
        // fail the test.
        EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(PhotoPipelineTest, SameAsSourceKeepsLowerCaseExtension)
{
    // A copy is needed for its upper-case extension. The output takes the source's spelling in
    // lower case, so JPEG becomes jpeg and is not shortened to jpg.
    const QString source = copyIn("Nikon_D70.jpg", QStringLiteral("X.JPEG"));
    PhotoJob job = jobFor(source, QStringLiteral("Same as source image"));
    const PhotoOutcome result = processPhoto(job);
    ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
    EXPECT_EQ(result.outputPath, out + QStringLiteral("/X.jpeg"));
    EXPECT_EQ(QImageReader(result.outputPath).format(), QByteArray("jpeg"));
}

TEST_F(PhotoPipelineTest, ResizesAndRenames)
{
    PhotoJob job = jobFor(photoFixture("DSCN0010.jpg"));
    // The index counts from zero and the name from one, and the three # signs ask for three
    // digits, so index 6 gives Trip-007.
    job.listIndex = 6;
    job.options.Rename = true;
    job.options.RenameFormat = QStringLiteral("Trip-[###]");
    job.options.ResizeImage = true;
    job.options.ResizeType = ResizeLongerSide;
    job.options.LongestsideSize = 320;
    const PhotoOutcome result = processPhoto(job);
    ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
    EXPECT_EQ(result.outputPath, out + QStringLiteral("/Trip-007.jpg"));
    EXPECT_EQ(QImageReader(result.outputPath).size(), QSize(320, 240));
}

TEST_F(PhotoPipelineTest, OrientedPhotosComeOutUpright)
{
    // The reference is the same scene stored without a turn. PNG output adds no compression loss
    // of its own to the comparison.
    PhotoJob reference = jobFor(photoFixture("landscape_1.jpg"), QStringLiteral("png"));
    const PhotoOutcome upright = processPhoto(reference);
    ASSERT_TRUE(upright.success);
    const QImage expected = QImage(upright.outputPath).convertToFormat(QImage::Format_RGB32);
    for (const char *name : {"landscape_6.jpg", "portrait_8.jpg"}) {
        PhotoJob job = jobFor(photoFixture(name), QStringLiteral("png"));
        const PhotoOutcome result = processPhoto(job);
        ASSERT_TRUE(result.success) << name;
        const QImage image = QImage(result.outputPath).convertToFormat(QImage::Format_RGB32);
        // Only the landscape photo can be compared with the reference pixel by pixel. For the
        // portrait one it is enough that the output is taller than wide, which it would not be if
        // its turn were ignored.
        if (QLatin1String(name).startsWith(QLatin1String("landscape"))) {
            ASSERT_EQ(image.size(), expected.size()) << name;
            // Same scene, same way up: only colour conversion and JPEG noise differ.
            double difference = 0;
            for (int y = 0; y < image.height(); y += 7)
                for (int x = 0; x < image.width(); x += 7)
                    difference += std::abs(qGray(image.pixel(x, y)) - qGray(expected.pixel(x, y)));
            // Every seventh pixel is sampled in both directions. A side of 450 pixels is visited
            // at 0, 7, ..., 448, which makes 450 / 7 + 1 = 65 samples, so the sum becomes a mean
            // grey difference per sample.
            difference /= double((image.height() / 7 + 1) * (image.width() / 7 + 1));
            EXPECT_LT(difference, 12.0) << name;
        } else {
            EXPECT_GT(image.height(), image.width()) << name;
        }
    }
}

TEST_F(PhotoPipelineTest, DamagedPhotoFailsWithItsMessage)
{
    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first four bytes are those of a JPEG and the rest is text, so the file looks right by
    // its name and its start but holds no picture.
    file.write("\xff\xd8\xff\xe0 not really a photo");
    file.close();
    const PhotoOutcome result = processPhoto(jobFor(broken));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.errorMessage,
              QStringLiteral("Image may be damaged or use a file format not supported by Orlisk."));
    EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Streamed (same size) or decoded whole (resized), a truncated photo fails
// with the decoder's reason and leaves no file.
TEST_F(PhotoPipelineTest, TruncatedPhotoFailsTheSameOnEveryPath)
{
    QFile original(photoFixture("DSCN0010.jpg"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QString cut = dir.filePath(QStringLiteral("cut.jpg"));
    QFile file(cut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first 61440 bytes keep the headers and part of the picture data, so decoding can begin
    // and then runs out of input. The fixture has to be longer than this for the cut to matter.
    file.write(original.read(60 * 1024));
    file.close();
    for (const bool resize : {false, true}) {
        SCOPED_TRACE(resize ? "resized" : "same size");
        PhotoJob job = jobFor(cut);
        job.options.ResizeImage = resize;
        job.options.ResizeType = ResizeByPercentage;
        job.options.ResizeWidth = 50;
        job.options.ResizeHeight = 50;
        const PhotoOutcome result = processPhoto(job);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.errorMessage,
                  QStringLiteral("Image may be damaged or use a file format not supported by "
                                 "Orlisk. (Premature end of JPEG file)"));
        EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(PhotoPipelineTest, ASourceThatIsGoneOrLockedSaysSo)
{
    const QString gone = dir.filePath(QStringLiteral("gone.jpg"));
    const QString locked = copyIn("Nikon_D70.jpg", QStringLiteral("locked.jpg"));
    // Takes every permission away, so opening fails although the file exists. The folder can still
    // be removed afterwards, since deleting a file depends on the folder's permissions and not on
    // the file's.
    QFile::setPermissions(locked, QFileDevice::Permissions());
    struct Case {
        QString source;
        QString message;
    };
    const Case cases[] = {
        {gone, QStringLiteral("The photo %1 no longer exists.").arg(gone)},
        {locked, QStringLiteral("The photo %1 cannot be read: Permission denied").arg(locked)},
    };
    for (const Case &c : cases) {
        if (c.source == locked && ::geteuid() == 0)
            continue; // permissions do not hold for root
        const PhotoOutcome result = processPhoto(jobFor(c.source));
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.errorMessage, c.message);
    }
    // Checked once after both sources, since neither may leave anything behind.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(PhotoPipelineTest, OversizedHeaderIsRefusedBeforeDecoding)
{
    // A real JPEG whose frame header is patched to declare 20000 x 20000 pixels.
    QFile original(photoFixture("Nikon_D70.jpg"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray jpeg = original.readAll();
    // The last frame header is the photo's; an earlier one belongs to the EXIF thumbnail.
    const int sof = jpeg.lastIndexOf(QByteArray("\xff\xc0"));
    ASSERT_GT(sof, 0);
    // After the two marker bytes come two bytes of length and one of precision, so the height
    // starts at offset 5 and the width at 7. 20000 is 0x4E20 and is stored as 0x4E, then 0x20.
    for (int offset : {sof + 5, sof + 7}) { // height, then width, big-endian
        jpeg[offset] = char(20000 >> 8);
        jpeg[offset + 1] = char(20000 & 0xff);
    }
    const QString path = dir.filePath(QStringLiteral("huge.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpeg);
    file.close();
    // Makes sure the patch hit the right header. Had it changed the thumbnail's, the photo would
    // still read as 100 x 66 and the test would prove nothing.
    ASSERT_EQ(QImageReader(path).size(), QSize(20000, 20000));
    const PhotoOutcome result = processPhoto(jobFor(path));
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.errorMessage.contains(QStringLiteral("too large")))
        << result.errorMessage.toStdString();
}

TEST_F(PhotoPipelineTest, NeverReplacesAPhotoOfTheList)
{
    const QString source = copyIn("Nikon_D70.jpg", QStringLiteral("photo.jpg"));
    const QString other = copyIn("DSCN0010.jpg", QStringLiteral("other.jpg"));
    const QByteArray before = digest(source);
    const QByteArray otherBefore = digest(other);

    PhotoJob same = jobFor(source);
    same.options.OutputPath = dir.path(); // output folder = input folder
    // Both photos belong to the list here, so the guard has to look beyond the photo being
    // processed: the second run below aims at other.jpg while its source is photo.jpg.
    same.listPaths = std::make_shared<QSet<QString>>(canonicalPhotoPaths({source, other}));
    PhotoOutcome result = processPhoto(same);
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.errorMessage.contains(QStringLiteral("would replace")))
        << result.errorMessage.toStdString();
    // An error alone is not enough; the digest proves that the source was not touched before the
    // refusal.
    EXPECT_EQ(digest(source), before);

    // A rename pattern that lands on another photo of the list.
    same.options.Rename = true;
    // The job still writes to the input folder, so this pattern leads to other.jpg there.
    same.options.RenameFormat = QStringLiteral("other");
    result = processPhoto(same);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(digest(other), otherBefore);
}

TEST_F(PhotoPipelineTest, CombinedPdfReturnsThePageAndWritesNothing)
{
    PhotoJob job = jobFor(photoFixture("Nikon_D70.jpg"), QStringLiteral("pdf"));
    job.options.CombineToSinglePDF = true;
    job.options.ResizeImage = true;
    // 200 percent of 100 x 66 gives the page of 200 x 132. The resize therefore applies to
    // combined pages too, which are handed back as images for the caller to assemble.
    job.options.ResizeType = ResizeByPercentage;
    job.options.ResizeWidth = 200;
    job.options.ResizeHeight = 200;
    const PhotoOutcome result = processPhoto(job);
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.pdfPage.size(), QSize(200, 132));
    EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(PhotoPipelineTest, MissingExifToolStillWritesThePhoto)
{
    // Declared before the job because the job only holds a pointer to it; it must live until
    // processPhoto returns.
    ExifToolTransfer transfer(dir.filePath(QStringLiteral("no-such-exiftool")));
    EXPECT_FALSE(transfer.isAvailable());
    PhotoJob job = jobFor(photoFixture("DSCN0010.jpg"));
    job.exifTool = &transfer;
    const PhotoOutcome result = processPhoto(job);
    EXPECT_TRUE(result.success);
    EXPECT_FALSE(result.metadataWritten);
    // Metadata that could not be carried over is reported separately and does not turn the photo
    // into a failure.
    EXPECT_TRUE(result.metadataSkipped);
    EXPECT_TRUE(QFile::exists(result.outputPath));
}

TEST_F(PhotoPipelineTest, KeepsDirectoryStructure)
{
    PhotoJob job = jobFor(photoFixture("Nikon_D70.jpg"));
    job.options.KeepDirectoryStructure = true;
    // SetUp creates only the output folder, so processPhoto itself has to create both levels, a
    // and c.
    job.mappedFolder = out + QStringLiteral("/a/c");
    const PhotoOutcome result = processPhoto(job);
    ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
    EXPECT_EQ(result.outputPath, out + QStringLiteral("/a/c/Nikon_D70.jpg"));
    EXPECT_TRUE(QFile::exists(result.outputPath));
}

TEST_F(PhotoPipelineTest, ResolutionMacrosReadEachAxis)
{
    // A photo stating 300 dpi across and 150 dpi down.
    QImage photo(160, 90, QImage::Format_RGB32);
    photo.fill(Qt::white);
    // QImage stores dots per metre and an inch is 0.0254 m: 300 dpi becomes 11811 and 150 dpi
    // becomes 5906 after rounding. The axes differ on purpose, since swapped macros would then
    // draw 150/300 and be noticed.
    photo.setDotsPerMeterX(int(std::lround(300 / 0.0254)));
    photo.setDotsPerMeterY(int(std::lround(150 / 0.0254)));
    const QString source = dir.filePath(QStringLiteral("dense.jpg"));
    ASSERT_TRUE(photo.save(source, "JPEG", 95));

    // jpg goes the streamed way, png the photo-at-a-time way: both must draw
    // the text the macros stand for.
    for (const char *format : {"jpg", "png"}) {
        QByteArray drawn[2];
        // The first text goes through the macros and the second is what they must expand to. Equal
        // output files then mean equal drawn text, without having to read the picture.
        const char *texts[] = {"<<PHOTODPIX>>/<<PHOTODPIY>>", "300/150"};
        for (int i = 0; i < 2; ++i) {
            PhotoJob job = jobFor(source, QString::fromLatin1(format));
            job.watermarks = {RenderingTest::textWatermark(QString::fromLatin1(texts[i]), 30)};
            const PhotoOutcome result = processPhoto(job);
            ASSERT_TRUE(result.success) << format << ": " << result.errorMessage.toStdString();
            // Taken inside the loop, because both runs ask for the same output name.
            drawn[i] = digest(result.outputPath);
        }
        EXPECT_EQ(drawn[0], drawn[1]) << format;
    }
}

// An effect without a border and with a sharp-edged shadow, so canvas sizes and corner pixels can
// be predicted. Directions are in degrees: 360 casts the shadow to the right, 315 down and to the
// right.
PhotoEffects shadowOnly(int64_t direction, int64_t distance)
{
    PhotoEffects effect;
    effect.TopThickness = effect.LeftThickness = effect.RightThickness = effect.BottomThickness = 0;
    effect.EnableShadow = true;
    effect.Direction = direction;
    effect.Distance = distance;
    effect.BlurRadius = 0;
    return effect;
}

// The bounding box of the clearly red pixels of `image`.
QRect redBounds(const QImage &image)
{
    // Starts as a null rectangle, which the union ignores, so the first red pixel sets the bounds
    // alone instead of stretching them to the origin.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The limits leave some room for resampling while rejecting white, grey and black, as
            // well as the paler pixels along the edge of a reduced square.
            if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

TEST_F(PhotoPipelineTest, BordersAndShadowsNeverDistortThePhoto)
{
    // A white photo with a red 100 x 100 square in its middle.
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(Qt::white);
    for (int y = 190; y < 290; ++y)
        for (int x = 270; x < 370; ++x)
            photo.setPixel(x, y, qRgb(255, 0, 0));
    const QString source = dir.filePath(QStringLiteral("square.png"));
    ASSERT_TRUE(photo.save(source));

    // With 40 pixels on each side the canvas is 640 + 80 = 720 wide and still 480 high. A photo
    // stretched to fill a canvas of other proportions would show in the square.
    PhotoEffects sides; // a border on the left and right only
    sides.TopThickness = sides.BottomThickness = 0;
    sides.LeftThickness = sides.RightThickness = 40;
    sides.EnableShadow = false;
    PhotoEffects framed = shadowOnly(315, 30);
    framed.TopThickness = framed.LeftThickness = framed.RightThickness = framed.BottomThickness =
        12;
    // Canvas sizes expected without resizing. The right shadow adds its distance, 640 + 40 = 680.
    // The 12 pixel border gives 664 x 504, and the diagonal shadow adds another 15 on each axis,
    // which makes 679 x 519.
    const struct {
        const char *name;
        PhotoEffects effect;
        QSize canvas;
    } cases[] = {
        {"right shadow", shadowOnly(360, 40), {680, 480}},
        {"side border", sides, {720, 480}},
        {"border and shadow", framed, {679, 519}},
    };
    for (const auto &c : cases) {
        // Resizing off: the canvas grows, the photo's pixels stay as they are.
        PhotoJob job = jobFor(source, QStringLiteral("png"));
        job.effect = c.effect;
        PhotoOutcome result = processPhoto(job);
        ASSERT_TRUE(result.success) << c.name << ": " << result.errorMessage.toStdString();
        const QImage full(result.outputPath);
        EXPECT_EQ(full.size(), c.canvas) << c.name;
        // Exactly 100 x 100, since without resizing no pixel may be resampled.
        EXPECT_EQ(redBounds(full).size(), QSize(100, 100)) << c.name;

        // Resizing on: one factor, the canvas's longer side the asked one.
        job.options.ResizeImage = true;
        job.options.ResizeType = ResizeLongerSide;
        job.options.LongestsideSize = 320;
        job.options.AspectRatio = true;
        result = processPhoto(job);
        ASSERT_TRUE(result.success) << c.name << ": " << result.errorMessage.toStdString();
        const QImage small(result.outputPath);
        // The height follows from the canvas and is cut to whole pixels: 680 x 480 gives 480 * 320
        // / 680 = 225, and 720 x 480 gives 213.
        EXPECT_EQ(small.size(), QSize(320, c.canvas.height() * 320 / c.canvas.width())) << c.name;
        const QRect square = redBounds(small);
        // At 320 / 680 the square is about 47 pixels each way. One pixel of difference is allowed,
        // because its edges fall between output pixels differently on the two axes.
        EXPECT_LE(std::abs(square.width() - square.height()), 1) << c.name;
    }
}

TEST_F(PhotoPipelineTest, ShadowMarginsAreWhiteInFormatsWithoutAlpha)
{
    QImage photo(160, 120, QImage::Format_RGB32);
    photo.fill(qRgb(128, 128, 128));
    const QString source = dir.filePath(QStringLiteral("grey.png"));
    ASSERT_TRUE(photo.save(source));
    // Down and to the right: the top-right and bottom-left corners get no shadow.
    const QString convert = QStringLiteral("/usr/bin/convert");
    for (const char *format : {"jpg", "bmp", "png", "tif"}) {
        PhotoJob job = jobFor(source, QString::fromLatin1(format));
        job.effect = shadowOnly(315, 20);
        const PhotoOutcome result = processPhoto(job);
        ASSERT_TRUE(result.success) << format << ": " << result.errorMessage.toStdString();
        // This is the output picture and hides the fixture's folder of the same name; jobFor above
        // still uses the folder.
        const QImage out(result.outputPath);
        ASSERT_GT(out.width(), 160) << format;
        ASSERT_GT(out.height(), 120) << format;
        const int right = out.width() - 1, bottom = out.height() - 1;
        // PNG and TIFF keep the empty margin transparent, so their corners are judged by alpha.
        // JPEG and BMP have to show it as white instead.
        const bool keepsAlpha = QLatin1String(format) == QLatin1String("png") ||
                                QLatin1String(format) == QLatin1String("tif");
        for (const QPoint corner : {QPoint(right, 0), QPoint(0, bottom)}) {
            const QRgb p = out.pixel(corner);
            if (keepsAlpha) {
                EXPECT_EQ(qAlpha(p), 0) << format;
            } else {
                EXPECT_GE(qRed(p), 250) << format;
                EXPECT_GE(qGreen(p), 250) << format;
                EXPECT_GE(qBlue(p), 250) << format;
            }
        }
        // The shadow itself stays dark and the photo keeps its grey.
        EXPECT_LT(qRed(out.pixel(right - 2, bottom - 2)), 30) << format;
        // The shadow extends the canvas only to the right and down, so the photo stays at the top
        // left and (80, 60) is still its middle.
        EXPECT_NEAR(qRed(out.pixel(80, 60)), 128, 3) << format;
        if (!keepsAlpha && QFile::exists(convert)) {
            // A second decoder reads the same white margin.
            QProcess probe;
            // Prints the red value, from 0 to 255, of the single pixel in the top-right corner.
            // The check is left out where the tool is not installed.
            probe.start(convert, {result.outputPath, QStringLiteral("-format"),
                                  QStringLiteral("%[fx:int(255*r)]"), QStringLiteral("-crop"),
                                  QStringLiteral("1x1+%1+0").arg(right), QStringLiteral("info:")});
            ASSERT_TRUE(probe.waitForFinished(60000));
            EXPECT_GE(QString::fromLatin1(probe.readAllStandardOutput()).trimmed().toInt(), 250)
                << format;
        }
    }
}

} // namespace

namespace {

// One resize example: the source size, the options applied to it and the exact output size
// expected.
struct ResizeCase {
    QSize source;
    ResizeTypeCode type;
    int64_t width; // percent, pixels or the longer side
    // Zero in the longer-side rows, where it plays no part in the result.
    int64_t height;
    // When off, the longer side alone is changed: 3000 x 2000 with 1000 asked becomes 1000 x 2000.
    bool aspect;
    // Holds back the longer-side row that would grow 800 x 600 to 1000, but not a percentage: 150
    // percent of 4000 x 3000 still gives 6000 x 4500.
    bool dontEnlarge;
    QSize output;
};

// Large JPEGs are decoded reduced when the output is at most half their size;
// the output sizes must be the ones the resize options give either way.
TEST_F(PhotoPipelineTest, ResizeExamplesKeepTheirOutputSizes)
{
    // With the aspect kept, the smaller factor wins: 1200 x 1000 into 800 x 600 takes 0.6 and
    // gives 720 x 600. Fractions are cut, not rounded: 3000 x 2000 reduced to 1000 gives 666, and
    // 10 percent of 2999 gives 299.
    const ResizeCase cases[] = {
        {{4000, 3000}, ResizeByPercentage, 50, 50, true, false, {2000, 1500}},
        {{4000, 3000}, ResizeByPercentage, 150, 150, true, true, {6000, 4500}},
        {{1200, 1000}, ResizeToPixels, 800, 600, true, false, {720, 600}},
        {{1600, 900}, ResizeToPixels, 800, 600, true, false, {800, 450}},
        {{3000, 2000}, ResizeLongerSide, 1000, 0, true, false, {1000, 666}},
        {{2000, 3000}, ResizeLongerSide, 1000, 0, true, false, {666, 1000}},
        {{3000, 2000}, ResizeLongerSide, 1000, 0, false, false, {1000, 2000}},
        {{800, 600}, ResizeLongerSide, 1000, 0, true, true, {800, 600}},
        {{4001, 2999}, ResizeByPercentage, 10, 10, true, false, {400, 299}},
    };
    for (const ResizeCase &c : cases) {
        QImage photo(c.source, QImage::Format_RGB32);
        photo.fill(qRgb(90, 120, 150));
        // Each round overwrites the same source, so the output has to be checked before the next
        // round starts.
        const QString source = dir.filePath(QStringLiteral("src.jpg"));
        ASSERT_TRUE(photo.save(source, "JPEG", 80));
        PhotoJob job = jobFor(source);
        job.options.ResizeImage = true;
        job.options.ResizeType = c.type;
        // The longer side has an option of its own, while the two other kinds read the width and
        // height set below.
        if (c.type == ResizeLongerSide)
            job.options.LongestsideSize = c.width;
        job.options.ResizeWidth = c.width;
        job.options.ResizeHeight = c.height;
        job.options.AspectRatio = c.aspect;
        job.options.DontEnlargeSmallImage = c.dontEnlarge;
        const PhotoOutcome result = processPhoto(job);
        ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
        EXPECT_EQ(QImageReader(result.outputPath).size(), c.output)
            << c.source.width() << "x" << c.source.height() << " type " << c.type;
    }
}

// A photo turned by its EXIF orientation and decoded reduced still comes out
// upright: it matches the full-size decode, reduced.
TEST_F(PhotoPipelineTest, ReducedDecodeOfATurnedPhotoIsUpright)
{
    PhotoJob job = jobFor(photoFixture("landscape_6.jpg"), QStringLiteral("png"));
    job.options.ResizeImage = true;
    job.options.ResizeType = ResizeByPercentage;
    job.options.ResizeWidth = 25;
    job.options.ResizeHeight = 25;
    const PhotoOutcome result = processPhoto(job);
    ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
    const QImage output = QImage(result.outputPath).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(output.size(), QSize(150, 112));
    // Decoded at full size and then filtered down, this is the slow way to the same picture and
    // never uses the reduced decode.
    const QImage reference =
        lanczosResized(decodePhoto(photoFixture("landscape_6.jpg")).image, output.size());
    // Mean grey difference per pixel between the output and another picture, which must have the
    // output's size because both are read at the same coordinates.
    auto meanDifference = [&output](const QImage &other) {
        double sum = 0;
        for (int y = 0; y < output.height(); ++y) {
            for (int x = 0; x < output.width(); ++x)
                sum += std::abs(qGray(output.pixel(x, y)) - qGray(other.pixel(x, y)));
        }
        return sum / (output.width() * output.height());
    };
    // The DCT's own reduction is a little sharper than the filter's.
    EXPECT_LT(meanDifference(reference), 8.0);
    // Turning the reference by 180 degrees must make it clearly different. Otherwise the scene
    // would be too even for the limit above to notice a photo that is upside down.
    EXPECT_GT(meanDifference(reference.mirrored(true, true)), 24.0) << "the photo tells";
}

// An enabled QR code is judged on the photo as it is written: its macros
// expanded for the photo, sized on the photo (or its border) and scaled with
// the output. The photo is written either way.
TEST_F(PhotoPipelineTest, FlagsQRCodesTooSmallToScanOnTheOutput)
{
    // Empty when the scanner is not installed; the codes are then judged by the flag alone.
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    const QString shortName = photoFixture("DSCN0010.jpg"); // 640 x 480
    // 120 letters before the extension give <<IMGNAME>> a long text. The code then needs more
    // modules, so each one gets smaller at the same share of the width.
    const QString longName =
        copyIn("DSCN0010.jpg", QString(120, QLatin1Char('n')) + QStringLiteral(".jpg"));
    PhotoEffects border; // 40 px left and right: 720 px to place watermarks on
    border.TopThickness = border.BottomThickness = 0;
    border.LeftThickness = border.RightThickness = 40;
    border.EnableShadow = false;
    // Places and sizes watermarks on the bordered photo, so 12 percent means 86 of 720 pixels
    // instead of 77 of 640.
    border.ApplyWatermarkOnBorder = true;
    struct Case {
        const char *name;
        float share; // of the width
        bool tooSmall;
        QString text = QString();   // empty: "Orlisk 0042", 21 modules
        QString source = QString(); // empty: DSCN0010.jpg
        const char *format = "jpg"; // jpg: streamed, others: drawn whole
        int64_t longerSide = 0;     // resized output
        bool enabled = true;
        // Without a value the photo gets neither border nor shadow.
        std::optional<PhotoEffects> effect = std::nullopt;
    };
    // The rows enclose the limit from both sides: by the sizes noted below, 2.2 px a module is
    // still flagged and 2.7 px is accepted. What counts is the size after scaling, so 40 percent
    // passes at half size, yet fails at a fifth.
    const Case cases[] = {
        // 32 px: one whole unit a module, 1.4 px.
        {"5 %", 0.05f, true},
        {"40 %", 0.40f, false},
        {"5 % drawn whole", 0.05f, true, {}, {}, "png"},
        {"disabled", 0.05f, false, {}, {}, "jpg", 0, false},
        {"20 %", 0.20f, false},
        // 5.4 px drawn, 1.35 px once scaled.
        {"20 %, output a quarter", 0.20f, true, {}, {}, "jpg", 160},
        // 11 px drawn, 2.2 px once scaled: some such codes read, not all.
        {"40 %, output a fifth", 0.40f, true, {}, {}, "png", 128},
        {"40 %, output half", 0.40f, false, {}, {}, "jpg", 320},
        // 77 px on the photo: three whole units a module, 2.7 px.
        {"12 %", 0.12f, false, {}, {}, "png"},
        // 45 px: two whole units, 1.8 px.
        {"7 %", 0.07f, true, {}, {}, "png"},
        // 86 px on the bordered photo: four units, 3.6 px.
        {"12 % on the border", 0.12f, false, {}, {}, "png", 0, true, border},
        {"short name", 0.20f, false, QStringLiteral("<<IMGNAME>>")},
        // 120 characters take 41 modules: three whole units, 2.7 px.
        {"long name", 0.20f, false, QStringLiteral("<<IMGNAME>>"), longName},
        {"long name at 10 %", 0.10f, true, QStringLiteral("<<IMGNAME>>"), longName, "png"},
    };
    for (const Case &c : cases) {
        const QString source = c.source.isEmpty() ? shortName : c.source;
        PhotoJob job = jobFor(source, QLatin1String(c.format));
        job.options.Rename = true;
        job.options.RenameFormat = QStringLiteral("qr-[#]");
        // The row's position in the table, taken from its address, which works because the loop
        // holds a reference. It gives each row an output name of its own: the row at index 4
        // writes qr-5.
        job.listIndex = qsizetype(&c - cases);
        if (c.longerSide > 0) {
            job.options.ResizeImage = true;
            job.options.ResizeType = ResizeLongerSide;
            job.options.LongestsideSize = c.longerSide;
        }
        job.effect = c.effect;
        Watermark qr = Watermark::newQRCodeWatermark();
        qr.Text = c.text.isEmpty() ? QStringLiteral("Orlisk 0042") : c.text;
        qr.ResizeWidth = c.share;
        qr.IsEnabled = c.enabled;
        job.watermarks = {qr};
        const PhotoOutcome result = processPhoto(job);
        ASSERT_TRUE(result.success) << c.name << ": " << result.errorMessage.toStdString();
        EXPECT_TRUE(QFileInfo::exists(result.outputPath)) << c.name;
        // A disabled code is not judged, so the row at 5 percent that is switched off must come
        // back without the flag.
        EXPECT_EQ(result.qrTooSmall, c.tooSmall) << c.name;
        // A code without the warning reads.
        if (c.enabled && !c.tooSmall && !zbarimg.isEmpty()) {
            QProcess scan;
            // The scanner exits with 0 when it has found a code. That confirms the flag from the
            // other side, on the file as written; flagged codes are not scanned, since some of
            // them may still read.
            scan.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), result.outputPath});
            scan.waitForFinished(60000);
            EXPECT_EQ(scan.exitCode(), 0) << c.name;
        }
    }
}

} // namespace
