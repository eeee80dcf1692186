// A JPEG written with its coded data kept must equal its source, pixel for
// pixel as a second decoder sees it, everywhere but the MCUs under the
// watermarks; there it must show what the photo-at-a-time path draws, within
// what quantisation loses. Photos it cannot keep are declined with a reason.

#include "batch/colormanagement.h"
#include "batch/jpegerrors.h"
#include "batch/losslessjpeg.h"
#include "batch/photodecoder.h"
#include "batchtestsupport.h"
#include "jpegcoefficients.h"
#include "rendering/compositor.h"
#include "rendering/renderingtestsupport.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using RenderingTest::logoWatermark;
using RenderingTest::textWatermark;

// A photo with detail everywhere, as a PPM for cjpeg.
QString grainyPpm(const QTemporaryDir &dir, int w, int h)
{
    // The picture depends on the size alone, so a failing case can be repeated exactly. The grain
    // matters because blocks of flat colour could be coded anew without any coefficient changing.
    QImage image(w, h, QImage::Format_RGB32);
    // The fixed seed gives the same noise on every run: 320 by 240 seeds with 320 * 31 + 240 =
    // 10160.
    QRandomGenerator random(uint(w * 31 + h));
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Red and green climb and wrap at 256, which leaves hard edges: on row 0 red is 255 at x =
        // 85 and 2 at x = 86. Blue is noise from 96 to 159.
        for (int x = 0; x < w; ++x)
            line[x] = qRgb((x * 3 + y) % 256, (y * 5 + x) % 256, 96 + int(random.bounded(64)));
    }
    const QString path = dir.filePath(QStringLiteral("source-%1x%2.ppm").arg(w).arg(h));
    EXPECT_TRUE(image.save(path, "PPM"));
    return path;
}

// Runs cjpeg with the options first and the input last, and returns the output path even when the
// run failed. The expectations then mark the test as failed without stopping it, so callers need
// no check of their own.
QString runCjpeg(const QTemporaryDir &dir, const QString &ppm, const QStringList &options,
                 const QString &name)
{
    const QString out = dir.filePath(name);
    QProcess cjpeg;
    cjpeg.start(QStringLiteral("cjpeg"), QStringList(options)
                                             << QStringLiteral("-outfile") << out << ppm);
    EXPECT_TRUE(cjpeg.waitForFinished(30000));
    EXPECT_EQ(cjpeg.exitCode(), 0) << cjpeg.readAllStandardError().toStdString();
    return out;
}

// The pixels a second decoder gives, in RGB32 as stored (no orientation).
QImage djpeg(const QString &path)
{
    QProcess process;
    // A greyscale JPEG comes out as PGM and a colour one as PPM. Converting both to RGB32 lets the
    // callers compare pixels without caring which it was.
    process.start(QStringLiteral("djpeg"), {QStringLiteral("-pnm"), path});
    EXPECT_TRUE(process.waitForFinished(30000));
    QImage image;
    EXPECT_TRUE(image.loadFromData(process.readAllStandardOutput()));
    return image.convertToFormat(QImage::Format_RGB32);
}

MacroContext contextFor(const QString &photo, const QSize &size)
{
    MacroContext context;
    context.photoPath = photo;
    context.pixelSize = size;
    // One point per pixel, so sizes given in points and in pixels agree.
    context.pointSize = QSizeF(size);
    context.batchRunning = true;
    return context;
}

QList<Watermark> twoWatermarks(const QTemporaryDir &dir)
{
    Watermark text = textWatermark(QStringLiteral("Orlisk"), 28);
    text.Position = 5;
    text.TextColor = QColor(250, 240, 20);
    // The odd sides keep the logo from filling whole 8 by 8 blocks, and alpha 200 lets the photo
    // show through. Blocks under it therefore mix photo and logo.
    QImage logo(37, 23, QImage::Format_ARGB32);
    logo.fill(QColor(20, 60, 230, 200));
    Watermark image = logoWatermark(dir, logo);
    image.Position = 9;
    return {text, image};
}

// The blocks of every component whose coefficients differ between two
// JPEGs of the same geometry, as rectangles of stored pixels.
QList<QRect> changedBlocks(const QString &a, const QString &b)
{
    const auto fileAt = [](const QString &path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    JpegCoefficients left(fileAt(a));
    JpegCoefficients right(fileAt(b));
    QList<QRect> changed;
    // `arrays` is null after a failed read and `row` would index through it, so this check comes
    // first. The empty list returned here lets the callers' loops run through, with the failure
    // already recorded.
    if (!left.arrays || !right.arrays || left.info.num_components != right.info.num_components) {
        ADD_FAILURE() << "unreadable coefficients";
        return changed;
    }
    for (int ci = 0; ci < left.info.num_components; ++ci) {
        const jpeg_component_info &c = left.info.comp_info[ci];
        // A block of a subsampled component covers more of the photo. With 4:2:0, luma gives 8 * 2
        // / 2 = 8 pixels and chroma 8 * 2 / 1 = 16. At the right and bottom edges a rectangle may
        // reach past the photo: 301 pixels take 38 luma blocks, which end at 304.
        const int bw = DCTSIZE * left.info.max_h_samp_factor / c.h_samp_factor;
        const int bh = DCTSIZE * left.info.max_v_samp_factor / c.v_samp_factor;
        for (JDIMENSION y = 0; y < c.height_in_blocks; ++y) {
            // The two rows come from separate decoders with their own memory managers, so both
            // pointers can be held at once.
            const JBLOCKROW l = left.row(ci, y);
            const JBLOCKROW r = right.row(ci, y);
            for (JDIMENSION x = 0; x < c.width_in_blocks; ++x) {
                // All 64 coefficients are compared as quantised numbers, without their tables. A
                // change of the tables alone would not show here, but it would in the pixels djpeg
                // gives.
                if (std::memcmp(l[x], r[x], sizeof(JBLOCK)) != 0)
                    changed << QRect(int(x) * bw, int(y) * bh, bw, bh);
            }
        }
    }
    return changed;
}

// The largest difference of the three channels, so a change of one colour is not averaged away.
// (10, 20, 30) against (10, 90, 40) gives 70.
int channelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Peak signal to noise ratio of `a` against `b` inside `area`.
double psnr(const QImage &a, const QImage &b, const QRect &area)
{
    double sum = 0;
    int64_t count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // Each pixel adds three squared differences and three to the count, so the mean below
            // is per channel.
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                sum += double(d) * d;
            count += 3;
        }
    }
    // Equal pictures would divide by zero below, so they get a value above every threshold used
    // here. An empty area ends here too, which is why the caller first asserts that it has a
    // drawing.
    if (sum == 0)
        return 99;
    // A mean squared error of 103, about 10 levels per channel, gives 10 * log10(65025 / 103),
    // close to 28 dB.
    return 10 * std::log10(255.0 * 255.0 / (sum / double(count)));
}

// The options go to cjpeg as they are, and the test also looks in them for "-grayscale" and "-rgb"
// to choose what it expects. `size` is both the size of the source and the size the output must
// have.
struct Source {
    const char *name;
    QStringList cjpegOptions;
    QSize size;
};

class LosslessJpegSources : public ::testing::TestWithParam<Source> {};

// Compares the output with its source twice, by coefficients and by decoded pixels, and then with
// a drawing made the usual way. The coefficients tell which areas may differ; the pixels must
// agree in the rest.
TEST_P(LosslessJpegSources, KeepsEveryBlockOutsideTheWatermarksAndDrawsThemInside)
{
    const Source &s = GetParam();
    QTemporaryDir dir;
    const QString ppm = grainyPpm(dir, s.size.width(), s.size.height());
    const QString source = runCjpeg(dir, ppm, s.cjpegOptions, QStringLiteral("source.jpg"));
    const QList<Watermark> list = twoWatermarks(dir);

    LosslessJpeg job;
    job.sourcePath = source;
    job.filePath = dir.filePath(QStringLiteral("out.jpg"));
    job.watermarks = list;
    job.context = contextFor(source, s.size);
    job.dpi = 300;
    const LosslessJpegResult result = writeLosslessJpeg(job);
    ASSERT_EQ(result.outcome, LosslessJpegResult::Written) << result.message.toStdString();
    // At least one block must be coded anew, or nothing was drawn. Fewer than half may be, or the
    // photo was in effect encoded again.
    EXPECT_GT(result.recodedBlocks, 0);
    EXPECT_LT(result.recodedBlocks, result.totalBlocks / 2);

    // Where the photo-at-a-time path draws, in stored pixels.
    DecodedPhoto decoded = decodePhoto(source);
    ASSERT_FALSE(decoded.image.isNull());
    const QImage plain = decoded.image.convertToFormat(QImage::Format_RGB32);
    const QImage drawn = renderWatermarkedPhoto(plain, 0, std::nullopt, list, job.context)
                             .convertToFormat(QImage::Format_RGB32);
    const QRect drawing = RenderingTest::changedBounds(plain, drawn);
    // With an empty rectangle `psnr` would return 99 and no pixel could be missing, so the checks
    // inside the drawing would pass on nothing.
    ASSERT_FALSE(drawing.isEmpty());

    // Blocks coded anew lie within a MCU of the drawing.
    const QRect near = drawing.adjusted(-32, -32, 32, 32);
    // The whole block must lie inside, including 4:2:0 chroma blocks 16 pixels wide.
    for (const QRect &block : changedBlocks(source, job.filePath))
        EXPECT_TRUE(near.contains(block)) << block.x() << "," << block.y();

    const QImage before = djpeg(source);
    const QImage after = djpeg(job.filePath);
    ASSERT_EQ(after.size(), s.size);
    QRegion changedPixels;
    for (const QRect &block : changedBlocks(source, job.filePath))
        changedPixels += block.adjusted(-2, -2, 2, 2); // chroma upsampling reaches one sample
    int differentOutside = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            // Both files go through the same decoder, so unchanged coefficients must give
            // identical pixels. No tolerance is needed, and none is given.
            if (!changedPixels.contains(QPoint(x, y)) && before.pixel(x, y) != after.pixel(x, y))
                ++differentOutside;
        }
    }
    EXPECT_EQ(differentOutside, 0);

    // Inside, the drawing as the usual path gives it, within quantisation.
    const bool grey = s.cjpegOptions.contains(QStringLiteral("-grayscale"));
    // A greyscale file cannot hold the yellow text or the blue logo, so the expected drawing loses
    // its colours the same way before it is compared.
    const QImage expected =
        grey
            ? drawn.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32)
            : drawn;
    EXPECT_GT(psnr(after, expected, drawing), 28.0);
    // The ratio above is a mean over the whole rectangle and could hide a lost letter stroke. This
    // counts pixels the drawing changes by more than 120 while the output stays within 40 of the
    // source: a channel going from 100 to 230 but written as 130 counts as missing.
    int missing = 0;
    for (int y = drawing.top(); y <= drawing.bottom(); ++y) {
        for (int x = drawing.left(); x <= drawing.right(); ++x) {
            if (channelDifference(expected.pixel(x, y), before.pixel(x, y)) > 120 &&
                channelDifference(after.pixel(x, y), before.pixel(x, y)) < 40)
                ++missing;
        }
    }
    EXPECT_LT(missing, 5);

    // Resolution and the coding mode are the source's.
    const QString info = runExiftool({QStringLiteral("-s3"), QStringLiteral("-JFIF:XResolution"),
                                      QStringLiteral("-EncodingProcess"), job.filePath});
    // Just the coding mode, which is the last line of `info`. Comparing the ends works whether or
    // not a resolution line comes before it.
    const QString sourceInfo =
        runExiftool({QStringLiteral("-s3"), QStringLiteral("-EncodingProcess"), source});
    // A JPEG coded in RGB has no JFIF marker to state it in.
    if (!s.cjpegOptions.contains(QStringLiteral("-rgb"))) {
        // The 300 is `job.dpi`, and the line break keeps a value such as 3000 from passing.
        EXPECT_TRUE(info.startsWith(QStringLiteral("300\n"))) << info.toStdString();
    }
    EXPECT_TRUE(info.endsWith(sourceInfo)) << info.toStdString() << sourceInfo.toStdString();
}

// The samplings change the MCU: 2x2 makes it 16 by 16 pixels, 2x1 16 by 8 and 1x1 8 by 8. 320 by
// 240 is a whole number of MCUs in each of them, while 301 by 227 leaves partly filled blocks at
// the right and bottom edges.
INSTANTIATE_TEST_SUITE_P(
    Samplings, LosslessJpegSources,
    ::testing::Values(
        Source{"baseline 4:2:0", {QStringLiteral("-sample"), QStringLiteral("2x2")}, {320, 240}},
        Source{"baseline 4:2:2", {QStringLiteral("-sample"), QStringLiteral("2x1")}, {320, 240}},
        Source{"baseline 4:4:4", {QStringLiteral("-sample"), QStringLiteral("1x1")}, {320, 240}},
        Source{"greyscale", {QStringLiteral("-grayscale")}, {320, 240}},
        Source{"RGB coded", {QStringLiteral("-rgb")}, {320, 240}},
        Source{"progressive 4:2:0",
               {QStringLiteral("-progressive"), QStringLiteral("-sample"), QStringLiteral("2x2")},
               {320, 240}},
        Source{"restart markers", {QStringLiteral("-restart"), QStringLiteral("1")}, {320, 240}},
        // Tables made for the photo lack the codes of symbols it never uses.
        Source{"optimised Huffman tables",
               {QStringLiteral("-optimize"), QStringLiteral("-quality"), QStringLiteral("98")},
               {320, 240}},
        Source{"size off the MCU grid",
               {QStringLiteral("-quality"), QStringLiteral("80")},
               {301, 227}}));

} // namespace
