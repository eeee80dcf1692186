/*
 * Exercises the table of macros offered for insertion: twelve fixed entries followed by the
 * metadata keys of a photo, EXIF before IPTC. Each row has a shown text and a token, and the token
 * decides whether choosing it inserts at once or first opens a builder. Keys of date values lead
 * to the date format builder. The last test follows a written tag from the photo through the table
 * to the expanded text.
 */
#include "macrofixtures.h"
#include "macros/macrocatalogue.h"
#include "macros/macroexpansion.h"
#include "macros/photometadatacache.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Finds the first row holding the token, or -1 if it is not listed. An empty token finds row 0,
// the automatic number entry, whose token is still to be built.
int RowOf(const MacroCatalogue &catalogue, const char *token)
{
    for (int row = 0; row < catalogue.RowCount(); ++row) {
        if (catalogue.Value(row, QStringLiteral("MacroName")) == QLatin1String(token))
            return row;
    }
    return -1;
}

TEST(MacroCatalogueTest, BuiltInEntriesInOrder)
{
    const MacroCatalogue catalogue;
    // Pairs of shown text and token in table order. The first has no token, because the number
    // builder creates one from the user's choices.
    const std::pair<const char *, const char *> expected[] = {
        {"Auto Number", ""},
        {"Today's Date", "<<TODAYDATE>>"},
        {"Image Name (Without Extension)", "<<IMGNAME>>"},
        {"Image Name (With Extension)", "<<IMGNAMEEXT>>"},
        {"Folder Name", "<<FOLDER>>"},
        {"Full Image Path", "<<FULLPATH>>"},
        {"Creation Date", "<<CREATEDATE>>"},
        {"Modification Date", "<<MODDATE>>"},
        {"Photo Width", "<<PHOTOWIDTH>>"},
        {"Photo Height", "<<PHOTOHEIGHT>>"},
        {"Photo DPI Width", "<<PHOTODPIX>>"},
        {"Photo DPI Height", "<<PHOTODPIY>>"},
    };
    ASSERT_EQ(catalogue.RowCount(), 12);
    for (int row = 0; row < 12; ++row) {
        EXPECT_EQ(catalogue.Value(row, QStringLiteral("MacroText")).toStdString(),
                  expected[row].first);
        EXPECT_EQ(catalogue.Value(row, QStringLiteral("MacroName")).toStdString(),
                  expected[row].second);
    }
    // Row 12 is one past the last, and "Other" is no column; both give an empty value instead of
    // failing.
    EXPECT_TRUE(catalogue.Value(12, QStringLiteral("MacroText")).isEmpty());
    EXPECT_TRUE(catalogue.Value(1, QStringLiteral("Other")).isEmpty());
}

TEST(MacroCatalogueTest, ListsThePhotosMetadataKeys)
{
    MacroCatalogue catalogue;
    catalogue.AddPhotoMetadata(MacroFixture("canon_40d_iptc.jpg"));
    const int exposure = RowOf(catalogue, "<<EXIF:ExposureTime>>");
    // Rows 0 to 11 are the built-in entries, so a photo's key has to come after 11. A key that is
    // not found gives -1 and fails here as well.
    ASSERT_GT(exposure, 11);
    EXPECT_EQ(catalogue.Value(exposure, QStringLiteral("MacroText")),
              QStringLiteral("EXIF:ExposureTime"));
    // Nested dictionaries are listed without a prefix.
    EXPECT_GT(RowOf(catalogue, "<<EXIF:Model>>"), 11);
    EXPECT_GT(RowOf(catalogue, "<<EXIF:GPSVersionID>>"), 11);
    // The container of nested keys must not be offered itself, since it holds further keys and not
    // a text to insert.
    EXPECT_EQ(RowOf(catalogue, "<<EXIF:{TIFF}>>"), -1);
    // EXIF entries come first, then IPTC.
    const int keywords = RowOf(catalogue, "<<IPTC:Keywords>>");
    EXPECT_GT(keywords, RowOf(catalogue, "<<EXIF:Model>>"));
    EXPECT_EQ(catalogue.Value(keywords, QStringLiteral("MacroText")),
              QStringLiteral("IPTC:Keywords"));

    // A photo with unreadable metadata and an empty path both add nothing, so the twelve built-in
    // entries stay usable.
    MacroCatalogue broken;
    broken.AddPhotoMetadata(MacroFixture("broken_exif_01137.jpg"));
    broken.AddPhotoMetadata(QString());
    EXPECT_EQ(broken.RowCount(), 12);
}

// "Model" appears at the top level and again inside the nested dictionary. Both would give the
// same token, so it counts once: 12 + 1 = 13.
TEST(MacroCatalogueTest, ListsAKeyOnce)
{
    MacroCatalogue catalogue;
    const QVariantMap nested{{QStringLiteral("Model"), QStringLiteral("B")}};
    catalogue.AddMetadata(
        {{QStringLiteral("Model"), QStringLiteral("A")}, {QStringLiteral("{TIFF}"), nested}},
        MetadataKind::Exif);
    EXPECT_EQ(catalogue.RowCount(), 13);
}

TEST(MacroCatalogueTest, ChoosingAnEntry)
{
    MacroCatalogue catalogue;
    // The value "x" is no date, yet the entry is expected to open the date builder: the key's name
    // decides, not its content.
    catalogue.AddMetadata({{QStringLiteral("DateTimeOriginal"), QStringLiteral("x")},
                           {QStringLiteral("ExposureTime"), 0.008}},
                          MetadataKind::Exif);
    catalogue.AddMetadata({{QStringLiteral("DateCreated"), QStringLiteral("20190704")},
                           {QStringLiteral("City"), QStringLiteral("Bern")}},
                          MetadataKind::Iptc);
    // The empty token stands for the automatic number row. The pixel width and the exposure time
    // have no date to format and are inserted directly.
    const std::pair<const char *, MacroInsertAction> cases[] = {
        {"", MacroInsertAction::OpenAutoNumberBuilder},
        {"<<TODAYDATE>>", MacroInsertAction::OpenDateFormatBuilder},
        {"<<CREATEDATE>>", MacroInsertAction::OpenDateFormatBuilder},
        {"<<MODDATE>>", MacroInsertAction::OpenDateFormatBuilder},
        {"<<PHOTOWIDTH>>", MacroInsertAction::InsertToken},
        {"<<IMGNAME>>", MacroInsertAction::InsertToken},
        {"<<EXIF:DateTimeOriginal>>", MacroInsertAction::OpenDateFormatBuilder},
        {"<<EXIF:ExposureTime>>", MacroInsertAction::InsertToken},
        {"<<IPTC:DateCreated>>", MacroInsertAction::OpenDateFormatBuilder},
        {"<<IPTC:City>>", MacroInsertAction::InsertToken},
    };
    for (const auto &[token, action] : cases) {
        const int row = RowOf(catalogue, token);
        // Stops before ActionForRow is asked about row -1 when a token is missing.
        ASSERT_GE(row, 0) << token;
        EXPECT_EQ(catalogue.ActionForRow(row), action) << token;
    }
}

// The match is exact and case-sensitive: "datecreated" is refused although "DateCreated" is
// accepted, and a time key such as "TimeCreated" does not count as a date.
TEST(MacroCatalogueTest, DateValuedKeys)
{
    for (const char *key :
         {"ModifyDate", "MDPrepDate", "DateTimeOriginal", "CreateDate", "PreviewDateTime",
          "DateTimeDigitized", "DateSent", "ReleaseDate", "ExpirationDate", "ReferenceDate",
          "DateCreated", "DigitalCreationDate"})
        EXPECT_TRUE(IsDateValuedKey(QString::fromLatin1(key))) << key;
    for (const char *key : {"ExposureTime", "datecreated", "TimeCreated", ""})
        EXPECT_FALSE(IsDateValuedKey(QString::fromLatin1(key))) << key;
    // The key is what remains once the angle brackets and the EXIF or IPTC prefix are taken off,
    // the form in which date keys are recognised.
    EXPECT_EQ(MacroKeyFromToken(QStringLiteral("<<EXIF:DateTimeOriginal>>")),
              QStringLiteral("DateTimeOriginal"));
    EXPECT_EQ(MacroKeyFromToken(QStringLiteral("<<IPTC:DateCreated>>")),
              QStringLiteral("DateCreated"));
}

TEST(MacroCatalogueTest, OffersIptcDatesUnderTheirIptcNames)
{
    // The tags are written by an external program, so the test is skipped and not failed where it
    // is absent.
    if (!HasTool("exiftool"))
        GTEST_SKIP() << "exiftool is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Works on a copy in a temporary directory, because the tags are written into the photo
    // itself.
    const QString photo = CopyMacroFixture(dir, "canon_40d.jpg", QStringLiteral("digital.jpg"));
    ASSERT_EQ(
        WriteTagsWithExiftool(photo, {QStringLiteral("-IPTC:DigitalCreationDate=2019:03:31"),
                                      QStringLiteral("-IPTC:DigitalCreationTime=02:30:00+01:00")}),
        0);
    // The cache is shared by the whole process. Clearing it makes the catalogue read the tags just
    // written and not something kept from before.
    PhotoMetadataCache::Instance().Clear();
    MacroCatalogue catalogue;
    catalogue.AddPhotoMetadata(photo);
    const int row = RowOf(catalogue, "<<IPTC:DigitalCreationDate>>");
    ASSERT_GE(row, 0);
    EXPECT_EQ(catalogue.ActionForRow(row), MacroInsertAction::OpenDateFormatBuilder);
    EXPECT_GE(RowOf(catalogue, "<<IPTC:DigitalCreationTime>>"), 0);
    // The same date must not turn up under a second name, or the user would be offered a token
    // that differs from the IPTC one.
    EXPECT_EQ(RowOf(catalogue, "<<IPTC:DigitizationDate>>"), -1);

    MacroContext context;
    context.photoPath = photo;
    // Without a format the stored digits are inserted as they are; with one, 20190331 is read as a
    // date and printed as 2019-03-31.
    EXPECT_EQ(ParseMacros(QStringLiteral("<<IPTC:DigitalCreationDate>>|"
                                         "<<IPTC:DigitalCreationDate[Y-M-D]>>"),
                          context),
              QStringLiteral("20190331|2019-03-31"));
}

} // namespace
