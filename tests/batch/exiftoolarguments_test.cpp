#include "batch/exiftoolarguments.h"

#include "batchtestsupport.h"
#include "document/outputoptions.h"

#include <gtest/gtest.h>

namespace {

// Made-up paths that serve only as text to find again in the lists: the source after
// -tagsfromfile, the destination as the last argument.
const QString kDest = QStringLiteral("/out/d.jpg");
const QString kSource = QStringLiteral("/in/s.jpg");

CopyRightMetaData creatorOnly()
{
    CopyRightMetaData record;
    record.Enabled = true;
    record.Creator = QStringLiteral("Jane Doe");
    return record;
}

// Lets the expected lists be written as plain literals, decoded as UTF-8.
QStringList L(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

TEST(ExifToolArguments, WebOutputsStateTheirResolutionInExifAndJpegXlKeepsItsXmp)
{
    const std::optional<CopyRightMetaData> none;
    const QString dest = QStringLiteral("/out/d.webp");
    // Nothing copied: IFD0 holds the resolution, there is no JFIF to write.
    EXPECT_EQ(exifToolArguments(dest, kSource, ExifExcludeAll, 300, none,
                                exifToolOutputFor(QStringLiteral("webp"), QSize(4, 3))),
              L({"-overwrite_original", "-all=", "-IFD0:XResolution=300.000000",
                 "-IFD0:YResolution=300.000000", "-IFD0:ResolutionUnit=2", "/out/d.webp"}));
    // A fresh JPEG XL file has nothing to remove, and ExifTool would not
    // recreate the XMP box that -all= removes.
    const QStringList jxl =
        exifToolArguments(QStringLiteral("/out/d.jxl"), kSource, ExifIncludeAll, 300, none,
                          exifToolOutputFor(QStringLiteral("JXL"), QSize(4, 3)));
    EXPECT_FALSE(jxl.contains(QStringLiteral("-all=")));
    // The expression puts the output's own type in place of the copied value, which would still
    // name the source's format. The format was passed as "JXL", so this also shows that upper case
    // is accepted.
    EXPECT_TRUE(jxl.contains(QStringLiteral("-XMP-dc:Format<${XMP-dc:Format;$_='image/jxl'}")));
    EXPECT_TRUE(jxl.contains(QStringLiteral("-ExifIFD:ColorSpace=1")));
    EXPECT_TRUE(jxl.filter(QStringLiteral("JFIF")).isEmpty());
    for (const char *format : {"webp", "avif", "jxl", "heic", "heif", "jpg", "tif"})
        EXPECT_TRUE(formatTakesMetadata(QString::fromLatin1(format))) << format;
    for (const char *format : {"png", "gif", "bmp", "pdf"})
        EXPECT_FALSE(formatTakesMetadata(QString::fromLatin1(format))) << format;
}

TEST(ExifToolArguments, ListsPerChoice)
{
    // In this list -n makes ExifTool take values as numbers, which Orientation=1 needs. The
    // resolution units differ though both mean inches: 2 in EXIF, 1 in JFIF.
    const std::optional<CopyRightMetaData> none;
    EXPECT_EQ(exifToolArguments(kDest, kSource, ExifIncludeAll, 300, none),
              L({"-overwrite_original",
                 "-all=",
                 "-fast",
                 "-tagsfromfile",
                 "/in/s.jpg",
                 "-all:all",
                 "-InteropIFD:InteropIndex",
                 "-InteropIFD:InteropVersion",
                 "--IFD1:all",
                 "--Photoshop:PhotoshopThumbnail",
                 "--XMP-xmp:Thumbnails*",
                 "-XMP-dc:Format<${XMP-dc:Format;$_='image/jpeg'}",
                 "-codedcharacterset=utf8",
                 "-Orientation=1",
                 "-n",
                 "-XResolution=300.000000",
                 "-YResolution=300.000000",
                 "-ResolutionUnit=2",
                 "-JFIF:XResolution=300.000000",
                 "-JFIF:YResolution=300.000000",
                 "-JFIF:ResolutionUnit=1",
                 "/out/d.jpg"}));
    // Two things differ from the list before. The choice adds the three arguments that remove
    // location data, and the pixel size adds the new EXIF width and height and clears the XMP
    // ones, which would otherwise still give the source's size.
    ExifToolOutput resized;
    resized.pixelSize = QSize(640, 480);
    EXPECT_EQ(exifToolArguments(kDest, kSource, ExifExcludeGeolocation, 300, none, resized),
              L({"-overwrite_original",
                 "-all=",
                 "-fast",
                 "-tagsfromfile",
                 "/in/s.jpg",
                 "-all:all",
                 "-InteropIFD:InteropIndex",
                 "-InteropIFD:InteropVersion",
                 "--IFD1:all",
                 "--Photoshop:PhotoshopThumbnail",
                 "--XMP-xmp:Thumbnails*",
                 "-XMP-dc:Format<${XMP-dc:Format;$_='image/jpeg'}",
                 "-codedcharacterset=utf8",
                 "-Orientation=1",
                 "-n",
                 "-geotag=",
                 "-gps:all=",
                 "-xmp:*gps*=",
                 "-ExifImageWidth=640",
                 "-ExifImageHeight=480",
                 "-XMP-tiff:ImageWidth=",
                 "-XMP-tiff:ImageHeight=",
                 "-XResolution=300.000000",
                 "-YResolution=300.000000",
                 "-ResolutionUnit=2",
                 "-JFIF:XResolution=300.000000",
                 "-JFIF:YResolution=300.000000",
                 "-JFIF:ResolutionUnit=1",
                 "/out/d.jpg"}));
    // Leaving everything out wins over the record: it is enabled and names a creator, yet no
    // assignment appears. With nothing copied there is no -tagsfromfile either, just the clearing
    // and the resolution.
    EXPECT_EQ(exifToolArguments(kDest, kSource, ExifExcludeAll, 72, creatorOnly()),
              L({"-overwrite_original", "-all=", "-JFIF:XResolution=72.000000",
                 "-JFIF:YResolution=72.000000", "-JFIF:ResolutionUnit=1", "/out/d.jpg"}));
    // The destination still ends in .jpg here, so it is the flag and not the extension that moves
    // the resolution from JFIF to IFD0.
    ExifToolOutput tiff;
    tiff.tiff = true;
    EXPECT_EQ(exifToolArguments(kDest, kSource, ExifExcludeAll, 72, creatorOnly(), tiff),
              L({"-overwrite_original", "-all=", "-IFD0:XResolution=72.000000",
                 "-IFD0:YResolution=72.000000", "-IFD0:ResolutionUnit=2", "/out/d.jpg"}));

    // The resized output is passed on purpose: this choice doesn't copy the pixel dimensions, so
    // no width or height may appear in the list.
    const QStringList copyrightOnly =
        exifToolArguments(kDest, kSource, ExifCopyrightOnly, 240, creatorOnly(), resized);
    // The named tags are copied first and the record's values follow, so they replace the
    // source's. by-line and Creator can hold several names, hence the empty assignment before
    // each: without it the new name would join the copied ones.
    const QStringList expected = L({"-overwrite_original",
                                    "-all=",
                                    "-fast",
                                    "-tagsfromfile",
                                    "/in/s.jpg",
                                    "-Artist",
                                    "-Copyright",
                                    "-by-line",
                                    "-by-linetitle",
                                    "-Copyrightnotice",
                                    "-AuthorsPosition",
                                    "-Webstatement",
                                    "-Creator",
                                    "-Rights",
                                    "-Usageterms",
                                    "-CreatorCountry",
                                    "-CreatorCity",
                                    "-CreatorWorkEmail",
                                    "-CreatorWorkURL",
                                    "-CreatorPostalCode",
                                    "-CreatorWorkTelephone",
                                    "-CreatorRegion",
                                    "-CreatorAddress",
                                    "-CopyRightStatus",
                                    "-jfif:Xresolution",
                                    "-jfif:Yresolution",
                                    "-Artist=Jane Doe",
                                    "-by-line=",
                                    "-by-line=Jane Doe",
                                    "-Creator=",
                                    "-Creator=Jane Doe",
                                    "-Rights=Jane Doe",
                                    "-codedcharacterset=utf8",
                                    "-Orientation=1",
                                    "-n",
                                    "-XResolution=240.000000",
                                    "-YResolution=240.000000",
                                    "-ResolutionUnit=2",
                                    "-JFIF:XResolution=240.000000",
                                    "-JFIF:YResolution=240.000000",
                                    "-JFIF:ResolutionUnit=1",
                                    "/out/d.jpg"});
    EXPECT_EQ(copyrightOnly, expected);
}

// Pixels kept in the source's stored frame and colour space keep the
// orientation and the ICC profile, whatever the choice copies.
TEST(ExifToolArguments, KeptStoredFrameKeepsOrientationAndProfile)
{
    // Orientation 6 is the EXIF code for a picture to be turned 90 degrees clockwise for viewing;
    // a default output gets 1, for upright pixels.
    ExifToolOutput kept;
    kept.orientation = 6;
    kept.keepsIccProfile = true;
    for (int64_t choice :
         {ExifIncludeAll, ExifCopyrightOnly, ExifExcludeGeolocation, ExifExcludeAll}) {
        const QStringList a = exifToolArguments(kDest, kSource, choice, 72, std::nullopt, kept);
        // The exclusion belongs to the -all= before it and spares the profile from being cleared.
        // It must be there even when nothing is copied, as the kept pixels can't be read correctly
        // without their profile.
        EXPECT_EQ(a.mid(0, 3), L({"-overwrite_original", "-all=", "--ICC_Profile:all"})) << choice;
        EXPECT_TRUE(a.contains(QStringLiteral("-Orientation=6"))) << choice;
        // A second orientation argument would compete with the kept one, so the default has to be
        // gone, not merely joined by 6.
        EXPECT_FALSE(a.contains(QStringLiteral("-Orientation=1"))) << choice;
        // Without -n ExifTool would expect the orientation as words. The exclude-all lists above
        // do without it because they set no orientation; here that choice needs it as well.
        EXPECT_TRUE(a.contains(QStringLiteral("-n"))) << choice;
        EXPECT_EQ(a.last(), kDest);
    }
}

TEST(ExifToolArguments, DisabledRecordAddsNothing)
{
    CopyRightMetaData record = creatorOnly();
    record.Enabled = false;
    record.CopyrightText = QStringLiteral("(c) 2026");
    EXPECT_EQ(exifToolArguments(kDest, kSource, ExifIncludeAll, 72, record),
              exifToolArguments(kDest, kSource, ExifIncludeAll, 72, std::nullopt));
}

TEST(ExifToolArguments, EveryFieldInTableOrder)
{
    CopyRightMetaData r;
    r.Enabled = true;
    r.Creator = QStringLiteral("C");
    r.CopyrightText = QStringLiteral("T");
    r.CreatorJobTitle = QStringLiteral("J");
    r.CreatorWebsite = QStringLiteral("W");
    r.CopyrightURL = QStringLiteral("U");
    r.RightsUsageTerms = QStringLiteral("R");
    r.CreatorCountry = QStringLiteral("K");
    r.CreatorCity = QStringLiteral("Y");
    r.CreatorMail = QStringLiteral("M");
    r.CreatorPostalCode = QStringLiteral("P");
    r.CreatorPhone = QStringLiteral("H");
    r.CreatorState = QStringLiteral("S");
    r.CreatorAddress = QStringLiteral("A");
    r.CopyrightTextStatus = QStringLiteral("Copyrighted");
    EXPECT_EQ(copyrightAssignments(r), L({"-Artist=C",
                                          "-by-line=",
                                          "-by-line=C",
                                          "-Creator=",
                                          "-Creator=C",
                                          "-Rights=C",
                                          "-Copyright=T",
                                          "-Copyrightnotice=T",
                                          "-XMP-dc:Rights=T",
                                          "-by-linetitle=",
                                          "-by-linetitle=J",
                                          "-AuthorsPosition=J",
                                          "-CreatorWorkURL=W",
                                          "-Webstatement=U",
                                          "-Usageterms=R",
                                          "-CreatorCountry=K",
                                          "-CreatorCity=Y",
                                          "-CreatorWorkEmail=M",
                                          "-CreatorPostalCode=P",
                                          "-CreatorWorkTelephone=H",
                                          "-CreatorRegion=S",
                                          "-CreatorAddress=A",
                                          "-CopyRightStatus=CS-PRO"}));
    // The lists carry -n: only the PLUS codes read back as a status.
    const struct {
        const char *status;
        const char *written;
    } statuses[] = {{"Copyrighted", "-CopyRightStatus=CS-PRO"},
                    {"Public Domain", "-CopyRightStatus=CS-PUB"},
                    {"Unknown", "-CopyRightStatus=CS-UNK"},
                    {"Protected", "-CopyRightStatus=CS-PRO"},
                    {"something else", "-CopyRightStatus=CS-UNK"}};
    // Only the status changes between rounds, and it is written last, so constLast() is enough to
    // find it. Text that isn't recognised counts as unknown instead of being passed through.
    for (const auto &c : statuses) {
        r.CopyrightTextStatus = QString::fromUtf8(c.status);
        EXPECT_EQ(copyrightAssignments(r).constLast(), QString::fromUtf8(c.written)) << c.status;
    }
    // An empty status adds no argument, not even a clearing one, so the address becomes the last
    // entry.
    r.CopyrightTextStatus.clear();
    EXPECT_FALSE(
        copyrightAssignments(r).constLast().startsWith(QStringLiteral("-CopyRightStatus")));
}

// ExifTool reads a percent sign with a code letter in some file names as a placeholder. The sign
// alone isn't enough: "%o" and "%-3f", with its width, count as patterns, while "%_" does not.
TEST(ExifToolArguments, FileNamePatterns)
{
    EXPECT_TRUE(isExifToolFileNamePattern(QStringLiteral("/p/50%off.jpg")));
    EXPECT_TRUE(isExifToolFileNamePattern(QStringLiteral("/p/%-3f.jpg")));
    EXPECT_FALSE(isExifToolFileNamePattern(QStringLiteral("/p/100%_crop.jpg")));
    EXPECT_FALSE(isExifToolFileNamePattern(QStringLiteral("/p/plain.jpg")));
}

} // namespace
