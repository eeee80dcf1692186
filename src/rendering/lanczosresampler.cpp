#include "rendering/lanczosresampler.h"

#include "rendering/canvaslimits.h"
#include "rendering/rowbands.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double kLobes = 3;
// Output rows per band: each band filters its source rows across once, and
// the rows its neighbours also need are filtered twice, so bands must be
// tall next to the kernel.
constexpr int kBandRows = 64;

double lanczos3(double x)
{
    x = std::fabs(x);
    if (x < 1e-9)
        return 1;
    if (x >= kLobes)
        return 0;
    const double px = M_PI * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

// Output pixel i of one axis is the sum of `count` source pixels from
// first[i] on, weighted by weights[i * count + k].
struct AxisTaps {
    std::vector<int> first;
    std::vector<float> weights;
    int count = 1;
};

// `scale` output pixels per source pixel; source edge 0 lands on output
// position `offset`. Weights are normalised over the whole kernel: source
// pixels beyond the edge either repeat the edge pixel or count as
// transparent.
AxisTaps axisTaps(int in, int out, double scale, double offset, bool extendEdges)
{
    const double widen = std::max(1.0, 1.0 / scale);
    const double support = kLobes * widen;
    AxisTaps taps;
    taps.count = std::max(1, std::min(in, int(std::floor(2 * support)) + 2));
    taps.first.resize(size_t(out));
    taps.weights.assign(size_t(out) * size_t(taps.count), 0.0f);
    std::vector<double> w(size_t(taps.count));
    for (int d = 0; d < out; ++d) {
        const double centre = (d + 0.5 - offset) / scale - 0.5;
        const int lo = int(std::ceil(centre - support));
        const int hi = int(std::floor(centre + support));
        const int first = std::clamp(std::max(lo, 0), 0, in - taps.count);
        std::fill(w.begin(), w.end(), 0.0);
        double total = 0;
        for (int j = lo; j <= hi; ++j) {
            const double weight = lanczos3((j - centre) / widen);
            total += weight;
            int source = j;
            if (source < 0 || source >= in) {
                if (!extendEdges)
                    continue;
                source = std::clamp(source, 0, in - 1);
            }
            const int k = source - first;
            if (k >= 0 && k < taps.count)
                w[size_t(k)] += weight;
        }
        taps.first[size_t(d)] = first;
        float *const row = taps.weights.data() + size_t(d) * size_t(taps.count);
        if (total != 0) {
            for (int k = 0; k < taps.count; ++k)
                row[k] = float(w[size_t(k)] / total);
        }
    }
    return taps;
}

struct Plan {
    const QImage *source;
    QImage *output;
    AxisTaps across;
    AxisTaps down;
    bool opaque;
};

// The source rows from `top` to `bottom` filtered across, four floats a pixel.
void filterAcross(const Plan &plan, int top, int bottom, std::vector<float> *rows,
                  std::vector<float> *scratch)
{
    const QImage &source = *plan.source;
    const int inWidth = source.width();
    const int outWidth = plan.output->width();
    const int count = plan.across.count;
    rows->resize(size_t(bottom - top) * size_t(outWidth) * 4);
    scratch->resize(size_t(inWidth) * 4);
    float *const in = scratch->data();
    for (int y = top; y < bottom; ++y) {
        const uchar *bytes = source.constScanLine(y);
        for (int i = 0; i < inWidth * 4; ++i)
            in[i] = bytes[i];
        float *out = rows->data() + size_t(y - top) * size_t(outWidth) * 4;
        for (int x = 0; x < outWidth; ++x) {
            const float *w = plan.across.weights.data() + size_t(x) * size_t(count);
            const float *p = in + size_t(plan.across.first[size_t(x)]) * 4;
            float b = 0, g = 0, r = 0, a = 0;
            for (int k = 0; k < count; ++k, p += 4) {
                b += w[k] * p[0];
                g += w[k] * p[1];
                r += w[k] * p[2];
                a += w[k] * p[3];
            }
            out[0] = b;
            out[1] = g;
            out[2] = r;
            out[3] = a;
            out += 4;
        }
    }
}

uchar toByte(float value, float ceiling)
{
    return uchar(std::clamp(value + 0.5f, 0.0f, ceiling));
}

void filterBand(const Plan &plan, int firstRow, int endRow)
{
    const int outWidth = plan.output->width();
    const int count = plan.down.count;
    const int top = plan.down.first[size_t(firstRow)];
    int bottom = top;
    for (int y = firstRow; y < endRow; ++y)
        bottom = std::max(bottom, plan.down.first[size_t(y)] + count);
    std::vector<float> rows, scratch;
    filterAcross(plan, top, bottom, &rows, &scratch);

    const size_t stride = size_t(outWidth) * 4;
    std::vector<float> sum(stride);
    for (int y = firstRow; y < endRow; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const float *w = plan.down.weights.data() + size_t(y) * size_t(count);
        const float *row = rows.data() + size_t(plan.down.first[size_t(y)] - top) * stride;
        for (int k = 0; k < count; ++k, row += stride) {
            const float weight = w[k];
            if (weight == 0)
                continue;
            for (size_t i = 0; i < stride; ++i)
                sum[i] += weight * row[i];
        }
        uchar *out = plan.output->scanLine(y);
        for (int x = 0; x < outWidth; ++x, out += 4) {
            const float *p = sum.data() + size_t(x) * 4;
            // Ringing may push a premultiplied colour past its alpha.
            const uchar alpha = plan.opaque ? uchar(255) : toByte(p[3], 255.0f);
            out[0] = toByte(p[0], alpha);
            out[1] = toByte(p[1], alpha);
            out[2] = toByte(p[2], alpha);
            out[3] = alpha;
        }
    }
}

QImage resampled(const QImage &image, const QSize &size, double scaleX, double offsetX,
                 double scaleY, double offsetY, bool extendEdges)
{
    if (image.isNull() || size.isEmpty() || !canvasSizeAllowed(size.width(), size.height()))
        return QImage();
    const bool opaque = !image.hasAlphaChannel();
    const QImage::Format format =
        opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    const QImage source = image.format() == format ? image : image.convertToFormat(format);
    QImage output(size, format);
    if (source.isNull() || output.isNull())
        return QImage();
    output.setDotsPerMeterX(image.dotsPerMeterX());
    output.setDotsPerMeterY(image.dotsPerMeterY());
    output.setColorSpace(image.colorSpace());

    const Plan plan{&source, &output,
                    axisTaps(source.width(), size.width(), scaleX, offsetX, extendEdges),
                    axisTaps(source.height(), size.height(), scaleY, offsetY, extendEdges), opaque};
    const int bands = (size.height() + kBandRows - 1) / kBandRows;
    forEachRowBand(bands, size.width() * kBandRows, [&plan, &size](int firstBand, int endBand) {
        for (int band = firstBand; band < endBand; ++band)
            filterBand(plan, band * kBandRows, std::min(size.height(), (band + 1) * kBandRows));
    });
    return output;
}

} // namespace

QImage lanczosResized(const QImage &image, const QSize &size)
{
    if (image.isNull() || size.isEmpty())
        return QImage();
    return resampled(image, size, double(size.width()) / image.width(), 0,
                     double(size.height()) / image.height(), 0, true);
}

QImage lanczosPlaced(const QImage &image, const QRectF &target, QPoint *topLeft)
{
    if (image.isNull() || !(target.width() > 0) || !(target.height() > 0))
        return QImage();
    const double left = std::floor(target.left());
    const double top = std::floor(target.top());
    const double width = std::ceil(target.right()) - left;
    const double height = std::ceil(target.bottom()) - top;
    if (width > 65535 || height > 65535 || std::fabs(left) > 1e9 || std::fabs(top) > 1e9)
        return QImage();
    *topLeft = QPoint(int(left), int(top));
    const QImage pixels = image.hasAlphaChannel()
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return resampled(pixels, QSize(int(width), int(height)), target.width() / image.width(),
                     target.left() - left, target.height() / image.height(), target.top() - top,
                     false);
}
