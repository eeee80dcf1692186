/*
 * Checks that camera, IPTC, GPS and resolution values read from photo files come out as the text
 * or numbers a watermark needs, and that damaged files still give usable results. Fixtures go
 * through `ReadPhotoProperties`, whose map holds one dictionary per metadata kind beside the
 * resolution; `Exif` and `Iptc` pick a dictionary and `Shown` turns one entry into display text.
 * The cache tests go through `PhotoProperties` instead and share the `PhotoMetadataCache`
 * singleton. Damaged inputs are built in memory, written to a temporary directory and closed
 * before the reader opens them by path.
 */
#include "macrofixtures.h"
#include "macros/metadatavalue.h"
#include "macros/photometadatacache.h"
#include "macros/photometadatareader.h"
#include "macros/photoproperties.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// A missing or non-map entry becomes an empty map, so a failed read shows up as a failed
// comparison further on.
QVariantMap Exif(const QVariantMap &properties)
{
    return properties.value(kExifDictionary).toMap();
}

QVariantMap Iptc(const QVariantMap &properties)
{
    return properties.value(kIptcDictionary).toMap();
}

// The text a watermark would show for a key, as the expansion computes it.
QString Shown(const QVariantMap &dictionary, const char *name)
{
    const QString key = QString::fromLatin1(name);
    // A key at the top level wins, even if its value is invalid; only an absent one is searched
    // for with `GetValueFromDictionary`, which also finds nested entries such as `Model`.
    const QVariant value =
        dictionary.contains(key) ? dictionary.value(key) : GetValueFromDictionary(dictionary, key);
    // A value without a string form ends as empty text here, so the tests compare against an empty
    // string rather than handle an optional.
    return GetExifValue(GetStringValue(value, key).value_or(QString()), key);
}

TEST(PhotoMetadataReaderTest, CameraValuesReadAsAPhotographerExpects)
{
    const QVariantMap exif = Exif(ReadPhotoProperties(MacroFixture("canon_40d.jpg")));
    const std::pair<const char *, const char *> expected[] = {
        {"ExposureTime", "1/160"},
        {"FNumber", "7.1"},
        {"Flash", "Flash fired, compulsory flash mode"},
        {"ExifVersion", "2.2.1"},
        {"FlashpixVersion", "1.0"},
        {"ISOSpeedRatings", "100"},
        {"FocalLength", "135"},
        {"MeteringMode", "Pattern"},
        {"DateTimeOriginal", "2008:05:30 15:56:01"},
        // IFD0 values live in a nested dictionary and are found through it.
        {"Model", "Canon EOS 40D"},
        {"Make", "Canon"},
        {"ModifyDate", "2008:07:31 10:38:11"},
        {"Orientation", "Top Left"},
        {"GPSVersionID", "2.2.0.0"},
    };
    // The conversion to `std::string` makes the comparison one of contents with the `const char
    // *`, and prints readable text on failure.
    for (const auto &[key, text] : expected)
        EXPECT_EQ(Shown(exif, key).toStdString(), text) << key;
    // 1/160 is 0.00625: the dictionary keeps the number, and the fraction seen above appears only
    // when it is turned into text.
    EXPECT_EQ(exif.value(QStringLiteral("ExposureTime")).toDouble(), 0.00625);
    // Maker notes and file structure are not photo facts.
    EXPECT_FALSE(exif.contains(QStringLiteral("MakerNote")));
    // Passes if nothing is found, and also if the value found has no string form; either way no
    // text may come out for this key.
    EXPECT_TRUE(GetValueFromDictionary(exif, QStringLiteral("ExifTag")).toString().isEmpty());
}

TEST(PhotoMetadataReaderTest, IptcListsDatesAndText)
{
    const QVariantMap iptc = Iptc(ReadPhotoProperties(MacroFixture("canon_40d_iptc.jpg")));
    // The entry must be a real list; the next check sees it only after its items are joined with a
    // comma and a space.
    EXPECT_EQ(iptc.value(QStringLiteral("Keywords")).toList().size(), 3);
    EXPECT_EQ(Shown(iptc, "Keywords"), QStringLiteral("Blue Square, test file, Photoshop"));
    EXPECT_EQ(Shown(iptc, "DateCreated"), QStringLiteral("20190704"));
    // The letter outside ASCII shows that the stored bytes were decoded with the right character
    // set.
    EXPECT_EQ(Shown(iptc, "City"), QStringLiteral("Zürich"));

    const QVariantMap editor = Iptc(ReadPhotoProperties(MacroFixture("bluesquare.jpg")));
    EXPECT_EQ(Shown(editor, "Keywords"),
              QStringLiteral("XMP, Blue Square, test file, Photoshop, .jpg"));
    EXPECT_EQ(Shown(editor, "ObjectName"), QStringLiteral("Blue Square Test File - .jpg"));
}

TEST(PhotoMetadataReaderTest, GpsAndResolution)
{
    const QVariantMap properties = ReadPhotoProperties(MacroFixture("dscn0010.jpg"));
    const QVariantMap exif = Exif(properties);
    EXPECT_EQ(Shown(exif, "GPSLatitudeRef"), QStringLiteral("N"));
    // The GPS dictionary is opened by hand because the text form would hide the number of parts:
    // degrees, minutes and seconds.
    EXPECT_EQ(
        exif.value(kGpsDictionary).toMap().value(QStringLiteral("GPSLatitude")).toList().size(), 3);
    EXPECT_EQ(Shown(exif, "Flash"), QStringLiteral("Flash did not fire, compulsory flash mode"));
    EXPECT_EQ(Shown(exif, "SceneType"), QStringLiteral("A directly photographed image"));
    // The resolution sits beside the EXIF dictionary, not in it, which is why the outer map is
    // kept.
    EXPECT_EQ(properties.value(kDpiWidth).toDouble(), 300.0);
}

TEST(PhotoMetadataReaderTest, DamagedOrMissingMetadataGivesEmptyDictionaries)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile text(dir.filePath(QStringLiteral("notes.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a photo at all");
    text.close();

    for (const QString &path :
         {MacroFixture("broken_exif_01137.jpg"), MacroFixture("broken_exif_01551.jpg"),
          text.fileName(), dir.filePath(QStringLiteral("missing.jpg")), dir.path(), QString()}) {
        const QVariantMap properties = ReadPhotoProperties(path);
        // An absent key would give an invalid variant, which cannot convert, so the dictionary
        // must be present. It may still hold entries, since a damaged block can yield some values;
        // only the IPTC one must be empty.
        EXPECT_TRUE(properties.value(kExifDictionary).canConvert<QVariantMap>())
            << qPrintable(path);
        EXPECT_TRUE(Iptc(properties).isEmpty()) << qPrintable(path);
        // 72 is the fallback when no resolution can be read, including for a directory or an empty
        // path.
        EXPECT_EQ(properties.value(kDpiWidth).toDouble(), 72.0) << qPrintable(path);
    }
}

// Cuts and scrambles the metadata block of a real photo: every variant must
// read without crashing (run under the sanitizers to catch overreads).
TEST(PhotoMetadataReaderTest, SurvivesTruncatedAndScrambledMetadata)
{
    QFile source(MacroFixture("canon_40d_iptc.jpg"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray original = source.readAll();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("damaged.jpg"));

    std::vector<QByteArray> variants;
    // Gives 25 cuts, at 4, 101, 198 and so on up to 2332 bytes, so the ends fall at many different
    // places near the start of the file.
    for (int length = 4; length < 2400; length += 97)
        variants.push_back(original.left(length));
    // A fixed seed makes each run damage the same bytes, so a failure can be repeated. The
    // arithmetic is unsigned because it is meant to wrap.
    uint32_t seed = 12345;
    for (int round = 0; round < 60; ++round) {
        QByteArray scrambled = original;
        for (int i = 0; i < 12; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Offsets run from 4 to 2003: the first four bytes stay intact, so the data still
            // starts like a JPEG. The fixture must be longer than 2003 bytes. Offsets may repeat,
            // so a copy has at most 12 changed bytes.
            const int offset = 4 + int((seed >> 8) % 2000);
            scrambled[offset] = char(seed >> 24);
        }
        variants.push_back(scrambled);
    }
    for (const QByteArray &bytes : variants) {
        QFile out(path);
        // The variants share one path and differ in length, so the file is emptied first;
        // otherwise the tail of a longer one could remain.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        const QVariantMap properties = ReadPhotoProperties(path);
        EXPECT_TRUE(properties.contains(kExifDictionary));
        EXPECT_GT(properties.value(kDpiWidth).toDouble(), 0.0);
    }
}

TEST(PhotoMetadataCacheTest, RereadsAChangedFileOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = CopyMacroFixture(dir, "canon_40d.jpg", QStringLiteral("photo.jpg"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(Shown(Exif(PhotoProperties(path)), "Model"), QStringLiteral("Canon EOS 40D"));

    // Another photo under the same name, with a different size and time.
    ASSERT_TRUE(QFile::remove(path));
    // `QFile::copy` refuses to overwrite an existing file, hence the removal first.
    ASSERT_TRUE(QFile::copy(MacroFixture("dscn0010.jpg"), path));
    QFile file(path);
    // `setFileTime` needs an open file, and `ReadWrite` keeps the contents that `WriteOnly` would
    // truncate.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A minute ahead keeps the two times apart even on a file system with coarse timestamps.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                 QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(Shown(Exif(PhotoProperties(path)), "Model"), QStringLiteral("COOLPIX P6000"));
}

TEST(PhotoMetadataCacheTest, ServesManyThreadsAtOnce)
{
    const QString photos[] = {MacroFixture("canon_40d.jpg"), MacroFixture("dscn0010.jpg"),
                              MacroFixture("canon_40d_iptc.jpg"), MacroFixture("bluesquare.jpg")};
    QString expected[4];
    // The expected names come from the direct reader on this thread, so the cached results are not
    // checked against themselves.
    for (int i = 0; i < 4; ++i)
        expected[i] = Shown(Exif(ReadPhotoProperties(photos[i])), "Model");
    // Earlier tests may have filled the shared cache; emptied, it makes the threads meet on first
    // reads as well as on repeated ones.
    PhotoMetadataCache::Instance().Clear();

    std::vector<std::thread> threads;
    // One counter per thread, sized before any thread starts, so the threads need no lock and the
    // storage never moves.
    std::vector<int> mismatches(8, 0);
    for (int t = 0; t < 8; ++t) {
        // `t` is copied because the loop goes on changing it; the rest is captured by reference
        // and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                // Threads start on different photos: 0 and 4 on photo 0, 1 and 5 on photo 1. Over
                // 20 rounds each thread reads each photo five times.
                const int photo = (t + round) % 4;
                if (Shown(Exif(PhotoProperties(photos[photo])), "Model") != expected[photo])
                    ++mismatches[t];
            }
        });
    }
    // The counters may be read only after the joins, which make the threads' writes visible here.
    for (std::thread &thread : threads)
        thread.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

// Cross-checks numeric values with ExifTool's own reading of the same files.
TEST(PhotoMetadataReaderTest, AgreesWithExifTool)
{
    if (!HasTool("exiftool"))
        GTEST_SKIP() << "exiftool is not installed";
    for (const char *name : {"canon_40d.jpg", "dscn0010.jpg", "canon_40d_iptc.jpg"}) {
        QProcess exiftool;
        // `-j` prints a JSON array with one object per file, and `-n` gives plain numbers instead
        // of phrases, so `Flash` can be compared as an integer.
        exiftool.start(QStringLiteral("exiftool"),
                       {QStringLiteral("-j"), QStringLiteral("-n"), QStringLiteral("-ExposureTime"),
                        QStringLiteral("-Flash"), QStringLiteral("-FNumber"),
                        QStringLiteral("-ISO"), QStringLiteral("-Model"),
                        QStringLiteral("-XResolution"), MacroFixture(name)});
        ASSERT_TRUE(exiftool.waitForFinished(30000));
        // Output that does not parse becomes an empty object, whose tags read as 0 or empty text
        // and then fail against any real value.
        const QJsonObject tags =
            QJsonDocument::fromJson(exiftool.readAllStandardOutput()).array().at(0).toObject();
        const QVariantMap properties = ReadPhotoProperties(MacroFixture(name));
        const QVariantMap exif = Exif(properties);
        // ExifTool prints ten significant digits.
        EXPECT_NEAR(exif.value(QStringLiteral("ExposureTime")).toDouble(),
                    tags.value(QStringLiteral("ExposureTime")).toDouble(), 1e-9)
            << name;
        EXPECT_EQ(exif.value(QStringLiteral("Flash")).toInt(),
                  tags.value(QStringLiteral("Flash")).toInt())
            << name;
        EXPECT_DOUBLE_EQ(exif.value(QStringLiteral("FNumber")).toDouble(),
                         tags.value(QStringLiteral("FNumber")).toDouble())
            << name;
        EXPECT_EQ(exif.value(QStringLiteral("ISOSpeedRatings")).toInt(),
                  tags.value(QStringLiteral("ISO")).toInt())
            << name;
        // `Model` is looked up through the nested dictionaries, as a plain `value()` would miss it
        // there.
        EXPECT_EQ(GetValueFromDictionary(exif, QStringLiteral("Model")).toString(),
                  tags.value(QStringLiteral("Model")).toString())
            << name;
        EXPECT_DOUBLE_EQ(properties.value(kDpiWidth).toDouble(),
                         tags.value(QStringLiteral("XResolution")).toDouble())
            << name;
    }
}

} // namespace

namespace {

// `jpeg` with `segments` (marker, payload) put right after its start.
QByteArray WithSegments(const QByteArray &jpeg, const QList<QPair<uchar, QByteArray>> &segments)
{
    QByteArray added;
    for (const auto &[marker, payload] : segments) {
        // The length field counts its own two bytes but not the marker, high byte first: a payload
        // of 3014 bytes gives 3016, written as 0x0b 0xc8. It has 16 bits, so a payload may hold at
        // most 65533.
        const int length = int(payload.size()) + 2;
        added += QByteArray("\xff") + char(marker) + char(length >> 8) + char(length & 0xff);
        added += payload;
    }
    // The first two bytes are the start-of-image marker, which must stay in front.
    return jpeg.left(2) + added + jpeg.mid(2);
}

// `jpeg` with its EXIF block split over two APP1 segments, as ExifTool
// writes a block too large for one.
QByteArray WithExifInTwoSegments(const QByteArray &jpeg)
{
    const QByteArray header("Exif\0\0", 6);
    const qsizetype at = jpeg.indexOf(QByteArray("\xff\xe1", 2));
    // The bytes found must be followed, after the two length bytes, by the EXIF header; if not,
    // the empty result tells the caller that no case could be built.
    if (at < 0 || jpeg.mid(at + 4, 6) != header)
        return QByteArray();
    // Without `uchar`, a byte of 0x80 or more would turn negative where `char` is signed and spoil
    // the length.
    const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
    // The data starts after the marker (2), the length (2) and the header (6). The length covers
    // the last two of these, so 108 leaves 100 bytes of data.
    const QByteArray tiff = jpeg.mid(at + 10, length - 8);
    const auto segment = [&](const QByteArray &part) {
        const int size = int(header.size() + part.size()) + 2;
        return QByteArray("\xff\xe1", 2) + char(size >> 8) + char(size & 0xff) + header + part;
    };
    // With an odd size the second part takes the extra byte: 101 splits into 50 and 51, and
    // nothing is lost.
    const qsizetype half = tiff.size() / 2;
    // The length leaves out the marker, so two more bytes are skipped to reach the next segment.
    return jpeg.left(at) + segment(tiff.left(half)) + segment(tiff.mid(half)) +
           jpeg.mid(at + 2 + length);
}

} // namespace

// One damaged or oversized part of a photo's metadata must not cost the
// others: the watermark's camera macros and the output's resolution.
TEST(PhotoMetadataReaderTest, ABrokenIccProfileOrASplitExifBlockLosesNoOtherValue)
{
    QFile source(MacroFixture("dscn0010.jpg"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray original = source.readAll();
    QByteArray junk(3000, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 7919) >> 3);
    // The explicit size keeps the closing zero byte, which belongs to the identifier.
    const QByteArray icc("ICC_PROFILE\0", 12);
    // A header that claims far more than the profile holds.
    const QByteArray claimsTooMuch =
        QByteArray("\x00\x01\x86\xa0lcms\x02\x10\x00\x00mntrRGB XYZ ", 24) + QByteArray(100, '\0');
    // 0xe2 marks an APP2 segment, and the two bytes after the identifier are the chunk number and
    // the chunk count. The cut profile's first four bytes claim 100000 bytes where 124 follow.
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"junk profile", WithSegments(original, {{0xe2, icc + "\x01\x01" + junk}})},
        {"cut profile", WithSegments(original, {{0xe2, icc + "\x01\x01" + claimsTooMuch}})},
        {"empty profile", WithSegments(original, {{0xe2, icc + "\x01\x01"}})},
        {"chunk 0 of 0", WithSegments(original, {{0xe2, icc + QByteArray(2, '\0') + junk}})},
        {"exif in two segments", WithExifInTwoSegments(original)},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto &c : cases) {
        // Catches a split that found no EXIF block, which would otherwise look like a failure of
        // the reader.
        ASSERT_FALSE(c.bytes.isEmpty()) << c.name;
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".jpg"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        out.close();
        const QVariantMap properties = ReadPhotoProperties(path);
        EXPECT_EQ(Shown(Exif(properties), "Model"), QStringLiteral("COOLPIX P6000")) << c.name;
        EXPECT_EQ(Shown(Exif(properties), "GPSLatitudeRef"), QStringLiteral("N")) << c.name;
        // 300 differs from the fallback of 72, so this shows that the photo's own resolution was
        // kept.
        EXPECT_EQ(properties.value(kDpiWidth).toDouble(), 300.0) << c.name;
    }
}
