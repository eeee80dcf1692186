// Metadata copied into written photos by the real ExifTool, read back with
// exiftool itself.

#include "batch/exiftoolarguments.h"
#include "batch/exiftoolprocess.h"
#include "batch/exiftooltransfer.h"
#include "batch/photopipeline.h"
#include "batchtestsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Sends photos through processPhoto with a pool of real ExifTool processes attached, then reads
// the written files back to see which tags arrived, changed or stayed out. Each fixture test owns
// a scratch folder and one ExifToolTransfer; its write helper builds a job, processes it and
// drains the pool before returning, so assertions look at finished files. The tests after the
// fixture ones work on the layers below: the pool shared by several threads, the rule for starting
// another process, the text of an argument line and a single long-lived process. Tests that run
// ExifTool skip themselves where it is not installed.
class MetadataTransferTest : public ::testing::Test {
protected:
    // A skip or a fatal failure here keeps the test body from running, so no test has to check for
    // ExifTool or for the scratch folder again.
    void SetUp() override
    {
        if (exiftoolPath().isEmpty())
            GTEST_SKIP() << "exiftool is not installed";
        ASSERT_TRUE(dir.isValid());
    }

    // Runs one source through the whole pipeline with the output placed directly in the scratch
    // folder. The pool is drained before the result is returned, so a caller can read the output
    // file and transfer.failureCount() at once.
    PhotoOutcome write(const QString &source, int64_t choice,
                       const std::optional<CopyRightMetaData> &copyright,
                       const QString &format = QStringLiteral("jpg"), int resizePercent = 0)
    {
        PhotoJob job;
        // Zero leaves the resize options at their defaults. Otherwise the same percentage goes to
        // both sides, so 50 halves width and height and the proportions stay.
        if (resizePercent > 0) {
            job.options.ResizeImage = true;
            job.options.ResizeType = ResizeByPercentage;
            job.options.ResizeWidth = resizePercent;
            job.options.ResizeHeight = resizePercent;
        }
        job.sourcePath = source;
        job.listCount = 1;
        job.options.OutputPath = dir.path();
        job.options.OutputFormat = format;
        // Tests pass the choice as a plain integer so they can loop over a list of them and print
        // it in a trace; the option itself needs the enum type.
        job.options.ExifDataToInclude = ExifChoice(choice);
        job.copyright = copyright;
        // The job only borrows the fixture's pool. Several writes in one test therefore share it,
        // and failureCount() adds up over all of them.
        job.exifTool = &transfer;
        const PhotoOutcome result = processPhoto(job);
        transfer.waitForAll();
        return result;
    }

    // A copy of fixture `name` in the scratch folder, edited by ExifTool with
    // `edits` (none: copied as it is).
    QString editedCopy(const char *name, const QString &copyName, const QStringList &edits)
    {
        // Sources sit in a subfolder because write puts outputs in the folder above; an output
        // that has its source's file name then cannot land on the source.
        QDir().mkpath(dir.filePath(QStringLiteral("sources")));
        const QString copy = dir.filePath(QStringLiteral("sources/") + copyName);
        // QFile::copy refuses to replace an existing file, so a copy of the same name left by an
        // earlier call has to go first.
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(photoFixture(name), copy));
        // QFile::copy takes the permissions along. A fixture checked out read-only would otherwise
        // give a copy that cannot be edited.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        // The edits come before the file name, and -overwrite_original keeps ExifTool from leaving
        // a backup file beside the copy.
        if (!edits.isEmpty())
            runExiftool(QStringList{QStringLiteral("-q"), QStringLiteral("-overwrite_original")} +
                        edits + QStringList{copy});
        return copy;
    }

    // Declared before the pool on purpose: members are destroyed in reverse order, so the pool
    // goes away first and the folder is deleted after it.
    QTemporaryDir dir;
    // GoogleTest builds a new fixture object for each test, so every test starts with its own pool
    // and a failure count that no other test has touched.
    ExifToolTransfer transfer;
};

// Every tag of `file` as "[group] name: value" lines.
QStringList allTags(const QString &file)
{
    // -a also lists duplicate tags, which ExifTool hides by default; a coordinate left in a second
    // group would go unnoticed without it. -G1 puts the specific group in front of each name, and
    // -n prints plain numbers.
    return runExiftool({QStringLiteral("-a"), QStringLiteral("-G1"), QStringLiteral("-s"),
                        QStringLiteral("-n"), file})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// -b prints the bare value with no label or closing newline, so lengths and spaces can be compared
// exactly. The output passes through a QString on its way, so this suits text tags and not binary
// ones.
QByteArray rawTag(const QString &file, const char *tag)
{
    return runExiftool({QStringLiteral("-b"), QLatin1Char('-') + QLatin1String(tag), file})
        .toUtf8();
}

// The record most tests share. Its values are plain ASCII, which leaves encoding questions to the
// tests that set their own texts. Enabled has to be set for the record to count as one to write.
CopyRightMetaData enabledRecord()
{
    CopyRightMetaData record;
    record.Enabled = true;
    record.Creator = QStringLiteral("Jane Doe");
    record.CopyrightText = QStringLiteral("(c) 2026 Jane Doe");
    record.CopyrightTextStatus = QStringLiteral("Copyrighted");
    return record;
}

// One row of the choice table: the setting and what must be found in the output. The test also
// branches on choice itself for orientation and resolution, so a new row may need those branches
// checked too.
struct ChoiceCase {
    int64_t choice;
    bool keepsCamera;  // EXIF Model of the source
    bool keepsGps;     // GPS position
    bool hasCopyright; // Artist and Copyright from the record
};

// Joins the fixture with a parameter, so each row of the table runs as a test of its own with a
// fresh folder and pool.
class MetadataChoiceTest : public MetadataTransferTest,
                           public ::testing::WithParamInterface<ChoiceCase> {};

// Photo and record are the same for every row, so a difference between outputs can only come from
// the choice. The source has a camera model, a position and a stated resolution, which gives each
// choice something to keep or drop.
TEST_P(MetadataChoiceTest, CopiesWhatTheChoiceSays)
{
    const ChoiceCase &c = GetParam();
    const PhotoOutcome result = write(photoFixture("DSCN0010.jpg"), c.choice, enabledRecord());
    ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
    // Expected for ExifExcludeAll as well: leaving out the source's tags and the record does not
    // mean that ExifTool has no part in the output.
    ASSERT_TRUE(result.metadataWritten);
    EXPECT_EQ(transfer.failureCount(), 0);
    const QString out = result.outputPath;

    // An empty string stands for a missing tag, hence the negation. With keepsCamera true the line
    // expects isEmpty() to be false, so the model must be there; with false it must be gone.
    EXPECT_EQ(exifTag(out, QStringLiteral("Model")).isEmpty(), !c.keepsCamera);
    EXPECT_EQ(exifTag(out, QStringLiteral("GPSLatitude")).isEmpty(), !c.keepsGps);
    EXPECT_EQ(exifTag(out, QStringLiteral("Artist")),
              c.hasCopyright ? QStringLiteral("Jane Doe") : QString());
    // The stored PLUS code, and what a reader shows for it (not "Unknown (...)").
    EXPECT_EQ(exifTag(out, QStringLiteral("XMP-plus:CopyrightStatus")),
              c.hasCopyright ? QStringLiteral("CS-PRO") : QString());
    // Run without -n, so ExifTool translates the stored code into words as an ordinary reader
    // would. -s3 prints the value alone, and trimmed() takes off the newline.
    EXPECT_EQ(runExiftool({QStringLiteral("-s3"), QStringLiteral("-XMP-plus:CopyrightStatus"), out})
                  .trimmed(),
              c.hasCopyright ? QStringLiteral("Protected") : QString());
    if (c.choice != ExifExcludeAll)
        EXPECT_EQ(exifTag(out, QStringLiteral("Orientation")), QStringLiteral("1"));
    else
        EXPECT_TRUE(exifTag(out, QStringLiteral("EXIF:all")).isEmpty());
    // The source states 300 dpi: copied with everything else, or set as the
    // JFIF density in dots per inch.
    if (c.choice == ExifIncludeAll) {
        EXPECT_EQ(exifTag(out, QStringLiteral("IFD0:XResolution")), QStringLiteral("300"));
    } else {
        // JFIF counts its unit differently from EXIF: 1 means dots per inch here, while EXIF and
        // TIFF use 2 for the same thing.
        EXPECT_EQ(exifTag(out, QStringLiteral("JFIF:XResolution")), QStringLiteral("300"));
        EXPECT_EQ(exifTag(out, QStringLiteral("JFIF:ResolutionUnit")), QStringLiteral("1"));
    }
    // Qt's decoder, not ExifTool, rotated the pixels; no profile survives.
    EXPECT_TRUE(exifTag(out, QStringLiteral("ICC_Profile:ProfileDescription")).isEmpty());
}

// The last row shows that the choice outranks the record: enabledRecord() is passed there too, yet
// no Artist or status may appear. The third row keeps Model and Artist and loses only the
// position.
INSTANTIATE_TEST_SUITE_P(Choices, MetadataChoiceTest,
                         ::testing::Values(ChoiceCase{ExifIncludeAll, true, true, true},
                                           ChoiceCase{ExifCopyrightOnly, false, false, true},
                                           ChoiceCase{ExifExcludeGeolocation, true, false, true},
                                           ChoiceCase{ExifExcludeAll, false, false, false}));

// IPTC text outside Latin-1 arrives intact, and a notice longer than the
// 128 bytes IPTC allows is cut there only: EXIF and XMP keep all of it.
TEST_F(MetadataTransferTest, EveryCopyrightStatusReadsBackAsAStatus)
{
    // The PLUS codes, which readers show by name; a raw word would read back
    // as "Unknown (Protected)".
    const struct {
        const char *status;
        const char *code;
        const char *shown;
    } statuses[] = {{"Copyrighted", "CS-PRO", "Protected"},
                    {"Public Domain", "CS-PUB", "Public Domain"},
                    {"Unknown", "CS-UNK", "Unknown"}};
    for (const auto &c : statuses) {
        // A fresh record for each round, with only the status changed, so a mismatch points to the
        // translation of that status.
        CopyRightMetaData record = enabledRecord();
        record.CopyrightTextStatus = QString::fromUtf8(c.status);
        const PhotoOutcome result = write(photoFixture("DSCN0010.jpg"), ExifCopyrightOnly, record);
        ASSERT_TRUE(result.metadataWritten) << c.status << result.metadataError.toStdString();
        EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("XMP-plus:CopyrightStatus")),
                  QLatin1String(c.code));
        EXPECT_EQ(runExiftool({QStringLiteral("-s3"), QStringLiteral("-XMP-plus:CopyrightStatus"),
                               result.outputPath})
                      .trimmed(),
                  QLatin1String(c.shown));
    }
}

TEST_F(MetadataTransferTest, Utf8IptcArrivesWholeAndTheFullNoticeStaysInExifAndXmp)
{
    // The source names a creator of its own, which the record's replaces.
    const QString source = editedCopy("BlueSquare.jpg", QStringLiteral("utf8.jpg"),
                                      {QStringLiteral("-codedcharacterset=utf8"),
                                       QStringLiteral("-IPTC:Keywords=日本語"),
                                       QStringLiteral("-IPTC:Caption-Abstract=Привет мир"),
                                       QStringLiteral("-IPTC:By-line=Someone Else"),
                                       QStringLiteral("-XMP-dc:Creator=Someone Else")});
    // Name and notice go beyond Latin-1, so a wrong character set in IPTC would show up as
    // different bytes below.
    CopyRightMetaData record;
    record.Enabled = true;
    record.Creator = QStringLiteral("山田太郎");
    // In UTF-8 the text before the padding takes 21 bytes: 2 for the sign, 12 for the four
    // characters of the name and 7 for digits and spaces. With 150 more the notice has 171 bytes,
    // and the cut at 128 falls after 107 of the x's. It therefore never splits a character, and
    // notice.left(128) is still valid text.
    record.CopyrightText = QStringLiteral("© 2026 山田太郎 ") + QString(150, QLatin1Char('x'));
    const QByteArray notice = record.CopyrightText.toUtf8();
    ASSERT_GT(notice.size(), 128);
    for (int64_t choice : {ExifIncludeAll, ExifCopyrightOnly, ExifExcludeGeolocation}) {
        SCOPED_TRACE(choice);
        const PhotoOutcome result = write(source, choice, record);
        ASSERT_TRUE(result.success);
        const QString out = result.outputPath;
        // Compared as a whole, so the source's "Someone Else" must be gone and not merely followed
        // by the new name. The XMP creator, which is a list, is checked the same way below.
        EXPECT_EQ(rawTag(out, "IPTC:By-line"), QByteArray("山田太郎"));
        EXPECT_EQ(rawTag(out, "IPTC:CopyrightNotice"), notice.left(128));
        EXPECT_EQ(rawTag(out, "EXIF:Copyright"), notice);
        EXPECT_EQ(rawTag(out, "XMP-dc:Rights"), notice);
        EXPECT_EQ(rawTag(out, "XMP-dc:Creator"), QByteArray("山田太郎"));
        // Keywords and caption belong to the source and not to the record, so they are expected
        // only from the choices that copy the source's own tags.
        if (choice != ExifCopyrightOnly) {
            EXPECT_EQ(rawTag(out, "IPTC:Keywords"), QByteArray("日本語"));
            EXPECT_EQ(rawTag(out, "IPTC:Caption-Abstract"), QByteArray("Привет мир"));
        }
    }
    EXPECT_EQ(transfer.failureCount(), 0);
}

// A thumbnail of the source shows it without its watermark.
TEST_F(MetadataTransferTest, NoThumbnailOfTheSourceSurvives)
{
    for (const char *name : {"Canon_40D.jpg", "BlueSquare.jpg", "DSCN0010.jpg"}) {
        // A fixture without a thumbnail would pass the checks below without proving anything, so
        // the test stops if one is missing.
        ASSERT_FALSE(exifTag(photoFixture(name), QStringLiteral("ThumbnailImage")).isEmpty());
        // These are the two choices that copy the source's tags broadly and could bring a
        // thumbnail along.
        for (int64_t choice : {ExifIncludeAll, ExifExcludeGeolocation}) {
            SCOPED_TRACE(std::string(name) + " choice " + std::to_string(choice));
            const PhotoOutcome result = write(photoFixture(name), choice, std::nullopt);
            ASSERT_TRUE(result.success);
            EXPECT_TRUE(exifTag(result.outputPath, QStringLiteral("ThumbnailImage")).isEmpty());
            EXPECT_TRUE(exifTag(result.outputPath, QStringLiteral("PhotoshopThumbnail")).isEmpty());
            // IFD1 is the EXIF directory that describes the thumbnail. It must be empty too, or
            // the output would keep size and offset entries for an image that is gone.
            EXPECT_TRUE(exifTag(result.outputPath, QStringLiteral("IFD1:all")).isEmpty());
        }
    }
}

// Tags stay in the groups they came from: Flash in the EXIF IFD, the
// interoperability index, the maker note, and the XMP copies of EXIF fields.
TEST_F(MetadataTransferTest, CameraTagsKeepTheirGroups)
{
    // Each tag is named with its group, so a value that ExifTool moved to another group reads back
    // as empty and fails, even though the value itself survived.
    const struct {
        const char *photo;
        const char *tag;
    } cases[] = {
        {"Canon_40D.jpg", "ExifIFD:Flash"},         {"Canon_40D.jpg", "InteropIFD:InteropIndex"},
        {"DSCN0010.jpg", "ExifIFD:Flash"},          {"DSCN0010.jpg", "InteropIFD:InteropIndex"},
        {"DSCN0010.jpg", "Nikon:MakerNoteVersion"}, {"DSCN0010.jpg", "Nikon:WhiteBalance"},
        {"Nikon_D70.jpg", "XMP-exif:FNumber"},      {"Nikon_D70.jpg", "XMP-exif:ExposureTime"},
        {"Nikon_D70.jpg", "ExifIFD:FNumber"},
    };
    for (const auto &c : cases) {
        // The expected value is read from the source photo instead of being written into the
        // table. The check after it makes sure that two empty strings never count as a match.
        const QString expected = exifTag(photoFixture(c.photo), QLatin1String(c.tag));
        ASSERT_FALSE(expected.isEmpty()) << c.photo << " " << c.tag;
        for (int64_t choice : {ExifIncludeAll, ExifExcludeGeolocation}) {
            const PhotoOutcome result = write(photoFixture(c.photo), choice, enabledRecord());
            ASSERT_TRUE(result.success);
            EXPECT_EQ(exifTag(result.outputPath, QLatin1String(c.tag)), expected)
                << c.photo << " " << c.tag << " choice " << choice;
        }
    }
}

// Adds positions in three more places, two XMP location structures and the plain XMP copies of the
// EXIF fields, so that removing the EXIF position alone is not enough to pass.
TEST_F(MetadataTransferTest, ExcludeGeolocationRemovesEveryCoordinate)
{
    const QString source = editedCopy(
        "DSCN0010.jpg", QStringLiteral("located.jpg"),
        {QStringLiteral("-XMP-iptcExt:LocationCreated={GPSLatitude=41.2,GPSLongitude=2.1,"
                        "GPSAltitude=12,City=Barcelona}"),
         QStringLiteral("-XMP-iptcExt:LocationShown={GPSLatitude=40.1,GPSLongitude=-3.7,"
                        "City=Madrid}"),
         QStringLiteral("-XMP-exif:GPSLatitude=41.2"),
         QStringLiteral("-XMP-exif:GPSLongitude=2.1")});
    // Confirms that the edit really stored the nested coordinates. ExifTool reads a field inside a
    // structure under a joined name, here LocationShown plus GPSLatitude.
    ASSERT_FALSE(exifTag(source, QStringLiteral("LocationShownGPSLatitude")).isEmpty());
    const PhotoOutcome result = write(source, ExifExcludeGeolocation, enabledRecord());
    ASSERT_TRUE(result.success);
    // Searches whole lines, so a leftover is found by its group as well as by its tag name,
    // whatever structure it sits in.
    for (const QString &line : allTags(result.outputPath))
        EXPECT_FALSE(line.contains(QStringLiteral("GPS"), Qt::CaseInsensitive)) << qPrintable(line);
    // Place names are no coordinates; the rest of the photo's metadata stays.
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("LocationCreatedCity")),
              QStringLiteral("Barcelona"));
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("Model")), QStringLiteral("COOLPIX P6000"));
}

TEST_F(MetadataTransferTest, ResizedOutputStatesItsOwnPixelSize)
{
    // Nikon_D70 carries the pixel size in EXIF and again in XMP.
    const PhotoOutcome jpeg = write(photoFixture("Nikon_D70.jpg"), ExifIncludeAll, std::nullopt,
                                    QStringLiteral("jpg"), 50);
    ASSERT_TRUE(jpeg.success);
    // The File group reports the size of the image data itself, so it is the reference that the
    // metadata is measured against. Only the width is also checked against a fixed number, half of
    // the fixture's own.
    const QString width = exifTag(jpeg.outputPath, QStringLiteral("File:ImageWidth"));
    const QString height = exifTag(jpeg.outputPath, QStringLiteral("File:ImageHeight"));
    EXPECT_EQ(width, QStringLiteral("50"));
    for (const char *group : {"ExifIFD", "XMP-exif"}) {
        EXPECT_EQ(
            exifTag(jpeg.outputPath, QLatin1String(group) + QStringLiteral(":ExifImageWidth")),
            width)
            << group;
        EXPECT_EQ(
            exifTag(jpeg.outputPath, QLatin1String(group) + QStringLiteral(":ExifImageHeight")),
            height)
            << group;
    }
    // This copy of the size must be absent, not corrected: a full copy would otherwise bring in
    // the width from before the resize.
    EXPECT_TRUE(exifTag(jpeg.outputPath, QStringLiteral("XMP-tiff:ImageWidth")).isEmpty());

    // A TIFF states its size in IFD0 alone.
    const PhotoOutcome tiff = write(photoFixture("Nikon_D70.jpg"), ExifIncludeAll, std::nullopt,
                                    QStringLiteral("tif"), 50);
    ASSERT_TRUE(tiff.success);
    EXPECT_EQ(exifTag(tiff.outputPath, QStringLiteral("IFD0:ImageWidth")), QStringLiteral("50"));
    // Asked for without a group, so neither the EXIF nor the XMP copy of the tag may remain.
    EXPECT_TRUE(exifTag(tiff.outputPath, QStringLiteral("ExifImageWidth")).isEmpty());
}

// Whatever unit the source used, every output states its resolution in
// inches, in JFIF and EXIF for JPEG and in IFD0 for TIFF, and other programs
// open it.
TEST_F(MetadataTransferTest, ResolutionIsStatedInInches)
{
    // The image is made here because the cases need exact control over the stated density. It is
    // saved without a unit first; the density set further down only affects the two files saved
    // after it.
    QImage pixels(64, 48, QImage::Format_RGB32);
    pixels.fill(Qt::gray);
    QDir().mkpath(dir.filePath(QStringLiteral("sources")));
    const QString noUnit = dir.filePath(QStringLiteral("sources/nounit.jpg"));
    ASSERT_TRUE(pixels.save(noUnit, "jpeg"));
    // The # after a tag name writes the raw number instead of a word. Unit 0 means the two
    // densities are only a pixel aspect ratio, here 1 to 1, and not a resolution.
    runExiftool({QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                 QStringLiteral("-JFIF:ResolutionUnit#=0"), QStringLiteral("-JFIF:XResolution=1"),
                 QStringLiteral("-JFIF:YResolution=1"), noUnit});
    ASSERT_EQ(exifTag(noUnit, QStringLiteral("JFIF:ResolutionUnit")), QStringLiteral("0"));
    // Qt counts per metre: 11811 x 0.0254 = 299.9994, which is 300 dots per inch after rounding.
    pixels.setDotsPerMeterX(11811);
    pixels.setDotsPerMeterY(11811);
    const QString jpeg300 = dir.filePath(QStringLiteral("sources/dpi300.jpg"));
    const QString png300 = dir.filePath(QStringLiteral("sources/dpi300.png"));
    ASSERT_TRUE(pixels.save(jpeg300, "jpeg"));
    ASSERT_TRUE(pixels.save(png300, "png"));

    // A file without a unit gives no usable resolution, so 72 is expected for it, not its density
    // value of 1. The other rows cross both source formats with both output formats.
    const struct {
        QString source;
        const char *format;
        int dpi;
    } cases[] = {
        {noUnit, "tif", 72},   {noUnit, "jpg", 72},  {jpeg300, "tif", 300},
        {jpeg300, "jpg", 300}, {png300, "jpg", 300}, {png300, "tif", 300},
    };
    for (const auto &c : cases) {
        for (int64_t choice : {ExifIncludeAll, ExifCopyrightOnly, ExifExcludeAll}) {
            SCOPED_TRACE(QFileInfo(c.source).fileName().toStdString() + " as " + c.format +
                         " choice " + std::to_string(choice));
            const PhotoOutcome result =
                write(c.source, choice, std::nullopt, QLatin1String(c.format));
            ASSERT_TRUE(result.success);
            const QString out = result.outputPath;
            const QString dpi = QString::number(c.dpi);
            if (QLatin1String(c.format) == QLatin1String("tif")) {
                EXPECT_EQ(exifTag(out, QStringLiteral("IFD0:ResolutionUnit")), QStringLiteral("2"));
                // Compared with a tolerance because TIFF stores the resolution as a fraction, and
                // a value converted from dots per metre may be 299.9994. JFIF holds whole numbers,
                // so the JPEG branch can compare text.
                EXPECT_NEAR(exifTag(out, QStringLiteral("IFD0:XResolution")).toDouble(), c.dpi,
                            0.01);
            } else {
                EXPECT_EQ(exifTag(out, QStringLiteral("JFIF:ResolutionUnit")), QStringLiteral("1"));
                EXPECT_EQ(exifTag(out, QStringLiteral("JFIF:XResolution")), dpi);
                EXPECT_EQ(exifTag(out, QStringLiteral("JFIF:YResolution")), dpi);
                // With ExifExcludeAll a JPEG has no EXIF, and JFIF is the only place that states
                // the resolution.
                if (choice != ExifExcludeAll) {
                    EXPECT_EQ(exifTag(out, QStringLiteral("IFD0:ResolutionUnit")),
                              QStringLiteral("2"));
                    EXPECT_EQ(exifTag(out, QStringLiteral("IFD0:XResolution")), dpi);
                }
            }
            // A second opinion from ImageMagick, which reads the file with its own code. It is
            // expected at this fixed path; if it cannot be started or takes longer than 30
            // seconds, waitForFinished returns false and the test fails.
            QProcess identify;
            identify.start(QStringLiteral("/usr/bin/identify"),
                           {QStringLiteral("-format"), QStringLiteral("%U"), out});
            ASSERT_TRUE(identify.waitForFinished(30000));
            EXPECT_EQ(identify.exitCode(), 0);
            EXPECT_EQ(QString::fromUtf8(identify.readAllStandardOutput()),
                      QStringLiteral("PixelsPerInch"));
        }
    }
}

TEST_F(MetadataTransferTest, OrientedSourceEndsWithOrientationOne)
{
    // The two results belong together: the pixels are stored upright, 600 wide, so the tag must
    // say 1 or a viewer would turn them a second time.
    const PhotoOutcome result =
        write(photoFixture("landscape_6.jpg"), ExifIncludeAll, std::nullopt);
    ASSERT_TRUE(result.success);
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("Orientation")), QStringLiteral("1"));
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("ImageWidth")), QStringLiteral("600"));

    // The XMP copy of the orientation comes along with a full copy and must
    // not turn the upright pixels again.
    const QString xmpRotated = editedCopy(
        "Nikon_D70.jpg", QStringLiteral("xmp-rotated.jpg"),
        {QStringLiteral("-IFD0:Orientation#=6"), QStringLiteral("-XMP-tiff:Orientation#=6")});
    // The source says 6 in both EXIF and XMP. Both must end as 1, since some programs read the XMP
    // copy and would follow it.
    for (int64_t choice : {ExifIncludeAll, ExifExcludeGeolocation}) {
        const PhotoOutcome rotated = write(xmpRotated, choice, std::nullopt);
        ASSERT_TRUE(rotated.success);
        EXPECT_EQ(exifTag(rotated.outputPath, QStringLiteral("IFD0:Orientation")),
                  QStringLiteral("1"));
        EXPECT_EQ(exifTag(rotated.outputPath, QStringLiteral("XMP-tiff:Orientation")),
                  QStringLiteral("1"));
    }
}

TEST_F(MetadataTransferTest, TiffOutputTakesMetadataAndResolution)
{
    const PhotoOutcome result = write(photoFixture("Nikon_D70.jpg"), ExifCopyrightOnly,
                                      enabledRecord(), QStringLiteral("tif"));
    ASSERT_TRUE(result.success);
    EXPECT_TRUE(result.metadataWritten);
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("Artist")), QStringLiteral("Jane Doe"));
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("XResolution")), QStringLiteral("240"));
}

TEST_F(MetadataTransferTest, TheXmpMediaTypeNamesTheOutputsFormat)
{
    const QString stated = editedCopy("Nikon_D70.jpg", QStringLiteral("stated.jpg"),
                                      {QStringLiteral("-XMP-dc:Format=image/jpeg")});
    // Assigning nothing deletes the tag, so this source is certain to state no media type,
    // whatever the fixture holds.
    const QString unstated = editedCopy("Nikon_D70.jpg", QStringLiteral("unstated.jpg"),
                                        {QStringLiteral("-XMP-dc:Format=")});
    struct Case {
        QString source;
        QString format;
        QString told; // empty: the output states no media type
    };
    // The first row needs the copied type rewritten, because a JPEG source became a TIFF. The last
    // one shows that a type is corrected only where the source had one and is never added.
    for (const Case &c : {Case{stated, QStringLiteral("tif"), QStringLiteral("image/tiff")},
                          Case{stated, QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
                          Case{unstated, QStringLiteral("tif"), QString()}}) {
        const PhotoOutcome result = write(c.source, ExifIncludeAll, std::nullopt, c.format);
        ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
        EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("XMP-dc:Format")), c.told)
            << c.source.toStdString() << " -> " << c.format.toStdString();
    }
}

// The choice copies everything and the record is enabled, so only the output format can be the
// reason that nothing is written. The photo must still count as a success.
TEST_F(MetadataTransferTest, OtherFormatsAreNotHandedToExifTool)
{
    for (const char *format : {"png", "bmp", "gif", "pdf"}) {
        const PhotoOutcome result = write(photoFixture("Nikon_D70.jpg"), ExifIncludeAll,
                                          enabledRecord(), QString::fromUtf8(format));
        ASSERT_TRUE(result.success) << format;
        EXPECT_FALSE(result.metadataWritten) << format;
    }
}

// Resolution recorded by the encoders themselves, for formats that hold one.
TEST_F(MetadataTransferTest, EncodersRecordTheSourceResolution)
{
    // ExifExcludeAll and no record keep copied tags out of the result, so the resolution has to
    // come from writing the image itself.
    for (const char *format : {"png", "bmp", "tif"}) {
        const PhotoOutcome result = write(photoFixture("DSCN0010.jpg"), ExifExcludeAll,
                                          std::nullopt, QString::fromUtf8(format));
        ASSERT_TRUE(result.success) << format;
        const bool tiff = QLatin1String(format) == QLatin1String("tif");
        // Each format keeps its density under a tag name of its own, and only TIFF gives it per
        // inch.
        const QString tag = tiff ? QStringLiteral("XResolution")
                            : QLatin1String(format) == QLatin1String("png")
                                ? QStringLiteral("PixelsPerUnitX")
                                : QStringLiteral("PixelsPerMeterX");
        const double value = exifTag(result.outputPath, tag).toDouble();
        const double dpi = tiff ? value : value * 0.0254; // PNG and BMP count per metre
        // Whole dots per metre cannot hit 300 dpi exactly: 11811 x 0.0254 = 299.9994. The
        // tolerance of 0.05 covers that rounding.
        EXPECT_NEAR(dpi, 300.0, 0.05) << format;
    }
}

TEST_F(MetadataTransferTest, SourceWithoutResolutionRecords72)
{
    // This source lies directly in the scratch folder, where write would put its output. The job
    // is therefore built by hand with an output folder of its own.
    const QString bare = dir.filePath(QStringLiteral("bare.jpg"));
    ASSERT_TRUE(QFile::copy(photoFixture("DSCN0010.jpg"), bare));
    QFile::setPermissions(bare, QFile::ReadOwner | QFile::WriteOwner);
    // Removes all metadata, the density included. The check after it makes sure that the source
    // really states none.
    runExiftool({QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                 QStringLiteral("-all="), bare});
    ASSERT_TRUE(exifTag(bare, QStringLiteral("XResolution")).isEmpty());
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    PhotoJob job;
    job.sourcePath = bare;
    job.options.OutputPath = dir.filePath(QStringLiteral("out"));
    job.options.OutputFormat = QStringLiteral("jpg");
    job.options.ExifDataToInclude = ExifExcludeAll;
    job.exifTool = &transfer;
    const PhotoOutcome result = processPhoto(job);
    transfer.waitForAll();
    ASSERT_TRUE(result.success);
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("JFIF:XResolution")), QStringLiteral("72"));
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("JFIF:ResolutionUnit")),
              QStringLiteral("1"));
}

TEST_F(MetadataTransferTest, CopyrightTextsArriveByteForByte)
{
    // The fourth value joins a leading space with a "$", the pair for which argumentLine gives no
    // line, so it covers text that cannot travel as an ordinary argument line.
    const QStringList values{
        QStringLiteral("-Jane  \"JD\" Doe"),      // quotes, double space, leading dash
        QStringLiteral(" leading and trailing "), // spaces an argument file would strip
        QStringLiteral("$HOME @home 100%"),       // characters C-string lines mangle
        QStringLiteral(" $x\\y"),                 // both at once
        QStringLiteral("#not a comment"),
        QStringLiteral("back\\slash\\"),
        QStringLiteral("Zoë Ålund 写真"),
    };
    // Each text goes into two fields at once, an EXIF one and an XMP one, because the two formats
    // treat trailing spaces differently.
    for (const QString &value : values) {
        CopyRightMetaData record;
        record.Enabled = true;
        record.Creator = value;
        record.CreatorCity = value;
        const PhotoOutcome result = write(photoFixture("Nikon_D70.jpg"), ExifIncludeAll, record);
        ASSERT_TRUE(result.success);
        const QString artist =
            runExiftool({QStringLiteral("-b"), QStringLiteral("-EXIF:Artist"), result.outputPath});
        const QString city = runExiftool(
            {QStringLiteral("-b"), QStringLiteral("-XMP-iptcCore:CreatorCity"), result.outputPath});
        // EXIF text loses trailing spaces inside ExifTool itself; XMP keeps every byte.
        QString trimmedEnd = value;
        // Only the end is shortened: " leading and trailing " is expected back from EXIF with its
        // first space still in place.
        while (trimmedEnd.endsWith(QLatin1Char(' ')))
            trimmedEnd.chop(1);
        EXPECT_EQ(artist, trimmedEnd);
        EXPECT_EQ(city, value);
    }
    EXPECT_EQ(transfer.failureCount(), 0);
}

TEST_F(MetadataTransferTest, SourceNamesThatLookLikePatternsAreReadAsNames)
{
    // ExifTool reads a percent sign in some file name arguments as the start of a format code.
    // Taken that way, this name would point to a file that does not exist.
    const QString source = dir.filePath(QStringLiteral("50%off.jpg"));
    ASSERT_TRUE(QFile::copy(photoFixture("DSCN0010.jpg"), source));
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    PhotoJob job;
    job.sourcePath = source;
    job.options.OutputPath = dir.filePath(QStringLiteral("out"));
    job.options.OutputFormat = QStringLiteral("jpg");
    job.exifTool = &transfer;
    const PhotoOutcome result = processPhoto(job);
    transfer.waitForAll();
    ASSERT_TRUE(result.success);
    // The model can only come from the source, so finding it proves that the file was opened under
    // its literal name. The job leaves ExifDataToInclude unset, so this also relies on a default
    // that copies camera tags.
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("Model")), QStringLiteral("COOLPIX P6000"));
}

TEST(MetadataTransferPool, ParallelPhotosShareABoundedPool)
{
    if (exiftoolPath().isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    QTemporaryDir dir;
    // Eight photos share at most two processes, so transfers have to queue. Declared after the
    // folder, the pool is also destroyed before it.
    ExifToolTransfer transfer(QString(), 2);
    CopyRightMetaData record = enabledRecord();
    // Sized in advance, so each thread writes to its own element: the vector never moves and no
    // lock is needed.
    std::vector<PhotoOutcome> results(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        // The index is captured by value because the loop changes it while threads are starting.
        // Everything else is shared by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            PhotoJob job;
            job.sourcePath = photoFixture(i % 2 ? "DSCN0010.jpg" : "landscape_6.jpg");
            job.listIndex = i;
            job.listCount = 8;
            job.options.OutputPath = dir.path();
            job.options.OutputFormat = QStringLiteral("jpg");
            // Four jobs share each source photo. Numbered names built from the list position keep
            // them from writing to the same output file.
            job.options.Rename = true;
            job.options.RenameFormat = QStringLiteral("photo-[##]");
            job.copyright = record;
            job.exifTool = &transfer;
            results[size_t(i)] = processPhoto(job);
        });
    }
    // Joined before the pool is drained: after this no thread can queue another transfer, and the
    // results can be read without a lock.
    for (std::thread &thread : threads)
        thread.join();
    transfer.waitForAll();
    EXPECT_EQ(transfer.failureCount(), 0);
    for (const PhotoOutcome &result : results) {
        ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
        EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("Artist")), QStringLiteral("Jane Doe"));
        EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("Orientation")), QStringLiteral("1"));
    }
}

// Warming the pool up runs ExifTool on scratch files of its own: the file
// named as destination is left alone, a warm-up that fails counts as no
// photo's failure, and the warmed processes then carry real transfers.
TEST(MetadataTransferPool, WarmUpTouchesNoFileOfTheCallers)
{
    if (exiftoolPath().isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    const QString source = photoFixture("DSCN0010.jpg");
    // The second case warms up with a source that does not exist, so the warm-up itself must fail
    // while everything checked afterwards stays the same.
    const struct {
        const char *name;
        QString warmUpSource;
    } cases[] = {{"working", source}, {"failing", QStringLiteral("/nonexistent/photo.jpg")}};
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString named = dir.filePath(QStringLiteral("named.jpg"));
        // Both files start as the same photo. Finding the other photo's model in this one later
        // proves that a real transfer reached it.
        const QString real = dir.filePath(QStringLiteral("real.jpg"));
        ASSERT_TRUE(QFile::copy(photoFixture("landscape_6.jpg"), named));
        ASSERT_TRUE(QFile::copy(photoFixture("landscape_6.jpg"), real));
        QFile before(named);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray original = before.readAll();
        {
            // The inner block destroys the pool before the named file is read again, so the
            // comparison comes after the pool's whole lifetime.
            ExifToolTransfer transfer(QString(), 4);
            transfer.warmUp(exifToolArguments(named, c.warmUpSource, ExifIncludeAll, 72, {}), 4);
            QString error;
            // Follows the warm-up without waiting for it, as a first photo would, so it may arrive
            // while processes are still starting.
            ASSERT_TRUE(
                transfer.transfer(exifToolArguments(real, source, ExifIncludeAll, 72, {}), &error))
                << error.toStdString();
            transfer.waitForAll();
            EXPECT_EQ(transfer.failureCount(), 0) << c.name;
        }
        QFile after(named);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), original) << c.name;
        EXPECT_EQ(exifTag(real, QStringLiteral("Model")), QStringLiteral("COOLPIX P6000"))
            << c.name;
    }
}

// Photo workers wait for their own transfers, so the queue never holds more
// than the photos in flight: the pool must grow on a queue that many waiting
// workers can make, one process at a time, and never past its bound.
TEST(MetadataTransferPool, GrowsWhileEveryProcessIsBusyAndWorkersWait)
{
    // The difference between processes and running is the number still starting. In {9, 3, 2, 0,
    // 8} one of three is on its way, so even nine waiting transfers start no other. With three
    // busy and none idle, a queue of five grows the pool and a queue of four does not.
    const struct {
        size_t queued;
        int processes, running, idle, max;
        bool grows;
    } cases[] = {
        {1, 0, 0, 0, 8, true},  // the first transfer starts the first process
        {5, 3, 3, 0, 8, true},  // three busy, five workers waiting
        {5, 7, 7, 0, 15, true}, // more than half the cores' processes busy
        {4, 3, 3, 0, 8, false}, // a short queue is served by those running
        {9, 3, 2, 0, 8, false}, // one still starting will soon take its share
        {9, 3, 2, 1, 8, false}, // one is idle
        {9, 8, 8, 0, 8, false}, // at the bound
    };
    // The decision depends on these five numbers alone, so it is tested without starting ExifTool
    // and needs no skip.
    for (const auto &c : cases)
        EXPECT_EQ(startsAnotherProcess(c.queued, c.processes, c.running, c.idle, c.max), c.grows)
            << c.queued << " queued, " << c.processes << " processes, " << c.running << " running, "
            << c.idle << " idle";
}

TEST(ExifToolArgumentLine, ChoosesALineThatReadsBackExactly)
{
    // Text without special characters goes out unchanged, ended by the newline that separates
    // arguments.
    EXPECT_EQ(ExifToolProcess::argumentLine(QStringLiteral("-Artist=Jane")),
              QByteArray("-Artist=Jane\n"));
    // ExifTool drops a space after the equals sign in an ordinary argument line. The #[CSTR]
    // prefix makes it read the rest as a C string, where the space is kept.
    EXPECT_EQ(ExifToolProcess::argumentLine(QStringLiteral("-Artist= x")),
              QByteArray("#[CSTR]-Artist= x\n"));
    // A raw line break would split the argument in two, so it is sent as backslash and n. The
    // backslash at the end is doubled so that it is not taken for the start of an escape.
    EXPECT_EQ(ExifToolProcess::argumentLine(QStringLiteral("a\nb\\")),
              QByteArray("#[CSTR]a\\nb\\\\\n"));
    // A blank line would be ignored, so an empty argument is sent as the prefix with nothing after
    // it.
    EXPECT_EQ(ExifToolProcess::argumentLine(QString()), QByteArray("#[CSTR]\n"));
    // No line carries a "$" that also needs C-string escapes.
    EXPECT_TRUE(ExifToolProcess::argumentLine(QStringLiteral(" $")).isEmpty());
}

} // namespace

// A failed write explains itself with ExifTool's own message, and the
// long-lived process goes on serving the next photo.
TEST(ExifToolProcessMessages, FailureCarriesExifToolsErrorAndTheProcessStaysUsable)
{
    if (exiftoolPath().isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("good.jpg"));
    ASSERT_TRUE(QFile::copy(photoFixture("Nikon_D70.jpg"), good));

    // One process serves all three runs below. The last one succeeds only if the two failures
    // before it left the process in working order.
    ExifToolProcess process(exiftoolPath());
    QString error;
    const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
    EXPECT_FALSE(process.run({QStringLiteral("-Artist=Jane"), missing}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("File not found")));

    // A warning about the source comes first from ExifTool; the error that
    // stopped the write leads the text.
    error.clear();
    // The name says JPEG but the content is plain text, so ExifTool gets as far as opening the
    // destination and then refuses to write it.
    const QString notPhoto = dir.filePath(QStringLiteral("text.jpg"));
    QFile text(notPhoto);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a photo\n");
    // Closing writes out Qt's buffer; until then ExifTool could find an empty file.
    text.close();
    // The damaged maker note in the source causes the warning and the false JPEG causes the error,
    // so one run yields both kinds of message and their order can be checked.
    EXPECT_FALSE(process.run({QStringLiteral("-tagsfromfile"), photoFixture("broken-makernote.jpg"),
                              QStringLiteral("-all:all"), notPhoto},
                             &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Error: Not a valid JPG"))) << qPrintable(error);
    EXPECT_TRUE(error.contains(QStringLiteral("Warning:"))) << qPrintable(error);

    error.clear();
    // An unknown tag only draws a warning, and the other tag is still written. Such a run counts
    // as a success and must leave the error text empty.
    EXPECT_TRUE(
        process.run({QStringLiteral("-Bogus=1"), QStringLiteral("-Artist=Jane"), good}, &error))
        << qPrintable(error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(exifTag(good, QStringLiteral("Artist")), QStringLiteral("Jane"));
}
