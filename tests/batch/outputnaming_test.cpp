/*
 * Checks the steps by which an output gets its name: the base name from the rename pattern, the
 * extension from the options or the source's content, and the full path from folder, base name and
 * extension. The patterns run as a table with a fixed date, so results do not depend on the day.
 * For the extension, small files with the leading bytes of each format are written first, since
 * the content is meant to outweigh the name.
 */
#include "batch/imageencoder.h"
#include "batch/outputnaming.h"
#include "batchtestsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char *format;
    const char *source;
    // Zero-based position in the run. The number in the name is one higher, so index 6 under [###]
    // gives 007.
    int64_t index;
    const char *expected;
};

class OutputBaseNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(OutputBaseNameTest, Tokens)
{
    const NameCase &c = GetParam();
    OutputOptions options;
    options.Rename = true;
    options.RenameFormat = QString::fromUtf8(c.format);
    // On 5 March month and day differ, so the month-first [D], 03052026, cannot be mistaken for
    // the day-first [DD], 05032026.
    EXPECT_EQ(outputBaseName(options, QString::fromUtf8(c.source), c.index, QDate(2026, 3, 5)),
              QString::fromUtf8(c.expected));
}

// The count of # is a minimum width: index 1233 under [###] gives 1234 uncut. Blanks around the
// pattern are trimmed, and a pattern of blanks alone falls back to the source name. Only the last
// suffix is dropped from my.photo.jpg. Tokens are case-sensitive, so [o] stays as text, like the
// unknown [X].
INSTANTIATE_TEST_SUITE_P(Patterns, OutputBaseNameTest,
                         ::testing::Values(NameCase{"Trip-[###]", "/p/x.jpg", 6, "Trip-007"},
                                           NameCase{"[O]_[##]", "/p/beach.jpg", 11, "beach_12"},
                                           NameCase{"[#]-[####]", "/p/a.jpg", 0, "1-0001"},
                                           NameCase{"[###]", "/p/a.jpg", 1233, "1234"},
                                           NameCase{"[D]", "/p/a.jpg", 0, "03052026"},
                                           NameCase{"[DD]", "/p/a.jpg", 0, "05032026"},
                                           NameCase{"  [O] copy  ", "/p/my.photo.jpg", 0,
                                                    "my.photo copy"},
                                           NameCase{"   ", "/p/kept.jpg", 3, "kept"},
                                           NameCase{"[o][X]", "/p/a.jpg", 0, "[o][X]"}));

TEST(OutputBaseName, RenameOffUsesSourceName)
{
    OutputOptions options;
    options.Rename = false;
    options.RenameFormat = QStringLiteral("[###]");
    // Neither the pattern nor the null date may matter once Rename is false.
    EXPECT_EQ(outputBaseName(options, QStringLiteral("/p/beach.jpg"), 4, QDate()),
              QStringLiteral("beach"));
}

TEST(OutputExtension, SameAsSourceIsLowerCase)
{
    OutputOptions options;
    // No such file is made, so there is no content to go by and the name's own suffix is used in
    // lower case.
    EXPECT_EQ(outputExtension(options, QStringLiteral("/p/x.JPEG")), QStringLiteral(".jpeg"));
    options.OutputFormat = QStringLiteral("pdf");
    EXPECT_EQ(outputExtension(options, QStringLiteral("/p/x.JPEG")), QStringLiteral(".pdf"));
}

// The leading bytes of a file of each kind, enough for its format to be read.
QByteArray isoMedia(const char *brands)
{
    // `brands` strings four-character codes together, the major brand first and the compatible
    // ones after it: "heicmif1heic" is major heic, compatible with mif1 and heic.
    const QByteArray list(brands);
    QByteArray box;
    // Box header, major brand, minor version, then the compatible brands: 12 characters give 8 + 4
    // + 4 + 8 = 24. Only the lowest size byte is filled in, so the box must stay below 256 bytes.
    const int size = 8 + 4 + 4 + int(list.size() - 4);
    box.append(char(0)).append(char(0)).append(char(0)).append(char(size));
    box.append("ftyp").append(list.left(4)).append(QByteArray(4, '\0')).append(list.mid(4));
    return box + QByteArray(64, '\0');
}

struct SourceCase {
    const char *name;
    QByteArray content;
    // The format's own extension, kept only once the format can be written;
    // until then the photo is written as JPEG.
    const char *ownExtension;
};

TEST(OutputExtension, SameAsSourceFollowsTheContent)
{
    QTemporaryDir dir;
    QFile jpeg(photoFixture("Canon_40D.jpg"));
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    const QByteArray jpegBytes = jpeg.readAll();
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, '\0');
    // The WebP header holds zero bytes, so its length is passed explicitly; QByteArray would
    // otherwise stop at the first one. A JPEG called x.JPEG keeps its spelling as jpeg, while one
    // called phone.heic gets jpg.
    const SourceCase cases[] = {
        {"x.JPEG", jpegBytes, "jpeg"},
        {"phone.heic", jpegBytes, "jpg"}, // a JPEG by any name
        {"shot.jpg", png, "png"},
        {"shot.RAF", QByteArray("FUJIFILMCCD-RAW 0201FF383501") + QByteArray(64, '\0'), "jpg"},
        {"IMG_1.HEIC", isoMedia("heicmif1heic"), "heic"},
        {"nokia.heif", isoMedia("heicmif1heic"), "heif"},
        {"photo.avif", isoMedia("avifmif1avif"), "avif"},
        {"art.webp", QByteArray("RIFF\x40\0\0\0WEBPVP8 ", 16) + QByteArray(64, '\0'), "webp"},
        {"art.jxl", QByteArray("\xff\x0a", 2) + QByteArray(64, '\0'), "jxl"},
    };
    OutputOptions options;
    // With a fixed output format in the options, the cases below would not depend on the content
    // at all.
    ASSERT_TRUE(options.keepsSourceFormat());
    for (const SourceCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        // Closed before the call, which reads the file by its path and could miss bytes still in
        // this object's buffer.
        file.close();
        const QString own = QString::fromLatin1(c.ownExtension);
        const QString expected = isSupportedOutputFormat(own) ? own : QStringLiteral("jpg");
        EXPECT_EQ(outputExtension(options, path), QLatin1Char('.') + expected);
    }
}

TEST(OutputLocation, FlatAndNested)
{
    QTemporaryDir dir;
    OutputOptions options;
    options.OutputPath = dir.path() + QStringLiteral("/out");
    OutputLocation flat =
        outputLocation(options, QString(), QStringLiteral("b"), QStringLiteral(".jpg"));
    EXPECT_EQ(flat.filePath, dir.path() + QStringLiteral("/out/b.jpg"));

    options.KeepDirectoryStructure = true;
    const QString mapped = options.OutputPath + QStringLiteral("/a/c");
    OutputLocation nested =
        outputLocation(options, mapped, QStringLiteral("d"), QStringLiteral(".jpg"));
    EXPECT_EQ(nested.outputPath, dir.path() + QStringLiteral("/out/a/c/d.jpg"));
    // The test never creates this folder, so it exists only because outputLocation made it,
    // parents included.
    EXPECT_TRUE(QDir(mapped).exists());

    // A run that did not map folders writes to the output folder itself.
    OutputLocation unmapped =
        outputLocation(options, QString(), QStringLiteral("d"), QStringLiteral(".jpg"));
    EXPECT_EQ(unmapped.outputPath, dir.path() + QStringLiteral("/out/d.jpg"));
}

TEST(OutputLocation, NamesThatLeaveTheFolderAreRefused)
{
    OutputOptions options;
    options.OutputPath = QStringLiteral("/tmp/out");
    // The base name is judged before the extension is added: ".." with ".jpg" would make the plain
    // file name "...jpg", yet it is refused, and so is an empty name.
    for (const char *name : {"../escape", "a/b", "..", ""}) {
        const OutputLocation location =
            outputLocation(options, QString(), QString::fromUtf8(name), QStringLiteral(".jpg"));
        EXPECT_FALSE(location.error.isEmpty()) << name;
        EXPECT_TRUE(location.filePath.isEmpty()) << name;
    }
}

} // namespace
