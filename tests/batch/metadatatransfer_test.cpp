// Metadata copied into written photos by the real ExifTool, read back with
// exiftool itself.

#include "batch/exiftoolarguments.h"
#include "batch/exiftoolprocess.h"
#include "batch/exiftooltransfer.h"
#include "batch/photopipeline.h"
#include "batchtestsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

class MetadataTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (exiftoolPath().isEmpty())
            GTEST_SKIP() << "exiftool is not installed";
        ASSERT_TRUE(dir.isValid());
    }

    ProcessResult write(const QString &source, int64_t choice,
                        const std::optional<CopyRightMetaData> &copyright,
                        const QString &format = QStringLiteral("jpg"))
    {
        PhotoJob job;
        job.sourcePath = source;
        job.listCount = 1;
        job.options.OutputPath = dir.path();
        job.options.OutputFormat = format;
        job.options.ExifDataToInclude = choice;
        job.copyright = copyright;
        job.exifTool = &transfer;
        const ProcessResult result = processPhoto(job);
        transfer.waitForAll();
        return result;
    }

    QTemporaryDir dir;
    ExifToolTransfer transfer;
};

CopyRightMetaData enabledRecord()
{
    CopyRightMetaData record;
    record.Enabled = true;
    record.Creator = QStringLiteral("Jane Doe");
    record.CopyrightText = QStringLiteral("(c) 2026 Jane Doe");
    record.CopyrightTextStatus = QStringLiteral("Copyrighted");
    return record;
}

struct ChoiceCase {
    int64_t choice;
    bool keepsCamera;  // EXIF Model of the source
    bool keepsGps;     // GPS position
    bool hasCopyright; // Artist and Copyright from the record
};

class MetadataChoiceTest : public MetadataTransferTest,
                           public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(MetadataChoiceTest, CopiesWhatTheChoiceSays)
{
    const ChoiceCase &c = GetParam();
    const ProcessResult result = write(photoFixture("DSCN0010.jpg"), c.choice, enabledRecord());
    ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
    ASSERT_TRUE(result.metadataQueued);
    EXPECT_EQ(transfer.failureCount(), 0);
    const QString out = result.outputPath;

    EXPECT_EQ(exifTag(out, QStringLiteral("Model")).isEmpty(), !c.keepsCamera);
    EXPECT_EQ(exifTag(out, QStringLiteral("GPSLatitude")).isEmpty(), !c.keepsGps);
    EXPECT_EQ(exifTag(out, QStringLiteral("Artist")),
              c.hasCopyright ? QStringLiteral("Jane Doe") : QString());
    EXPECT_EQ(exifTag(out, QStringLiteral("XMP-plus:CopyrightStatus")),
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
        EXPECT_EQ(exifTag(out, QStringLiteral("JFIF:XResolution")), QStringLiteral("300"));
        EXPECT_EQ(exifTag(out, QStringLiteral("JFIF:ResolutionUnit")), QStringLiteral("1"));
    }
    // Qt's decoder, not ExifTool, rotated the pixels; no profile survives.
    EXPECT_TRUE(exifTag(out, QStringLiteral("ICC_Profile:ProfileDescription")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Choices, MetadataChoiceTest,
                         ::testing::Values(ChoiceCase{ExifIncludeAll, true, true, true},
                                           ChoiceCase{ExifCopyrightOnly, false, false, true},
                                           ChoiceCase{ExifExcludeGeolocation, true, false, true},
                                           ChoiceCase{ExifExcludeAll, false, false, false}));

TEST_F(MetadataTransferTest, OrientedSourceEndsWithOrientationOne)
{
    const ProcessResult result =
        write(photoFixture("landscape_6.jpg"), ExifIncludeAll, std::nullopt);
    ASSERT_TRUE(result.success);
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("Orientation")), QStringLiteral("1"));
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("ImageWidth")), QStringLiteral("600"));
}

TEST_F(MetadataTransferTest, TiffOutputTakesMetadataAndResolution)
{
    const ProcessResult result = write(photoFixture("Nikon_D70.jpg"), ExifCopyrightOnly,
                                       enabledRecord(), QStringLiteral("tif"));
    ASSERT_TRUE(result.success);
    EXPECT_TRUE(result.metadataQueued);
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("Artist")), QStringLiteral("Jane Doe"));
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("XResolution")), QStringLiteral("240"));
}

TEST_F(MetadataTransferTest, OtherFormatsAreNotHandedToExifTool)
{
    for (const char *format : {"png", "bmp", "gif", "pdf"}) {
        const ProcessResult result = write(photoFixture("Nikon_D70.jpg"), ExifIncludeAll,
                                           enabledRecord(), QString::fromUtf8(format));
        ASSERT_TRUE(result.success) << format;
        EXPECT_FALSE(result.metadataQueued) << format;
    }
}

// Resolution recorded by the encoders themselves, for formats that hold one.
TEST_F(MetadataTransferTest, EncodersRecordTheSourceResolution)
{
    for (const char *format : {"png", "bmp", "tif"}) {
        const ProcessResult result = write(photoFixture("DSCN0010.jpg"), ExifExcludeAll,
                                           std::nullopt, QString::fromUtf8(format));
        ASSERT_TRUE(result.success) << format;
        const bool tiff = QLatin1String(format) == QLatin1String("tif");
        const QString tag = tiff ? QStringLiteral("XResolution")
                            : QLatin1String(format) == QLatin1String("png")
                                ? QStringLiteral("PixelsPerUnitX")
                                : QStringLiteral("PixelsPerMeterX");
        const double value = exifTag(result.outputPath, tag).toDouble();
        const double dpi = tiff ? value : value * 0.0254; // PNG and BMP count per metre
        EXPECT_NEAR(dpi, 300.0, 0.05) << format;
    }
}

TEST_F(MetadataTransferTest, SourceWithoutResolutionRecords72)
{
    const QString bare = dir.filePath(QStringLiteral("bare.jpg"));
    ASSERT_TRUE(QFile::copy(photoFixture("DSCN0010.jpg"), bare));
    QFile::setPermissions(bare, QFile::ReadOwner | QFile::WriteOwner);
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
    const ProcessResult result = processPhoto(job);
    transfer.waitForAll();
    ASSERT_TRUE(result.success);
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("JFIF:XResolution")), QStringLiteral("72"));
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("JFIF:ResolutionUnit")),
              QStringLiteral("1"));
}

TEST_F(MetadataTransferTest, CopyrightTextsArriveByteForByte)
{
    const QStringList values{
        QStringLiteral("-Jane  \"JD\" Doe"),      // quotes, double space, leading dash
        QStringLiteral(" leading and trailing "), // spaces an argument file would strip
        QStringLiteral("$HOME @home 100%"),       // characters C-string lines mangle
        QStringLiteral(" $x\\y"),                 // both at once
        QStringLiteral("#not a comment"),
        QStringLiteral("back\\slash\\"),
        QStringLiteral("Zoë Ålund 写真"),
    };
    for (const QString &value : values) {
        CopyRightMetaData record;
        record.Enabled = true;
        record.Creator = value;
        record.CreatorCity = value;
        const ProcessResult result = write(photoFixture("Nikon_D70.jpg"), ExifIncludeAll, record);
        ASSERT_TRUE(result.success);
        const QString artist =
            runExiftool({QStringLiteral("-b"), QStringLiteral("-EXIF:Artist"), result.outputPath});
        const QString city = runExiftool(
            {QStringLiteral("-b"), QStringLiteral("-XMP-iptcCore:CreatorCity"), result.outputPath});
        // EXIF text loses trailing spaces inside ExifTool itself; XMP keeps every byte.
        QString trimmedEnd = value;
        while (trimmedEnd.endsWith(QLatin1Char(' ')))
            trimmedEnd.chop(1);
        EXPECT_EQ(artist, trimmedEnd);
        EXPECT_EQ(city, value);
    }
    EXPECT_EQ(transfer.failureCount(), 0);
}

TEST_F(MetadataTransferTest, SourceNamesThatLookLikePatternsAreReadAsNames)
{
    const QString source = dir.filePath(QStringLiteral("50%off.jpg"));
    ASSERT_TRUE(QFile::copy(photoFixture("DSCN0010.jpg"), source));
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    PhotoJob job;
    job.sourcePath = source;
    job.options.OutputPath = dir.filePath(QStringLiteral("out"));
    job.options.OutputFormat = QStringLiteral("jpg");
    job.exifTool = &transfer;
    const ProcessResult result = processPhoto(job);
    transfer.waitForAll();
    ASSERT_TRUE(result.success);
    EXPECT_EQ(exifTag(result.outputPath, QStringLiteral("Model")), QStringLiteral("COOLPIX P6000"));
}

TEST(MetadataTransferPool, ParallelPhotosShareABoundedPool)
{
    if (exiftoolPath().isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    QTemporaryDir dir;
    ExifToolTransfer transfer(QString(), 2);
    CopyRightMetaData record = enabledRecord();
    std::vector<ProcessResult> results(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            PhotoJob job;
            job.sourcePath = photoFixture(i % 2 ? "DSCN0010.jpg" : "landscape_6.jpg");
            job.listIndex = i;
            job.listCount = 8;
            job.options.OutputPath = dir.path();
            job.options.OutputFormat = QStringLiteral("jpg");
            job.options.Rename = true;
            job.options.RenameFormat = QStringLiteral("photo-[##]");
            job.copyright = record;
            job.exifTool = &transfer;
            results[size_t(i)] = processPhoto(job);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    transfer.waitForAll();
    EXPECT_EQ(transfer.failureCount(), 0);
    for (const ProcessResult &result : results) {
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
    const struct {
        const char *name;
        QString warmUpSource;
    } cases[] = {{"working", source}, {"failing", QStringLiteral("/nonexistent/photo.jpg")}};
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString named = dir.filePath(QStringLiteral("named.jpg"));
        const QString real = dir.filePath(QStringLiteral("real.jpg"));
        ASSERT_TRUE(QFile::copy(photoFixture("landscape_6.jpg"), named));
        ASSERT_TRUE(QFile::copy(photoFixture("landscape_6.jpg"), real));
        QFile before(named);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray original = before.readAll();
        {
            ExifToolTransfer transfer(QString(), 4);
            transfer.warmUp(exifToolArguments(named, c.warmUpSource, ExifIncludeAll, 72, {}), 4);
            ASSERT_TRUE(transfer.enqueue(exifToolArguments(real, source, ExifIncludeAll, 72, {})));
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

TEST(ExifToolArgumentLine, ChoosesALineThatReadsBackExactly)
{
    EXPECT_EQ(ExifToolProcess::argumentLine(QStringLiteral("-Artist=Jane")),
              QByteArray("-Artist=Jane\n"));
    EXPECT_EQ(ExifToolProcess::argumentLine(QStringLiteral("-Artist= x")),
              QByteArray("#[CSTR]-Artist= x\n"));
    EXPECT_EQ(ExifToolProcess::argumentLine(QStringLiteral("a\nb\\")),
              QByteArray("#[CSTR]a\\nb\\\\\n"));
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

    ExifToolProcess process(exiftoolPath());
    QString error;
    const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
    EXPECT_FALSE(process.run({QStringLiteral("-Artist=Jane"), missing}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("File not found")));

    error.clear();
    EXPECT_TRUE(
        process.run({QStringLiteral("-Bogus=1"), QStringLiteral("-Artist=Jane"), good}, &error))
        << qPrintable(error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(exifTag(good, QStringLiteral("Artist")), QStringLiteral("Jane"));
}
