/*
 * Builds tiny TIFF files in memory and checks that camera raw is told from an ordinary TIFF by the
 * directory entries alone. tiff() writes the header and directories in either byte order, and
 * holdsRaw() feeds the bytes to tiffHoldsCameraRaw through a buffer. Every table row is also put
 * to detectPhotoFormat, so the two must agree. A separate test goes through a real file, for a
 * directory that lies beyond the head of the file.
 */
#include "batch/photoformat.h"
#include "batch/tiffrawcheck.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Entry {
    uint16_t tag;
    uint16_t type; // 3 SHORT, 4 LONG
    uint32_t value;
};

constexpr uint16_t kShort = 3;
constexpr uint16_t kLong = 4;
const Entry kRgb{262, kShort, 2};
const Entry kCfa{262, kShort, 32803};
const Entry kNoCompression{259, kShort, 1};

// A TIFF of directory entries only (no pixel data): IFD0, and when `sub`
// is not empty one SubIFD at `subAt` (right after IFD0 when 0). IFD0's next
// directory is `next`.
QByteArray tiff(bool bigEndian, QList<Entry> ifd0, const QList<Entry> &sub, uint32_t subAt = 0,
                uint32_t next = 0)
{
    QByteArray out;
    // Writes the low `size` bytes of v in the chosen byte order: 262 (0x0106) in two bytes becomes
    // 01 06 big-endian and 06 01 little-endian.
    auto put = [&out, bigEndian](uint32_t v, int size) {
        for (int i = 0; i < size; ++i)
            out.append(char((v >> (8 * (bigEndian ? size - 1 - i : i))) & 0xFF));
    };
    auto directory = [&](const QList<Entry> &entries, uint32_t nextOffset) {
        put(uint32_t(entries.size()), 2);
        for (const Entry &e : entries) {
            put(e.tag, 2);
            put(e.type, 2);
            put(1, 4);
            // The value field is four bytes wide. A SHORT fills its first two in both byte orders
            // and zeros pad the rest, so each entry stays 12 bytes long.
            put(e.value, e.type == kShort ? 2 : 4);
            if (e.type == kShort)
                put(0, 2);
        }
        put(nextOffset, 4);
    };
    out.append(bigEndian ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4));
    put(8, 4);
    // Entry count, 12 bytes an entry and the next offset, with one more entry for the SubIFD
    // pointer. One entry plus the pointer gives 2 + 24 + 4 = 30, so the SubIFD lands at 8 + 30 =
    // 38.
    const uint32_t ifd0Size = 2 + 12 * uint32_t(ifd0.size() + (sub.isEmpty() ? 0 : 1)) + 4;
    if (!sub.isEmpty()) {
        if (subAt == 0)
            subAt = 8 + ifd0Size;
        ifd0.append(Entry{330, kLong, subAt});
    }
    directory(ifd0, next);
    if (!sub.isEmpty()) {
        // Zeros fill the gap up to subAt, and none are added when the SubIFD directly follows
        // IFD0.
        out.append(QByteArray(qsizetype(subAt) - out.size(), '\0'));
        directory(sub, 0);
    }
    return out;
}

bool holdsRaw(const QByteArray &bytes)
{
    QBuffer buffer;
    // The data has to be set before open(), as QBuffer ignores setData() while it is open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return tiffHoldsCameraRaw(buffer);
}

struct TiffCase {
    const char *name;
    QByteArray bytes;
    bool raw;
};

class TiffRawCheck : public ::testing::TestWithParam<TiffCase> {};

TEST_P(TiffRawCheck, TellsCameraRawFromOrdinaryTiff)
{
    EXPECT_EQ(holdsRaw(GetParam().bytes), GetParam().raw);
    EXPECT_EQ(detectPhotoFormat(GetParam().bytes),
              GetParam().raw ? PhotoFormat::Raw : PhotoFormat::Tiff);
}

// The last three rows are damaged: a next offset of 8 leads back to IFD0 itself, another points
// far past the end, and a count of 65535 entries has no entry behind it. The names become test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TiffRawCheck,
    ::testing::Values(
        TiffCase{"DngVersionInIfd0", tiff(false, {kRgb, {50706, kLong, 0x00000401}}, {}), true},
        TiffCase{"SensorDataInIfd0", tiff(false, {kNoCompression, kCfa}, {}), true},
        TiffCase{"SensorDataInSubIfd", tiff(false, {kRgb}, {kNoCompression, kCfa}), true},
        TiffCase{"BigEndianSensorDataInSubIfd", tiff(true, {kRgb}, {kNoCompression, kCfa}), true},
        TiffCase{"LinearRaw", tiff(false, {kRgb}, {{262, kShort, 34892}}), true},
        TiffCase{"MakerCompression", tiff(false, {kRgb}, {{259, kShort, 34713}}), true},
        TiffCase{"PlainRgb", tiff(false, {kNoCompression, kRgb}, {}), false},
        TiffCase{"BigEndianRgb", tiff(true, {kNoCompression, kRgb}, {}), false},
        TiffCase{"RgbWithRgbSubIfd", tiff(false, {kRgb}, {kRgb, {259, kShort, 5}}), false},
        TiffCase{"PackBitsIsNotRaw", tiff(false, {kRgb, {259, kShort, 32773}}, {}), false},
        TiffCase{"DirectoryChainLoops", tiff(false, {kRgb}, {}, 0, 8), false},
        TiffCase{"NextDirectoryBeyondTheEnd", tiff(false, {kRgb}, {}, 0, 0x7FFFFFF0), false},
        TiffCase{"EntryCountBeyondTheData", QByteArray("II*\0\x08\0\0\0\xFF\xFF", 10), false}),
    [](const ::testing::TestParamInfo<TiffCase> &info) { return std::string(info.param.name); });

TEST(TiffRawCheckOfFile, FindsSensorDataBeyondTheHeadTheFormatIsReadFrom)
{
    // Cameras put their directories where they like; a sensor directory
    // past the first bytes is found in the file.
    const QByteArray bytes = tiff(false, {kRgb}, {kNoCompression, kCfa}, 20000);
    // Shows that the head alone does not reach the SubIFD at 20000, so the Raw expected below can
    // only come from reading further into the file.
    ASSERT_EQ(detectPhotoFormat(bytes.left(kPhotoFormatHeadBytes)), PhotoFormat::Tiff);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("camera.tif"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    EXPECT_EQ(detectPhotoFormat(path), PhotoFormat::Raw);
}

} // namespace
