#include "rendering/textshadow.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::vector<float> gaussianKernel(double sigma)
{
    const int radius = std::max(1, int(std::ceil(sigma * 3)));
    std::vector<float> kernel(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const double v = std::exp(-(i * i) / (2 * sigma * sigma));
        kernel[size_t(i + radius)] = float(v);
        sum += v;
    }
    for (float &v : kernel)
        v = float(v / sum);
    return kernel;
}

// One pass along rows (step 1) or columns (step = bytes per line).
void blurPass(uchar *data, int count, int length, qsizetype lineStep, qsizetype pixelStep,
              const std::vector<float> &kernel)
{
    const int radius = int(kernel.size() / 2);
    std::vector<float> source(static_cast<size_t>(length));
    for (int n = 0; n < count; ++n) {
        uchar *first = data + n * lineStep;
        for (int i = 0; i < length; ++i)
            source[size_t(i)] = first[i * pixelStep];
        for (int i = 0; i < length; ++i) {
            const int lo = std::max(0, i - radius), hi = std::min(length - 1, i + radius);
            float acc = 0;
            for (int j = lo; j <= hi; ++j)
                acc += source[size_t(j)] * kernel[size_t(j - i + radius)];
            first[i * pixelStep] = uchar(std::min(255.0f, acc + 0.5f));
        }
    }
}

} // namespace

void gaussianBlurAlpha(QImage &coverage, double sigma)
{
    if (coverage.isNull() || coverage.format() != QImage::Format_Alpha8 || !(sigma > 0))
        return;
    const auto kernel = gaussianKernel(sigma);
    const qsizetype bpl = coverage.bytesPerLine();
    uchar *bits = coverage.bits();
    blurPass(bits, coverage.height(), coverage.width(), bpl, 1, kernel);
    blurPass(bits, coverage.width(), coverage.height(), 1, bpl, kernel);
}

QImage tintCoverage(const QImage &coverage, const QColor &colour, double opacity)
{
    QImage result(coverage.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    result.setDotsPerMeterX(coverage.dotsPerMeterX());
    result.setDotsPerMeterY(coverage.dotsPerMeterY());
    const QColor rgb = colour.toRgb();
    const double a = std::clamp(opacity, 0.0, 1.0);
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar *c = coverage.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < coverage.width(); ++x) {
            const double alpha = c[x] * a / 255.0;
            out[x] =
                qRgba(int(std::lround(rgb.redF() * 255 * alpha)),
                      int(std::lround(rgb.greenF() * 255 * alpha)),
                      int(std::lround(rgb.blueF() * 255 * alpha)), int(std::lround(255 * alpha)));
        }
    }
    return result;
}
