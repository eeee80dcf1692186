// Fine detail reduced through the batch must come out as an even grey, as a
// full-resolution Lanczos reduction gives it, whatever the photo's chroma
// subsampling: no bands folded back from a reduced decode. ImageMagick's
// -resize of the same JPEG is the yardstick.
#include "batch/photopipeline.h"
#include "batchtestsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 2400;
constexpr int kHeight = 480;

// Grey level of column x: stripes of period 3 (two black, one white), or a
// chirp from 0 to 0.5 cycles per pixel across the width.
int stripes(int x)
{
    return x % 3 < 2 ? 0 : 255;
}

int chirp(int x)
{
    return int(std::lround(127.5 + 127.5 * std::cos(M_PI * double(x) * x / (2.0 * kWidth))));
}

// A colour JPEG of the pattern, with `sampling` as cjpeg takes it.
bool writePatternJpeg(const std::function<int(int)> &level, const QString &sampling,
                      const QString &path)
{
    QByteArray row;
    for (int x = 0; x < kWidth; ++x)
        row.append(3, char(level(x)));
    QByteArray ppm = QByteArrayLiteral("P6 ") + QByteArray::number(kWidth) + ' ' +
                     QByteArray::number(kHeight) + QByteArrayLiteral(" 255\n");
    for (int y = 0; y < kHeight; ++y)
        ppm += row;
    const ProgramRun run =
        runProgram(QStringLiteral("/usr/bin/cjpeg"),
                   {QStringLiteral("-quality"), QStringLiteral("95"), QStringLiteral("-sample"),
                    sampling, QStringLiteral("-outfile"), path},
                   ppm);
    return run.exitCode == 0 && QFile::exists(path);
}

// The standard deviation of the column means, rows and columns 8 px from the
// edges left out, over the columns from `first` on.
double columnMeanDeviation(const QImage &image, int first)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    std::vector<double> means;
    for (int x = std::max(first, 8); x < grey.width() - 8; ++x) {
        double sum = 0;
        for (int y = 8; y < grey.height() - 8; ++y)
            sum += grey.constScanLine(y)[x];
        means.push_back(sum / (grey.height() - 16));
    }
    double mean = 0;
    for (double m : means)
        mean += m;
    mean /= double(means.size());
    double variance = 0;
    for (double m : means)
        variance += (m - mean) * (m - mean);
    return std::sqrt(variance / double(means.size()));
}

struct MoireCase {
    const char *pattern;
    std::function<int(int)> level;
    const char *sampling;
    int longerSide;
};

TEST(ResizeMoire, FineDetailFromJpegComesOutEven)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const MoireCase cases[] = {
        {"stripes", stripes, "1x1", 1000}, {"stripes", stripes, "2x2", 1000},
        {"stripes", stripes, "1x1", 500},  {"stripes", stripes, "2x2", 500},
        {"chirp", chirp, "1x1", 1000},     {"chirp", chirp, "2x2", 1000},
        {"chirp", chirp, "1x1", 500},      {"chirp", chirp, "2x2", 500},
    };
    for (const MoireCase &c : cases) {
        const QString name = QStringLiteral("%1-%2-%3")
                                 .arg(QLatin1String(c.pattern), QLatin1String(c.sampling))
                                 .arg(c.longerSide)
                                 .replace(QLatin1Char('x'), QLatin1Char('_'));
        const QString source = dir.filePath(name + QStringLiteral(".jpg"));
        ASSERT_TRUE(writePatternJpeg(c.level, QLatin1String(c.sampling), source))
            << name.toStdString();
        const QString out = dir.filePath(name);
        QDir().mkpath(out);
        PhotoJob job;
        job.sourcePath = source;
        job.listCount = 1;
        job.options.OutputPath = out;
        job.options.OutputFormat = QStringLiteral("png");
        job.options.ResizeImage = true;
        job.options.ResizeType = ResizeLongerSide;
        job.options.LongestsideSize = c.longerSide;
        job.options.AspectRatio = true;
        const PhotoOutcome result = processPhoto(job);
        ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
        const QImage ours(result.outputPath);
        ASSERT_EQ(ours.width(), c.longerSide);

        const QString reference = dir.filePath(name + QStringLiteral("-im.png"));
        ASSERT_EQ(runProgram(QStringLiteral("/usr/bin/convert"),
                             {source, QStringLiteral("-resize"),
                              QString::number(c.longerSide) + QLatin1Char('x'), reference})
                      .exitCode,
                  0);
        const QImage theirs(reference);
        ASSERT_EQ(theirs.size(), ours.size());

        // The chirp must be flat where its frequency lies well above what the
        // output can hold: from 1.5 times the output's Nyquist limit on.
        const int first = QLatin1String(c.pattern) == QLatin1String("chirp")
                              ? int(std::ceil(1.5 * double(c.longerSide) * c.longerSide / kWidth))
                              : 0;
        const double want = columnMeanDeviation(theirs, first);
        const double got = columnMeanDeviation(ours, first);
        // Below a grey level the figure is the rounding of the column means.
        EXPECT_LE(got, std::max(2.0 * want, 0.75))
            << name.toStdString() << ": ours " << got << ", ImageMagick " << want;
    }
}

} // namespace
