// A camera raw written as JPEG through the real pipeline and the real
// ExifTool: the developed photo at its full upright size, the raw's EXIF
// where the metadata choice keeps it, and no picture of the unwatermarked
// raw riding along.

#include "batch/exiftooltransfer.h"
#include "batch/photopipeline.h"
#include "batchtestsupport.h"
#include "macros/photometadatareader.h"
#include "macros/photoproperties.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test its own tagged copy of the raw in a temporary folder. A test either reads
// `source` directly or calls write() to run one job over it and then inspects the file that the
// outcome names.
class RawMetadataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip comes first because GTEST_SKIP returns from SetUp and keeps the test body from
        // running; the tagging below and the tag reads in the tests need the tool.
        if (exiftoolPath().isEmpty())
            GTEST_SKIP() << "exiftool is not installed";
        ASSERT_TRUE(dir.isValid());
        // The raw with a position and a creator of its own, as cameras with
        // GPS and an owner name write them.
        source = dir.filePath(QStringLiteral("chart.dng"));
        ASSERT_TRUE(QFile::copy(photoFixture("colour-chart.dng"), source));
        // QFile::copy carries the permissions over, so a copy of a read-only fixture would be
        // read-only too. The owner gets write access before exiftool rewrites the file.
        QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner);
        runExiftool({QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                     QStringLiteral("-GPSLatitude=48.1"), QStringLiteral("-GPSLatitudeRef=N"),
                     QStringLiteral("-GPSLongitude=11.5"), QStringLiteral("-GPSLongitudeRef=E"),
                     QStringLiteral("-ExifIFD:DateTimeOriginal=2026:03:05 10:20:30"),
                     QStringLiteral("-ExifIFD:ISO=200"), source});
        // Proves that the tags really landed. Without it, the cases that expect no GPS in the
        // output would pass even if the source never had a position.
        ASSERT_EQ(exifTag(source, QStringLiteral("GPSLatitudeRef")), QStringLiteral("N"));
    }

    PhotoOutcome write(int64_t choice, const std::optional<CopyRightMetaData> &copyright)
    {
        PhotoJob job;
        job.sourcePath = source;
        job.listCount = 1;
        job.options.OutputPath = dir.filePath(QStringLiteral("out"));
        QDir().mkpath(job.options.OutputPath);
        job.options.OutputFormat = QStringLiteral("jpg");
        job.options.ExifDataToInclude = ExifChoice(choice);
        job.copyright = copyright;
        job.exifTool = &transfer;
        const PhotoOutcome result = processPhoto(job);
        // The job was given a pointer to this transfer, so its work is waited for here. Callers
        // can then read the output's tags and failureCount() without racing it.
        transfer.waitForAll();
        return result;
    }

    // Members are destroyed in reverse order, so the transfer is gone before `dir` deletes the
    // folder holding its files.
    QTemporaryDir dir;
    QString source;
    ExifToolTransfer transfer;
};

// Every tag of `file`, read by one exiftool run, by group and name
// ("IFD0:Model").
QJsonObject allTags(const QString &file)
{
    // -n gives raw numbers, so Orientation reads as 1 and not as a phrase; -a keeps duplicate
    // tags; -G1 adds the exact directory, which tells IFD0 from IFD1. The JSON is an array with
    // one object per file, hence first().
    const QString json = runExiftool({QStringLiteral("-j"), QStringLiteral("-n"),
                                      QStringLiteral("-a"), QStringLiteral("-G1"), file});
    return QJsonDocument::fromJson(json.toUtf8()).array().first().toObject();
}

// The value of tag `name` in any group, as text; empty when there is none.
QString tagValue(const QJsonObject &tags, const char *name)
{
    // The colon is part of the match, so "Model" finds "IFD0:Model" but not a longer name that
    // merely ends in Model. If several groups hold the tag, the first key wins.
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        if (it.key().endsWith(QLatin1Char(':') + QLatin1String(name)))
            return it.value().toVariant().toString();
    }
    return QString();
}

bool hasGroup(const QJsonObject &tags, const char *group)
{
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        if (it.key().startsWith(QLatin1String(group) + QLatin1Char(':')))
            return true;
    }
    return false;
}

// One metadata choice with what must survive it. keepsCamera stands for the model, the capture
// date and the pixel dimensions together.
struct RawChoice {
    int64_t choice;
    bool keepsCamera;
    bool keepsGps;
    bool hasCopyright;
};

class RawMetadataChoiceTest : public RawMetadataTest,
                              public ::testing::WithParamInterface<RawChoice> {};

TEST_P(RawMetadataChoiceTest, CopiesWhatTheChoiceSaysAndNoPreview)
{
    const RawChoice &c = GetParam();
    CopyRightMetaData record;
    record.Enabled = true;
    record.Creator = QStringLiteral("Jane Doe");
    record.CopyrightText = QStringLiteral("(c) 2026 Jane Doe");
    const PhotoOutcome result = write(c.choice, record);
    ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
    // The outcome was fixed before the wait in write(), so a tag copy that fails later shows only
    // in this count.
    EXPECT_EQ(transfer.failureCount(), 0);
    const QString out = result.outputPath;
    EXPECT_TRUE(out.endsWith(QLatin1String("/chart.jpg")));

    // The developed sensor data, upright; not the 48 x 32 preview.
    EXPECT_EQ(QImageReader(out).size(), QSize(160, 240));
    const QJsonObject tags = allTags(out);
    // Comparing isEmpty() with the negated flag tests both directions: ExifExcludeGeolocation must
    // have a Model and must lack GPSLatitude.
    EXPECT_EQ(tagValue(tags, "Model").isEmpty(), !c.keepsCamera);
    EXPECT_EQ(tagValue(tags, "DateTimeOriginal").isEmpty(), !c.keepsCamera);
    EXPECT_EQ(tagValue(tags, "GPSLatitude").isEmpty(), !c.keepsGps);
    EXPECT_EQ(tagValue(tags, "Copyright"),
              c.hasCopyright ? QStringLiteral("(c) 2026 Jane Doe") : QString());
    // The sensor samples are stored 240 x 160, so the dimensions must describe the turned JPEG,
    // 160 x 240.
    if (c.keepsCamera) {
        EXPECT_EQ(tagValue(tags, "ExifImageWidth"), QStringLiteral("160"));
        EXPECT_EQ(tagValue(tags, "ExifImageHeight"), QStringLiteral("240"));
    }
    // The pixels are already upright. Keeping the raw's Orientation of 6 would make viewers turn
    // the picture a second time.
    if (c.choice != ExifExcludeAll) {
        EXPECT_EQ(tagValue(tags, "Orientation"), QStringLiteral("1"));
    }
    for (const char *picture : {"ThumbnailImage", "ThumbnailTIFF", "PreviewImage", "JpgFromRaw"})
        EXPECT_TRUE(tagValue(tags, picture).isEmpty()) << picture;
    // IFD1 is where EXIF keeps a thumbnail, so the directory itself must be absent as well as the
    // picture tags.
    EXPECT_FALSE(hasGroup(tags, "IFD1"));
}

INSTANTIATE_TEST_SUITE_P(Choices, RawMetadataChoiceTest,
                         ::testing::Values(RawChoice{ExifIncludeAll, true, true, true},
                                           RawChoice{ExifCopyrightOnly, false, false, true},
                                           RawChoice{ExifExcludeGeolocation, true, false, true},
                                           RawChoice{ExifExcludeAll, false, false, false}));

TEST_F(RawMetadataTest, MacrosReadTheRawsExif)
{
    const QVariantMap properties = ReadPhotoProperties(source);
    const QVariantMap exif = properties.value(kExifDictionary).toMap();
    EXPECT_EQ(exif.value(QStringLiteral("DateTimeOriginal")).toString(),
              QStringLiteral("2026:03:05 10:20:30"));
}

} // namespace
