#include "rendering/textshadow.h"

#include "rendering/gaussianblur.h"

#include <algorithm>
#include <cmath>
#include <vector>

void gaussianBlurAlpha(QImage &coverage, double sigma)
{
    if (coverage.isNull() || coverage.format() != QImage::Format_Alpha8 || !(sigma > 0))
        return;
    const int w = coverage.width(), h = coverage.height();
    std::vector<float> plane(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const uchar *line = coverage.constScanLine(y);
        std::copy(line, line + w, plane.begin() + ptrdiff_t(y) * w);
    }
    GaussianBlur::blurPlane(plane.data(), w, h, sigma);
    for (int y = 0; y < h; ++y) {
        uchar *line = coverage.scanLine(y);
        const float *values = plane.data() + ptrdiff_t(y) * w;
        for (int x = 0; x < w; ++x)
            line[x] = uchar(std::clamp(std::lround(values[x]), 0L, 255L));
    }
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
