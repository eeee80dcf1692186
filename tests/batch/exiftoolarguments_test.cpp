#include "batch/exiftoolarguments.h"

#include "batchtestsupport.h"
#include "document/outputoptions.h"

#include <gtest/gtest.h>

namespace {

const QString kDest = QStringLiteral("/out/d.jpg");
const QString kSource = QStringLiteral("/in/s.jpg");

CopyRightMetaData creatorOnly()
{
    CopyRightMetaData record;
    record.Enabled = true;
    record.Creator = QStringLiteral("Jane Doe");
    return record;
}

QStringList L(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

TEST(ExifToolArguments, ListsPerChoice)
{
    const std::optional<CopyRightMetaData> none;
    EXPECT_EQ(exifToolArguments(kDest, kSource, ExifIncludeAll, 300, none),
              L({"-overwrite_original", "-all=", "-tagsfromfile", "/in/s.jpg", "-Orientation=1",
                 "-n", "/out/d.jpg"}));
    EXPECT_EQ(exifToolArguments(kDest, kSource, ExifExcludeGeolocation, 300, none),
              L({"-overwrite_original", "-all=", "-tagsfromfile", "/in/s.jpg", "-Orientation=1",
                 "-n", "-geotag=", "-gps:all=", "-xmp:gps*=", "-jfif:Xresolution=300.000000",
                 "-jfif:Yresolution=300.000000", "-jfif:ResolutionUnit#=1", "/out/d.jpg"}));
    EXPECT_EQ(exifToolArguments(kDest, kSource, ExifExcludeAll, 72, creatorOnly()),
              L({"-overwrite_original", "-all=", "-jfif:Xresolution=72.000000",
                 "-jfif:Yresolution=72.000000", "-jfif:ResolutionUnit#=1", "/out/d.jpg"}));

    const QStringList copyrightOnly =
        exifToolArguments(kDest, kSource, ExifCopyrightOnly, 240, creatorOnly());
    const QStringList expected = L({"-overwrite_original",
                                    "-all=",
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
                                    "-jfif:Xresolution=240.000000",
                                    "-jfif:Yresolution=240.000000",
                                    "-Xresolution=240.000000",
                                    "-Yresolution=240.000000",
                                    "-Artist=Jane Doe",
                                    "-by-line=Jane Doe",
                                    "-Creator=Jane Doe",
                                    "-Rights=Jane Doe",
                                    "-Orientation=1",
                                    "-n",
                                    "-jfif:Xresolution=240.000000",
                                    "-jfif:Yresolution=240.000000",
                                    "-jfif:ResolutionUnit#=1",
                                    "/out/d.jpg"});
    EXPECT_EQ(copyrightOnly, expected);
}

TEST(ExifToolArguments, DisabledRecordAddsNothing)
{
    CopyRightMetaData record = creatorOnly();
    record.Enabled = false;
    record.CopyrightText = QStringLiteral("(c) 2026");
    EXPECT_EQ(exifToolArguments(kDest, kSource, ExifIncludeAll, 72, record).size(), 7);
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
    EXPECT_EQ(copyrightAssignments(r),
              L({"-Artist=C", "-by-line=C", "-Creator=C", "-Rights=C", "-Copyright=T",
                 "-Copyrightnotice=T", "-by-linetitle=J", "-AuthorsPosition=J", "-CreatorWorkURL=W",
                 "-Webstatement=U", "-Usageterms=R", "-CreatorCountry=K", "-CreatorCity=Y",
                 "-CreatorWorkEmail=M", "-CreatorPostalCode=P", "-CreatorWorkTelephone=H",
                 "-CreatorRegion=S", "-CreatorAddress=A", "-CopyRightStatus=Protected"}));
    r.CopyrightTextStatus = QStringLiteral("Public Domain");
    EXPECT_EQ(copyrightAssignments(r).constLast(),
              QStringLiteral("-CopyRightStatus=Public Domain"));
    r.CopyrightTextStatus.clear();
    EXPECT_FALSE(
        copyrightAssignments(r).constLast().startsWith(QStringLiteral("-CopyRightStatus")));
}

TEST(ExifToolArguments, FileNamePatterns)
{
    EXPECT_TRUE(isExifToolFileNamePattern(QStringLiteral("/p/50%off.jpg")));
    EXPECT_TRUE(isExifToolFileNamePattern(QStringLiteral("/p/%-3f.jpg")));
    EXPECT_FALSE(isExifToolFileNamePattern(QStringLiteral("/p/100%_crop.jpg")));
    EXPECT_FALSE(isExifToolFileNamePattern(QStringLiteral("/p/plain.jpg")));
}

} // namespace
