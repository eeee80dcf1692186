/*
 * Checks that a photo's format is told from its leading bytes, and how formats map to file
 * extensions. A table of hand-made heads runs through one parameterised test, each row pairing
 * some bytes with the format they must give. A second test hands over paths instead of bytes, and
 * a third looks at the extension lists. Only the path test touches the disk.
 */
#include "batch/photoformat.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct HeadCase {
    const char *name;
    QByteArray head;
    PhotoFormat format;
};

// Builds the ftyp box that opens HEIF, CR3 and MP4 files: a big-endian size, the type, the major
// brand, four zero bytes for the minor version, then the compatible brands. A brand is read as
// exactly four characters, hence the trailing space in "crx ".
QByteArray fileType(const char *major, std::initializer_list<const char *> compatible)
{
    QByteArray box;
    // 16 bytes come before the compatible brands, so four brands give 16 + 4 * 4 = 32. Only the
    // lowest size byte is filled in, which holds up to 59 brands (252 bytes).
    const int size = 16 + 4 * int(compatible.size());
    box.append(char(0)).append(char(0)).append(char(0)).append(char(size));
    box.append("ftyp").append(major, 4).append(QByteArray(4, '\0'));
    for (const char *brand : compatible)
        box.append(brand, 4);
    return box;
}

class DetectPhotoFormat : public ::testing::TestWithParam<HeadCase> {};

TEST_P(DetectPhotoFormat, ReadsTheFormatFromTheContent)
{
    EXPECT_EQ(detectPhotoFormat(GetParam().head), GetParam().format);
}

// Heads with embedded zero bytes pass their length, or QByteArray would stop at the first zero.
// FtypShorterThanItsBrands declares a box of 8 bytes, so the brand lies outside it and must not
// count; its literal is split because \x08 followed by an f would be read as one longer hex
// escape. GoogleTest wants the row names unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Heads, DetectPhotoFormat,
    ::testing::Values(
        HeadCase{"Jpeg", QByteArray("\xFF\xD8\xFF\xE1", 4), PhotoFormat::Jpeg},
        HeadCase{"Png", QByteArray("\x89PNG\r\n\x1A\n\0\0", 10), PhotoFormat::Png},
        HeadCase{"Gif", QByteArray("GIF89a"), PhotoFormat::Gif},
        HeadCase{"Bmp", QByteArray("BM") + QByteArray(30, '\0'), PhotoFormat::Bmp},
        HeadCase{"TiffLittle", QByteArray("II*\0\x08\0\0\0", 8), PhotoFormat::Tiff},
        HeadCase{"TiffBig", QByteArray("MM\0*\0\0\0\x08", 8), PhotoFormat::Tiff},
        HeadCase{"Cr2", QByteArray("II*\0\x10\0\0\0CR\x02\0", 12), PhotoFormat::Raw},
        HeadCase{"Orf", QByteArray("IIRO\x08\0\0\0", 8), PhotoFormat::Raw},
        HeadCase{"Rw2", QByteArray("IIU\0\x08\0\0\0", 8), PhotoFormat::Raw},
        HeadCase{"Raf", QByteArray("FUJIFILMCCD-RAW 0201"), PhotoFormat::Raw},
        HeadCase{"Crw", QByteArray("II\x1A\0\0\0HEAPCCDR", 14), PhotoFormat::Raw},
        HeadCase{"PhaseOneIiq", QByteArray("IIII\x01\0\0\0", 8), PhotoFormat::Raw},
        HeadCase{"Webp", QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), PhotoFormat::Webp},
        HeadCase{"RiffWave", QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16), PhotoFormat::Unknown},
        HeadCase{"JxlCodestream", QByteArray("\xFF\x0A\xFA", 3), PhotoFormat::Jxl},
        HeadCase{"JxlContainer", QByteArray("\0\0\0\x0CJXL \r\n\x87\n", 12), PhotoFormat::Jxl},
        HeadCase{"IphoneHeic", fileType("heic", {"mif1", "MiHE", "miaf", "heic"}),
                 PhotoFormat::Heic},
        HeadCase{"AndroidHeifNamedHeic", fileType("mif1", {"heic", "miaf"}), PhotoFormat::Heic},
        HeadCase{"PlainHeif", fileType("mif1", {"mif1", "miaf"}), PhotoFormat::Heif},
        HeadCase{"Avif", fileType("avif", {"mif1", "avif", "miaf"}), PhotoFormat::Avif},
        HeadCase{"Cr3", fileType("crx ", {"crx ", "isom"}), PhotoFormat::Raw},
        HeadCase{"Mp4", fileType("isom", {"isom", "mp41"}), PhotoFormat::Unknown},
        HeadCase{"FtypShorterThanItsBrands",
                 QByteArray("\0\0\0\x08"
                            "ftypheic",
                            12),
                 PhotoFormat::Unknown},
        HeadCase{"Empty", QByteArray(), PhotoFormat::Unknown},
        HeadCase{"Text", QByteArray("hello world"), PhotoFormat::Unknown}),
    [](const ::testing::TestParamInfo<HeadCase> &info) { return std::string(info.param.name); });

TEST(DetectPhotoFormatOfFile, ReadsContentNotTheExtensionAndOpensOnlyRegularFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString jpegNamedHeic = dir.filePath(QStringLiteral("photo.heic"));
    QFile file(jpegNamedHeic);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF", 10));
    file.close();
    EXPECT_EQ(detectPhotoFormat(jpegNamedHeic), PhotoFormat::Jpeg);
    EXPECT_EQ(detectPhotoFormat(dir.path()), PhotoFormat::Unknown);
    EXPECT_EQ(detectPhotoFormat(dir.filePath(QStringLiteral("missing.jpg"))), PhotoFormat::Unknown);
}

TEST(FormatExtensions, GiveTheCanonicalExtensionFirstAndNoneForRaw)
{
    EXPECT_EQ(canonicalExtension(PhotoFormat::Jpeg), QStringLiteral("jpg"));
    EXPECT_EQ(canonicalExtension(PhotoFormat::Heic), QStringLiteral("heic"));
    EXPECT_EQ(canonicalExtension(PhotoFormat::Heif), QStringLiteral("heif"));
    // Raw covers several camera formats, so it has no single extension to write, yet its list of
    // known extensions is filled.
    EXPECT_TRUE(canonicalExtension(PhotoFormat::Raw).isEmpty());
    EXPECT_TRUE(formatExtensions(PhotoFormat::Raw).contains(QStringLiteral("dng")));
}

} // namespace
