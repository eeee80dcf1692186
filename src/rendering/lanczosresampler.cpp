/*
 * Resizes an image in two passes, across and then down; the two public functions differ mainly in
 * the scale, offset and edge rule they hand to one shared routine. That routine builds the taps of
 * each axis once, then cuts the output into bands of rows. A band filters the source rows it needs
 * into a 16-bit buffer of its own and combines them into its own output rows, so bands share only
 * the plan and do not depend on each other's order.
 */
#include "rendering/lanczosresampler.h"

#include "rendering/canvaslimits.h"
#include "rendering/lanczostaps.h"
#include "rendering/rowbands.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Output rows per band: each band filters its source rows across once, and
// the rows its neighbours also need are filtered twice, so bands must be
// tall next to the kernel.
constexpr int kBandRows = 64;

struct Plan {
    const QImage *source;
    QImage *output;
    LanczosTaps across;
    LanczosTaps down;
    bool opaque;
};

void filterBand(const Plan &plan, int firstRow, int endRow)
{
    const int outWidth = plan.output->width();
    const int count = plan.down.count;
    // `first` never falls from one output row to the next, so the band's first row gives the top
    // of the source span.
    const int top = plan.down.first[size_t(firstRow)];
    int bottom = top;
    for (int y = firstRow; y < endRow; ++y)
        bottom = std::max(bottom, plan.down.first[size_t(y)] + count);
    const size_t stride = size_t(outWidth) * 4;
    std::vector<int16_t> filtered(size_t(bottom - top) * stride);
    for (int y = top; y < bottom; ++y)
        lanczosFilterRowAcross(plan.across, plan.source->constScanLine(y), outWidth,
                               filtered.data() + size_t(y - top) * stride);

    std::vector<const int16_t *> rows(size_t(count) + 1);
    for (int y = firstRow; y < endRow; ++y) {
        for (int k = 0; k < count; ++k)
            rows[size_t(k)] =
                filtered.data() + size_t(plan.down.first[size_t(y)] - top + k) * stride;
        // The SSE2 path of lanczosFilterRowDown takes rows in pairs, so an odd count makes it load
        // one row more. That row's weight is zero, but the pointer must still be readable.
        rows[size_t(count)] = rows[size_t(count) - 1];
        lanczosFilterRowDown(plan.down, y, rows.data(), outWidth, plan.opaque,
                             reinterpret_cast<uint32_t *>(plan.output->scanLine(y)));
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

    const Plan plan{
        &source, &output, lanczosTaps(source.width(), size.width(), scaleX, offsetX, extendEdges),
        lanczosTaps(source.height(), size.height(), scaleY, offsetY, extendEdges), opaque};
    // Rounded up: 130 rows make 3 bands, the last holding rows 128 and 129.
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
    // Written as negations so that a NaN width or height is turned away too.
    if (image.isNull() || !(target.width() > 0) || !(target.height() > 0))
        return QImage();
    // The fraction cut off here returns as the offset: a target from 10.25 to 14.75 gives left 10,
    // width 5 and offset 0.25.
    const double left = std::floor(target.left());
    const double top = std::floor(target.top());
    const double width = std::ceil(target.right()) - left;
    const double height = std::ceil(target.bottom()) - top;
    if (width > 65535 || height > 65535 || std::fabs(left) > 1e9 || std::fabs(top) > 1e9)
        return QImage();
    *topLeft = QPoint(int(left), int(top));
    // An image without alpha would get an opaque output, in which partly covered edge pixels could
    // not fade out.
    const QImage pixels = image.hasAlphaChannel()
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return resampled(pixels, QSize(int(width), int(height)), target.width() / image.width(),
                     target.left() - left, target.height() / image.height(), target.top() - top,
                     false);
}
