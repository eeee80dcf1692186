// A coded scan read and written again must give back the source's own
// bits wherever its coefficients are unchanged, whatever MCUs are coded
// anew, and libjpeg must read every change it makes where it was made.

#include "batch/codedscan.h"
#include "batch/jpegerrors.h"
#include "jpegcoefficients.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cctype>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The zig-zag order of a block's coefficients in the coded data.
constexpr int kNatural[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                              12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                              35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                              58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Makes a JPEG of `size` with the cjpeg program. The picture comes from a fixed seed, so files of
// the same size differ only by their options. Failures are recorded with EXPECT, as ASSERT needs a
// void function. Each call overwrites in.jpg in `dir`, which is harmless to earlier results
// because the bytes are returned.
QByteArray cjpeg(const QTemporaryDir &dir, QSize size, const QStringList &options)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           qRgb((x * 7 + y) % 256, (y * 3) % 256, 64 + int(random.bounded(128))));
    }
    const QString ppm = dir.filePath(QStringLiteral("in.ppm"));
    const QString out = dir.filePath(QStringLiteral("in.jpg"));
    EXPECT_TRUE(image.save(ppm, "PPM"));
    QProcess process;
    process.start(QStringLiteral("cjpeg"), QStringList(options)
                                               << QStringLiteral("-outfile") << out << ppm);
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    QFile file(out);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Reads the scan of `source` and writes the file again, after `change` has
// had its way with the scan; the new file, or empty when a step failed.
struct Rewritten {
    int fitted = 0;
    int grownTables = 0;
    int recodedMcus = 0;
};

// `keep` names the areas whose coefficients `change` may touch, and the tests mark only areas they
// have named there. An empty result can mean a libjpeg error, a refused read or a refused write.
// After a successful read, `fitted` and `counts` are filled even when write returns false; after a
// refused read they keep the caller's values.
template <typename Change>
QByteArray rewrite(const QByteArray &source, const QList<QRect> &keep, Change change,
                   int *fitted = nullptr, Rewritten *counts = nullptr)
{
    jpeg_decompress_struct info{};
    jpegdirect::ErrorManager errors;
    info.err = &jpegdirect::quietErrors(&errors)->base;
    jpeg_create_decompress(&info);
    QByteArray result;
    // A libjpeg error jumps back here with a nonzero value, which skips the body but still reaches
    // the destroy call below.
    if (setjmp(errors.jump) == 0) {
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(source.constData()),
                     static_cast<unsigned long>(source.size()));
        jpeg_read_header(&info, TRUE);
        // jpeg_read_header stops just after the first scan's header, and the memory source holds
        // the whole file at once, so what is left in the buffer starts with the coded data. A
        // 1000-byte file with 400 bytes left has a 600-byte header, which goes into `out` ahead of
        // the write.
        const size_t header = size_t(source.size()) - info.src->bytes_in_buffer;
        CodedScan scan;
        if (scan.read(&info, source, keep)) {
            change(scan, info);
            std::vector<unsigned char> out(source.constData(), source.constData() + header);
            if (scan.write(&out))
                result =
                    QByteArray(reinterpret_cast<const char *>(out.data()), qsizetype(out.size()));
            if (fitted)
                *fitted = scan.fitted();
            if (counts)
                *counts = {scan.fitted(), scan.grownTables(), scan.recodedMcus()};
        }
    }
    jpeg_destroy_decompress(&info);
    return result;
}

struct Source {
    const char *name;
    QSize size;
    QStringList options;
};

class CodedScanSources : public ::testing::TestWithParam<Source> {};

TEST_P(CodedScanSources, GivesBackTheSourceBitsWhereverItsCoefficientsAreUnchanged)
{
    QTemporaryDir dir;
    const QByteArray source = cjpeg(dir, GetParam().size, GetParam().options);
    const QRect whole(QPoint(0, 0), GetParam().size);
    // With 16x16 MCUs this covers x 48 to 87 and y 32 to 55: MCU columns 3 to 5 and rows 2 to 3,
    // the last of each only in part.
    const QRect middle(48, 32, 40, 24);
    const QRect corner(0, 0, 20, 20);

    // Nothing changed, everything coded anew, a few MCUs coded anew: the same
    // coefficients code to the same bits.
    EXPECT_EQ(rewrite(source, {}, [](CodedScan &, jpeg_decompress_struct &) {}), source);
    EXPECT_EQ(rewrite(source, {whole},
                      [&](CodedScan &scan, jpeg_decompress_struct &) { scan.markChanged(whole); }),
              source);
    EXPECT_EQ(rewrite(source, {middle, corner},
                      [&](CodedScan &scan, jpeg_decompress_struct &) {
                          scan.markChanged(middle);
                          scan.markChanged(corner);
                      }),
              source);

    // New values in some blocks shift every bit after them; libjpeg must read
    // exactly those values there and the source's everywhere else.
    const auto changeBlocks = [&](CodedScan &scan, jpeg_decompress_struct &info) {
        for (int ci = 0; ci < info.num_components; ++ci) {
            const jpeg_component_info &c = info.comp_info[ci];
            // The division comes first, to get the MCU's index, and the sampling factor then turns
            // it into that MCU's first block. For 4:2:0, y 32 gives MCU row 2, so luma block row 4
            // and chroma block row 2.
            const JDIMENSION y =
                JDIMENSION(middle.y() / (info.max_v_samp_factor * DCTSIZE) * c.v_samp_factor);
            const JDIMENSION x =
                JDIMENSION(middle.x() / (info.max_h_samp_factor * DCTSIZE) * c.h_samp_factor);
            JBLOCKROW row = scan.blockRow(ci, y);
            ASSERT_NE(row, nullptr);
            row[x][0] = JCOEF(row[x][0] + 37);
            // The value changes either way: 0 becomes 3 and anything else becomes 0. The 1 set
            // next is in the last zig-zag place, so the block is coded to its full length, without
            // an end-of-block code.
            row[x][1] = JCOEF(row[x][1] == 0 ? 3 : 0);
            row[x][63] = 1;
        }
        scan.markChanged(middle);
    };
    int fitted = 0;
    const QByteArray changed = rewrite(source, {middle}, changeBlocks, &fitted);
    // Tables made for the source may lack codes the new values need.
    if (GetParam().options.contains(QStringLiteral("-optimize")) && changed.isEmpty())
        return;
    ASSERT_FALSE(changed.isEmpty());
    JpegCoefficients before(source);
    JpegCoefficients after(changed);
    ASSERT_TRUE(before.arrays && after.arrays);
    // libjpeg reports damaged coded data as a warning and decodes on, so a scan out of step would
    // still yield coefficients.
    EXPECT_EQ(after.errors.base.num_warnings, 0);
    int different = 0;
    for (int ci = 0; ci < before.info.num_components; ++ci) {
        const jpeg_component_info &c = before.info.comp_info[ci];
        for (JDIMENSION y = 0; y < c.height_in_blocks; ++y) {
            JBLOCKROW a = before.row(ci, y);
            JBLOCKROW b = after.row(ci, y);
            for (JDIMENSION x = 0; x < c.width_in_blocks; ++x) {
                if (std::memcmp(a[x], b[x], sizeof(JBLOCK)) == 0)
                    continue;
                ++different;
                // Fitting may have altered the new values, so exact ones are not expected then;
                // the block has been counted all the same.
                if (fitted > 0)
                    continue;
                EXPECT_EQ(b[x][0], a[x][0] + 37) << ci << " " << x << "," << y;
                EXPECT_EQ(b[x][63], 1);
            }
        }
    }
    // One block per component was changed, so colour gives 3 and greyscale 1; a higher count means
    // the change leaked into other blocks.
    EXPECT_EQ(different, before.info.num_components);
}

// 157 and 93 are not multiples of 8, so the right and bottom blocks are only partly filled. With
// cjpeg's default 2x2 sampling, 160 pixels make 10 MCUs a row, so restarts every 7 MCUs fall
// inside the rows.
INSTANTIATE_TEST_SUITE_P(
    Codings, CodedScanSources,
    ::testing::Values(
        Source{"4:2:0", {160, 96}, {QStringLiteral("-sample"), QStringLiteral("2x2")}},
        Source{"4:2:2 off the MCU grid",
               {157, 93},
               {QStringLiteral("-sample"), QStringLiteral("2x1")}},
        Source{"4:4:4", {160, 96}, {QStringLiteral("-sample"), QStringLiteral("1x1")}},
        Source{"greyscale off the block grid", {157, 93}, {QStringLiteral("-grayscale")}},
        Source{"a restart every MCU row",
               {160, 96},
               {QStringLiteral("-restart"), QStringLiteral("1")}},
        Source{"a restart every 7 MCUs",
               {160, 96},
               {QStringLiteral("-restart"), QStringLiteral("7B")}},
        Source{"optimised tables",
               {160, 96},
               {QStringLiteral("-optimize"), QStringLiteral("-quality"), QStringLiteral("60")}}),
    [](const ::testing::TestParamInfo<Source> &info) {
        // googletest allows only letters, digits and underscores here, so 4:2:0 becomes 4_2_0; the
        // names must still be distinct after that.
        std::string name;
        for (const char *c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(CodedScan, DeclinesScansItCannotCopy)
{
    QTemporaryDir dir;
    const QByteArray good = cjpeg(dir, {64, 48}, {});
    const auto none = [](CodedScan &, jpeg_decompress_struct &) {};
    const QByteArray progressive = cjpeg(dir, {64, 48}, {QStringLiteral("-progressive")});
    // Cuts 38 bytes ahead of the end marker along with it, then puts the marker back, so the file
    // ends properly but its coded data runs out early.
    QByteArray truncated = good.left(good.size() - 40) + QByteArray("\xFF\xD9", 2);
    QByteArray junk = good;
    junk.insert(junk.size() - 2, QByteArray("\x12\x34\x56", 3)); // bytes after the last MCU
    for (const QByteArray &bad : {progressive, truncated, junk})
        EXPECT_TRUE(rewrite(bad, {}, none).isEmpty());
}

TEST(CodedScan, NewValuesTheTablesLackMoveAStepOrAreRefused)
{
    // Tables made for a photo lack codes for runs and sizes it never uses.
    QTemporaryDir dir;
    const QByteArray source =
        cjpeg(dir, {64, 64}, {QStringLiteral("-optimize"), QStringLiteral("-grayscale")});
    JpegCoefficients plain(source);
    ASSERT_TRUE(plain.arrays);
    const JHUFF_TBL *table = plain.info.ac_huff_tbl_ptrs[plain.info.comp_info[0].ac_tbl_no];
    bool has[256] = {};
    int count = 0;
    // bits[n] is the number of codes n bits long, so the sum is how many entries of huffval are in
    // use.
    for (int length = 1; length <= 16; ++length)
        count += table->bits[length];
    for (int i = 0; i < count; ++i)
        has[table->huffval[i]] = true;
    // A run of zeros and a size without a code, where a 1 just before the
    // value splits it into two that have codes; and a size no run has.
    int run = -1;
    int size = 0;
    // An AC symbol is the run of zeros times 16 plus the size in bits. For run 3 and size 4, 0x34
    // must be missing while 0x21 and 0x04 exist: a 1 in the third place ends a run of two zeros,
    // and the value then follows it with no run.
    for (int r = 1; r < 15 && run < 0; ++r) {
        for (int s = 1; s <= 10 && run < 0; ++s) {
            if (!has[r << 4 | s] && has[s] && has[(r - 1) << 4 | 1] && s > 2)
                run = r, size = s;
        }
    }
    ASSERT_GE(run, 0) << "no fitting symbol in the test's tables";
    int tooLarge = 10;
    // Finds the largest size that has a code with no zeros before it; the step after the loop goes
    // one past it, so 7 gives 8.
    while (tooLarge > 1 && !has[tooLarge])
        --tooLarge;
    ++tooLarge;

    const QRect area(16, 16, 8, 8);
    const auto setBlock = [&](int position, int value) {
        return [=](CodedScan &scan, jpeg_decompress_struct &) {
            JBLOCKROW row = scan.blockRow(0, 2);
            ASSERT_NE(row, nullptr);
            // Clearing the AC coefficients but not the DC one leaves exactly `position` - 1 zeros
            // before the value, so its run is the one chosen.
            std::fill(row[2] + 1, row[2] + DCTSIZE2, JCOEF(0));
            row[2][kNatural[position]] = JCOEF(value);
            scan.markChanged(area);
        };
    };
    // The largest value of that size, 15 for size 4; placed after `run` zeros, it needs just the
    // missing symbol.
    const int value = (1 << size) - 1;
    int fitted = 0;
    const QByteArray out = rewrite(source, {area}, setBlock(run + 1, value), &fitted);
    ASSERT_FALSE(out.isEmpty());
    EXPECT_EQ(fitted, 1);
    JpegCoefficients after(out);
    ASSERT_TRUE(after.arrays);
    EXPECT_EQ(after.errors.base.num_warnings, 0);
    for (JDIMENSION y = 0; y < plain.info.comp_info[0].height_in_blocks; ++y) {
        for (JDIMENSION x = 0; x < plain.info.comp_info[0].width_in_blocks; ++x) {
            if (x == 2 && y == 2)
                continue;
            EXPECT_EQ(std::memcmp(plain.row(0, y)[x], after.row(0, y)[x], sizeof(JBLOCK)), 0)
                << x << "," << y;
        }
    }
    const JCOEF *block = after.row(0, 2)[2];
    EXPECT_EQ(block[kNatural[run + 1]], value);
    EXPECT_EQ(block[kNatural[run]], 1);

    // A value far from any the tables code is not moved: the caller makes
    // tables for the photo instead.
    if (tooLarge <= 10) {
        // With tooLarge 8 the value is 255, in the first AC place and so without a run. At 11
        // there is nothing to try, since baseline AC sizes end at 10.
        EXPECT_TRUE(rewrite(source, {area}, setBlock(1, (1 << tooLarge) - 1)).isEmpty());
    }
}

TEST(CodedScan, TablesGrowForNewValuesTheyLackAndEverythingElseReadsAsBefore)
{
    // Tables made for a grainy photo lack codes for large values and long
    // runs; rare codes are lengthened to make room, so the MCUs holding them
    // are coded again while all others are copied.
    QTemporaryDir dir;
    const QStringList restarts[] = {
        {},
        {QStringLiteral("-restart"), QStringLiteral("1")},
    };
    for (const QStringList &restart : restarts) {
        const QByteArray source = cjpeg(
            dir, {320, 240},
            QStringList{QStringLiteral("-optimize"), QStringLiteral("-quality"),
                        QStringLiteral("80"), QStringLiteral("-sample"), QStringLiteral("2x2")}
                << restart);
        const QRect area(160, 112, 16, 16); // one MCU
        const auto setBlocks = [&](CodedScan &scan, jpeg_decompress_struct &info) {
            for (int ci = 0; ci < info.num_components; ++ci) {
                // The horizontal factor serves for rows too, because 2x2 sampling makes both
                // factors equal. The area is MCU column 10, row 7, so luma block column 20, row
                // 14.
                const int h = info.comp_info[ci].h_samp_factor;
                JBLOCKROW row = scan.blockRow(ci, JDIMENSION(area.y() / 16 * h));
                ASSERT_NE(row, nullptr);
                JCOEF *block = row[area.x() / 16 * h];
                block[0] = JCOEF(block[0] + 900);
                block[kNatural[1]] = 1000;
                block[kNatural[63]] = -900; // after 61 zeros
            }
            scan.markChanged(area);
            // Has to be called before the write; without it, values the tables lack are moved or
            // refused, as in the test above.
            scan.allowNewCodes();
        };
        Rewritten counts;
        const QByteArray out = rewrite(source, {area}, setBlocks, nullptr, &counts);
        ASSERT_FALSE(out.isEmpty()) << restart.join(QLatin1Char(' ')).toStdString();
        EXPECT_GT(counts.grownTables, 0);
        EXPECT_GT(counts.recodedMcus, 0);
        EXPECT_EQ(counts.fitted, 0);

        JpegCoefficients before(source);
        JpegCoefficients after(out);
        ASSERT_TRUE(before.arrays && after.arrays);
        EXPECT_EQ(after.errors.base.num_warnings, 0);
        for (int ci = 0; ci < before.info.num_components; ++ci) {
            const jpeg_component_info &c = before.info.comp_info[ci];
            const JDIMENSION changedX = JDIMENSION(area.x() / 16 * c.h_samp_factor);
            const JDIMENSION changedY = JDIMENSION(area.y() / 16 * c.v_samp_factor);
            for (JDIMENSION y = 0; y < c.height_in_blocks; ++y) {
                for (JDIMENSION x = 0; x < c.width_in_blocks; ++x) {
                    const JCOEF *a = before.row(ci, y)[x];
                    const JCOEF *b = after.row(ci, y)[x];
                    if (x != changedX || y != changedY) {
                        // ASSERT ends the test at the first wrong block; with the bits out of
                        // step, many of the 1200 luma blocks could fail in turn.
                        ASSERT_EQ(std::memcmp(a, b, sizeof(JBLOCK)), 0)
                            << ci << ": " << x << "," << y;
                        continue;
                    }
                    // The new values exactly, not moved to fit.
                    EXPECT_EQ(b[0], a[0] + 900);
                    EXPECT_EQ(b[kNatural[1]], 1000);
                    EXPECT_EQ(b[kNatural[63]], -900);
                }
            }
        }
    }
}

} // namespace
