// A coded scan read and written again must give back the source's own
// bits wherever its coefficients are unchanged, whatever MCUs are coded
// anew, and libjpeg must read every change it makes where it was made.

#include "batch/codedscan.h"
#include "batch/jpegerrors.h"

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

// libjpeg's reading of a whole file: header, coefficients, warnings.
struct Coefficients {
    jpeg_decompress_struct info{};
    jpegdirect::ErrorManager errors;
    jvirt_barray_ptr *arrays = nullptr;
    explicit Coefficients(const QByteArray &data)
    {
        info.err = &jpegdirect::quietErrors(&errors)->base;
        jpeg_create_decompress(&info);
        if (setjmp(errors.jump) != 0)
            return;
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(data.constData()),
                     static_cast<unsigned long>(data.size()));
        jpeg_read_header(&info, TRUE);
        arrays = jpeg_read_coefficients(&info);
    }
    ~Coefficients() { jpeg_destroy_decompress(&info); }
    JBLOCKROW row(int ci, JDIMENSION y)
    {
        return (*info.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&info), arrays[ci], y,
                                               1, FALSE)[0];
    }
};

// Reads the scan of `source` and writes the file again, after `change` has
// had its way with the scan; the new file, or empty when a step failed.
template <typename Change>
QByteArray rewrite(const QByteArray &source, const QList<QRect> &keep, Change change,
                   int *fitted = nullptr)
{
    jpeg_decompress_struct info{};
    jpegdirect::ErrorManager errors;
    info.err = &jpegdirect::quietErrors(&errors)->base;
    jpeg_create_decompress(&info);
    QByteArray result;
    if (setjmp(errors.jump) == 0) {
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(source.constData()),
                     static_cast<unsigned long>(source.size()));
        jpeg_read_header(&info, TRUE);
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
            const JDIMENSION y =
                JDIMENSION(middle.y() / (info.max_v_samp_factor * DCTSIZE) * c.v_samp_factor);
            const JDIMENSION x =
                JDIMENSION(middle.x() / (info.max_h_samp_factor * DCTSIZE) * c.h_samp_factor);
            JBLOCKROW row = scan.blockRow(ci, y);
            ASSERT_NE(row, nullptr);
            row[x][0] = JCOEF(row[x][0] + 37);
            row[x][1] = JCOEF(row[x][1] == 0 ? 3 : 0);
            row[x][63] = 1;
        }
        scan.markChanged(middle);
    };
    int fitted = 0;
    const QByteArray changed = rewrite(source, {middle}, changeBlocks, &fitted);
    ASSERT_FALSE(changed.isEmpty());
    Coefficients before(source);
    Coefficients after(changed);
    ASSERT_TRUE(before.arrays && after.arrays);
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
                // Tables made for the source may lack codes for the new values.
                if (fitted > 0)
                    continue;
                EXPECT_EQ(b[x][0], a[x][0] + 37) << ci << " " << x << "," << y;
                EXPECT_EQ(b[x][63], 1);
            }
        }
    }
    EXPECT_EQ(different, before.info.num_components);
}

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
    QByteArray truncated = good.left(good.size() - 40) + QByteArray("\xFF\xD9", 2);
    QByteArray junk = good;
    junk.insert(junk.size() - 2, QByteArray("\x12\x34\x56", 3)); // bytes after the last MCU
    for (const QByteArray &bad : {progressive, truncated, junk})
        EXPECT_TRUE(rewrite(bad, {}, none).isEmpty());
}

TEST(CodedScan, NewBlocksNeedingCodesTheTablesLackAreBroughtWithinThem)
{
    // A flat photo's optimised tables code few symbols.
    QTemporaryDir dir;
    QImage flat(64, 64, QImage::Format_RGB32);
    flat.fill(qRgb(120, 130, 140));
    ASSERT_TRUE(flat.save(dir.filePath(QStringLiteral("flat.ppm")), "PPM"));
    QProcess process;
    process.start(QStringLiteral("cjpeg"), {QStringLiteral("-optimize"), QStringLiteral("-outfile"),
                                            dir.filePath(QStringLiteral("flat.jpg")),
                                            dir.filePath(QStringLiteral("flat.ppm"))});
    ASSERT_TRUE(process.waitForFinished(30000));
    QFile file(dir.filePath(QStringLiteral("flat.jpg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray source = file.readAll();

    const QRect area(16, 16, 16, 16);
    int fitted = 0;
    const QByteArray out = rewrite(
        source, {area},
        [&](CodedScan &scan, jpeg_decompress_struct &) {
            JBLOCKROW row = scan.blockRow(0, 2);
            ASSERT_NE(row, nullptr);
            row[2][0] = JCOEF(row[2][0] + 50);
            row[2][5] = 300;
            row[2][9] = -7;
            scan.markChanged(area);
        },
        &fitted);
    ASSERT_FALSE(out.isEmpty());
    EXPECT_GT(fitted, 0);
    Coefficients before(source);
    Coefficients after(out);
    ASSERT_TRUE(after.arrays);
    EXPECT_EQ(after.errors.base.num_warnings, 0);
    for (int ci = 0; ci < before.info.num_components; ++ci) {
        const jpeg_component_info &c = before.info.comp_info[ci];
        for (JDIMENSION y = 0; y < c.height_in_blocks; ++y) {
            for (JDIMENSION x = 0; x < c.width_in_blocks; ++x) {
                // The new block is what the tables could code of it; every
                // other block, the next one too, stays as it was.
                if (ci == 0 && x == 2 && y == 2)
                    continue;
                EXPECT_EQ(std::memcmp(before.row(ci, y)[x], after.row(ci, y)[x], sizeof(JBLOCK)), 0)
                    << ci << " " << x << "," << y;
            }
        }
    }
}

} // namespace
