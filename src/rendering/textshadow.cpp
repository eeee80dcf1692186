/*
 * Turns glyph coverage into a tinted blurred image in two separate steps. The blur works in place
 * on one byte per pixel, running its row passes first and then its column passes, both built on
 * sliding window sums. The tint then maps each blurred byte through a 256-entry table into a new
 * premultiplied image, so colour and opacity never affect the blur.
 */
#include "rendering/textshadow.h"

#include "rendering/gaussianblur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// One box pass of radius r along every row, zero outside. Integer running
// sums are exact enough for 8-bit coverage and much cheaper than floats.
void boxRows(QImage &plane, int r)
{
    const int w = plane.width();
    // The reciprocal is rounded down, so a full window cannot exceed 255: with r = 1 it is 21845,
    // and three pixels of 255 give 765 * 21845, which rounds to 255.
    const uint32_t scale = (1u << 16) / uint32_t(2 * r + 1);
    std::vector<uchar> source(static_cast<size_t>(w));
    for (int y = 0; y < plane.height(); ++y) {
        uchar *line = plane.scanLine(y);
        // The row is overwritten as it is read, and the window still has to subtract original
        // values up to r pixels behind x.
        std::copy(line, line + w, source.begin());
        uint32_t sum = 0;
        // The window for x = 0 holds only pixels 0 to r; a row shorter than that is summed whole.
        for (int i = 0; i <= std::min(r, w - 1); ++i)
            sum += source[size_t(i)];
        for (int x = 0; x < w; ++x) {
            line[x] = uchar((sum * scale + (1u << 15)) >> 16);
            if (x + r + 1 < w)
                sum += source[size_t(x + r + 1)];
            if (x - r >= 0)
                sum -= source[size_t(x - r)];
        }
    }
}

// The same down every column, a whole row of running sums at a time.
void boxColumns(QImage &plane, int r)
{
    const int w = plane.width(), h = plane.height();
    const uint32_t scale = (1u << 16) / uint32_t(2 * r + 1);
    // A deep copy for the same reason as in boxRows: rows leaving the window have already been
    // overwritten in the plane.
    const QImage source = plane.copy();
    std::vector<uint32_t> sum(static_cast<size_t>(w), 0);
    for (int i = 0; i <= std::min(r, h - 1); ++i) {
        const uchar *row = source.constScanLine(i);
        for (int x = 0; x < w; ++x)
            sum[size_t(x)] += row[x];
    }
    for (int y = 0; y < h; ++y) {
        uchar *out = plane.scanLine(y);
        for (int x = 0; x < w; ++x)
            out[x] = uchar((sum[size_t(x)] * scale + (1u << 15)) >> 16);
        if (y + r + 1 < h) {
            const uchar *add = source.constScanLine(y + r + 1);
            for (int x = 0; x < w; ++x)
                sum[size_t(x)] += add[x];
        }
        if (y - r >= 0) {
            const uchar *sub = source.constScanLine(y - r);
            for (int x = 0; x < w; ++x)
                sum[size_t(x)] -= sub[x];
        }
    }
}

} // namespace

void gaussianBlurAlpha(QImage &coverage, double sigma)
{
    // Written as a negated comparison so that a NaN sigma also leaves the image untouched.
    if (coverage.isNull() || coverage.format() != QImage::Format_Alpha8 || !(sigma > 0))
        return;
    // Three box passes each way approximate the Gaussian.
    const auto radii = GaussianBlur::boxRadii(sigma);
    for (int r : radii) {
        if (r > 0)
            boxRows(coverage, r);
    }
    for (int r : radii) {
        if (r > 0)
            boxColumns(coverage, r);
    }
}

QImage tintCoverage(const QImage &coverage, const QColor &colour, double opacity)
{
    QImage result(coverage.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    result.setDotsPerMeterX(coverage.dotsPerMeterX());
    result.setDotsPerMeterY(coverage.dotsPerMeterY());
    const QColor rgb = colour.isValid() ? colour.toRgb() : QColor(Qt::black);
    const double a = std::clamp(opacity, 0.0, 1.0);
    // Coverage has 256 levels, so the tinted pixel of each level is computed once.
    std::array<QRgb, 256> tint{};
    // Premultiplied pixels need each channel scaled by alpha: level 128 at opacity 0.5 gives alpha
    // 0.251, so white becomes 64 in all four channels.
    for (int level = 0; level < 256; ++level) {
        const double alpha = level * a / 255.0;
        tint[size_t(level)] =
            qRgba(int(std::lround(rgb.redF() * 255 * alpha)),
                  int(std::lround(rgb.greenF() * 255 * alpha)),
                  int(std::lround(rgb.blueF() * 255 * alpha)), int(std::lround(255 * alpha)));
    }
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar *c = coverage.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < coverage.width(); ++x)
            out[x] = tint[c[x]];
    }
    return result;
}
