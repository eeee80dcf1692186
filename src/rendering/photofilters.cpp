/*
 * Applies a numbered colour preset to a whole photo or to a slice of its rows. `chainFor` turns
 * the number into a chain through `ChainBuilder`, and `filterBand` reads a band, runs the chain
 * and writes the band back. `ApplyFilter` does this from a source into a new image, while
 * `ApplyFilterToRows` works in place on the calling thread. Bands carry their row number within
 * the photo and the photo's full size, so position-dependent steps give a slice the same result as
 * the whole.
 */
#include "rendering/photofilters.h"

#include "rendering/filtersteps.h"
#include "rendering/linearband.h"
#include "rendering/rowbands.h"
#include "rendering/srgbcurve.h"

#include <QColorSpace>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

// Every preset is a chain of per-pixel steps in linear light. Each step depends
// only on the pixel and its position, so the whole chain runs band by band:
// convert a band of rows to floats, run every step, write the band back, with
// bands spread over all cores. Values stay unclamped until the write-back, so
// a later step sees what an earlier one produced beyond 0..1.

namespace {

using FilterSteps::coefficients;
using Step = std::function<void(LinearBand &)>;

// Bands on several threads share one chain and call its steps at the same time, so a step must
// keep no changing state of its own.
struct Chain {
    bool sepiaFirst = false; // the sepia step works on the 8-bit pixels
    std::vector<Step> steps;
};

// Collects a preset's steps. Consecutive affine steps (colour controls, linear
// cross polynomials) are composed into one matrix, which gives the same values
// as running them one after the other, unclamped, at a fraction of the cost.
class ChainBuilder {
public:
    ChainBuilder &sepia()
    {
        // Only sets a flag: `readBand` runs sepia before the linear conversion, so it comes first
        // wherever it is called in the chain.
        chain_.sepiaFirst = true;
        return *this;
    }
    ChainBuilder &polynomial(float r, float g, float b)
    {
        // Each channel is scaled by its own factor and takes nothing from the other two.
        const auto red = coefficients(r, 0, 0, 0);
        const auto green = coefficients(0, g, 0, 0);
        const auto blue = coefficients(0, 0, b, 0);
        return polynomial(red, green, blue);
    }
    ChainBuilder &polynomial(const FilterSteps::PolynomialCoefficients &red,
                             const FilterSteps::PolynomialCoefficients &green,
                             const FilterSteps::PolynomialCoefficients &blue)
    {
        if (FilterSteps::isAffine(red, green, blue))
            return matrix(FilterSteps::polynomialMatrix(red, green, blue));
        // Captures by value, because the referenced coefficients are gone by the time the step
        // runs.
        return step(
            [=](LinearBand &band) { FilterSteps::crossPolynomial(band, red, green, blue); });
    }
    ChainBuilder &controls(float contrast, float brightness, float saturation)
    {
        // The argument order differs: `controls` takes contrast first, `colorControls` takes
        // saturation first.
        return matrix(FilterSteps::colorControls(saturation, brightness, contrast));
    }
    ChainBuilder &greyscale() { return controls(1.0f, 0.0f, 0.0f); }
    // Centres on the whole photo, not on the band. Dividing by 2.0f keeps the half pixel of odd
    // sizes: a width of 4001 gives 2000.5.
    ChainBuilder &keyhole(int w, int h)
    {
        // The vignette's own default falloff is 0.5.
        return step([=](LinearBand &band) {
            FilterSteps::vignette(band, w / 2.0f, h / 2.0f, w / 2.0f, 0.8f, 0.5f);
        });
    }
    ChainBuilder &haze(int w, int h)
    {
        return step([=](LinearBand &band) {
            FilterSteps::radialWhiteOver(band, w / 2.0f, h / 2.0f, 0.1f * h + 0.5f * h, float(w));
        });
    }
    // The flush matters for chains that end in a matrix. Preset 8 is nothing but a matrix and
    // would otherwise come out with no steps.
    Chain build()
    {
        flush();
        return chain_;
    }

private:
    ChainBuilder &matrix(const ColourMatrix &m)
    {
        // The earlier matrix goes first, as composing matrices depends on their order.
        pending_ = pending_ ? pending_->then(m) : m;
        return *this;
    }
    ChainBuilder &step(Step s)
    {
        // Emits the colour matrix collected so far, so that it runs before this step and doesn't
        // merge with matrices added after it.
        flush();
        chain_.steps.push_back(std::move(s));
        return *this;
    }
    void flush()
    {
        if (!pending_)
            return;
        const ColourMatrix m = *pending_;
        chain_.steps.push_back([m](LinearBand &band) { FilterSteps::applyMatrix(band, m); });
        pending_.reset();
    }

    Chain chain_;
    // Product of the affine steps collected since the last flush; empty when there are none.
    std::optional<ColourMatrix> pending_;
};

// `w` and `h` are the size of the whole photo, even when only some of its rows are filtered; the
// keyhole and haze are placed by them.
Chain chainFor(int32_t number, int w, int h)
{
    ChainBuilder b;
    switch (number) {
    case 1:
        return b.polynomial(4.0f, 1.0f, 4.0f).build();
    case 2:
        // Relies on unclamped values: 0.4 rises to 1.4 in the first step, and the controls still
        // see 1.4 rather than 1.
        return b.polynomial(3.5f, 3.5f, 3.5f).controls(1.0f, -0.08f, 1.08f).build();
    case 3:
        return b.polynomial(3.5f, 3.4f, 3.4f).greyscale().keyhole(w, h).build();
    case 4:
        return b.controls(1.0f, 0.03f, 0.99f).build();
    case 5:
        return b.polynomial(3.5f, 3.5f, 3.5f).build();
    case 6: {
        // Applied twice: the first result is the input of the second.
        const auto red = coefficients(0, 0.5f, 0, 0);
        const auto green = coefficients(1, 1, 1, 0);
        const auto blue = coefficients(0, 0.5f, 0, 0);
        // Linear (0.2, 0.4, 0.2) becomes (0.2, 0.8, 0.2) and then (0.4, 1.2, 0.4); the green above
        // 1 is cut only at the write-back.
        return b.polynomial(red, green, blue).polynomial(red, green, blue).build();
    }
    case 7:
        return b.polynomial(4.5f, 4.5f, 4.5f).greyscale().keyhole(w, h).build();
    case 8:
        return b.greyscale().build();
    case 9:
        // The haze comes first, so the contrast change acts on it too, unlike the plain haze of
        // preset 13.
        return b.haze(w, h).controls(1.04f, 0.0f, 1.0f).build();
    case 11:
        return b.sepia().controls(1.025f, 0.0f, 1.0f).build();
    case 12:
        return b.keyhole(w, h).build();
    case 13:
        return b.haze(w, h).build();
    default:
        return {};
    }
}

// `image` holds the photo's rows from row `top` on (0: the whole photo).
template <QImage::Format F>
void readBand(const QImage &image, int top, bool sepiaFirst, std::vector<QRgb> &row,
              LinearBand &band)
{
    const float *toLinear = SrgbCurve::toLinearTable();
    for (int y = 0; y < band.rows; ++y) {
        // `band.firstRow` counts in photo rows and `image` starts at row `top`: photo row 1000
        // with `top` 960 is row 40 of `image`.
        const QRgb *line =
            reinterpret_cast<const QRgb *>(image.constScanLine(band.firstRow - top + y));
        // The curve and sepia need straight colours, so premultiplied pixels are divided by their
        // alpha first. The work happens in `row`, which leaves the source pixels alone; other
        // pixels are read straight from the image.
        if (F == QImage::Format_ARGB32_Premultiplied || sepiaFirst) {
            for (int x = 0; x < band.width; ++x)
                row[size_t(x)] =
                    F == QImage::Format_ARGB32_Premultiplied ? qUnpremultiply(line[x]) : line[x];
            if (sepiaFirst)
                FilterSteps::sepia(row.data(), band.width);
            line = row.data();
        }
        const size_t base = size_t(y) * size_t(band.width);
        float *__restrict r = band.r.data() + base;
        float *__restrict g = band.g.data() + base;
        float *__restrict b = band.b.data() + base;
        float *__restrict a = band.a.data() + base;
        for (int x = 0; x < band.width; ++x) {
            r[x] = toLinear[qRed(line[x])];
            g[x] = toLinear[qGreen(line[x])];
            b[x] = toLinear[qBlue(line[x])];
            // The top byte of an RGB32 pixel isn't alpha, so the pixel is taken as opaque.
            a[x] = F == QImage::Format_RGB32 ? 1.0f : float(qAlpha(line[x])) * (1.0f / 255.0f);
        }
    }
}

template <QImage::Format F> void writeBand(const LinearBand &band, int top, QImage &out)
{
    const uint8_t *encode = SrgbCurve::encodeTable();
    for (int y = 0; y < band.rows; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(band.firstRow - top + y));
        const size_t base = size_t(y) * size_t(band.width);
        const float *r = band.r.data() + base;
        const float *g = band.g.data() + base;
        const float *b = band.b.data() + base;
        const float *a = band.a.data() + base;
        for (int x = 0; x < band.width; ++x) {
            // Clamps to 0..1 and rounds to the nearest byte, 0.5 giving 128. The order of the
            // comparisons turns NaN into 0.
            const int alpha =
                F == QImage::Format_RGB32
                    ? 255
                    : int((a[x] > 0.0f ? (a[x] < 1.0f ? a[x] : 1.0f) : 0.0f) * 255.0f + 0.5f);
            const QRgb pixel =
                qRgba(SrgbCurve::encode(encode, r[x]), SrgbCurve::encode(encode, g[x]),
                      SrgbCurve::encode(encode, b[x]), alpha);
            // Multiplies the alpha back in after encoding, mirroring the division in `readBand`.
            line[x] = F == QImage::Format_ARGB32_Premultiplied ? qPremultiply(pixel) : pixel;
        }
    }
}

// Rows [firstRow, endRow) of a photo of `photo` pixels, read from `source`
// and written to `out` (which may be `source`), both holding the photo's rows
// from row `top` on.
template <QImage::Format F>
void filterBand(const QImage &source, QImage &out, int top, const QSize &photo, const Chain &chain,
                int firstRow, int endRow)
{
    // One band's buffers per thread, reused for all its bands.
    thread_local LinearBand band;
    thread_local std::vector<QRgb> row;
    // The buffers may still hold another band or even another photo, so the size and all three
    // position fields are set anew each time.
    band.resize(source.width(), endRow - firstRow);
    band.firstRow = firstRow;
    band.imageWidth = photo.width();
    band.imageHeight = photo.height();
    row.resize(size_t(source.width()));
    // The whole band is read before any of it is written, which is what allows `source` and `out`
    // to be the same image.
    readBand<F>(source, top, chain.sepiaFirst, row, band);
    for (const Step &step : chain.steps)
        step(band);
    writeBand<F>(band, top, out);
}

template <QImage::Format F> void filterRows(const QImage &source, const Chain &chain, QImage &out)
{
    forEachRowBand(source.height(), source.width(), [&](int firstRow, int endRow) {
        filterBand<F>(source, out, 0, source.size(), chain, firstRow, endRow);
    });
}

QImage workingCopy(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        // Shares its pixels with the caller's image, so the result must only be read.
        return image;
    default:
        return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
    }
}

} // namespace

bool HasFilterPreset(int32_t number)
{
    // Has to agree with the cases in `chainFor`: a number accepted here without a case there would
    // get an empty chain.
    return number >= 1 && number <= 13 && number != 10;
}

QImage ApplyFilter(int32_t number, const QImage &image)
{
    if (!HasFilterPreset(number))
        return image;
    const QImage source = workingCopy(image);
    if (source.isNull())
        return QImage();
    // A separate image is needed because `source` may share its pixels with the caller's. It keeps
    // the source's format, so each template reads and writes the same layout.
    QImage out(source.size(), source.format());
    if (out.isNull())
        return QImage();
    out.setDotsPerMeterX(source.dotsPerMeterX());
    out.setDotsPerMeterY(source.dotsPerMeterY());
    out.setColorSpace(source.colorSpace());

    const Chain chain = chainFor(number, source.width(), source.height());
    // The format is picked once here, and inside the templates the format tests are constants
    // rather than per-pixel decisions.
    switch (source.format()) {
    case QImage::Format_RGB32:
        filterRows<QImage::Format_RGB32>(source, chain, out);
        break;
    case QImage::Format_ARGB32:
        filterRows<QImage::Format_ARGB32>(source, chain, out);
        break;
    // Premultiplied ARGB is the only format left after `workingCopy`.
    default:
        filterRows<QImage::Format_ARGB32_Premultiplied>(source, chain, out);
        break;
    }
    return out;
}

void ApplyFilterToRows(int32_t number, QImage &rows, int top, const QSize &photo)
{
    // Rows that don't fit the photo or aren't RGB32 are left untouched, without any report to the
    // caller.
    if (!HasFilterPreset(number) || rows.isNull() || rows.format() != QImage::Format_RGB32 ||
        rows.width() != photo.width() || top < 0 || top + rows.height() > photo.height())
        return;
    const Chain chain = chainFor(number, photo.width(), photo.height());
    // Bands of about the size ApplyFilter's workers take, on this thread.
    const int step = std::max(1, (1 << 16) / std::max(1, rows.width()));
    for (int y = 0; y < rows.height(); y += step) {
        // Both bounds are photo rows. With `top` 960 and 40 rows of width 4000, the bands are 960
        // to 976, 976 to 992 and 992 to 1000, each end excluded.
        filterBand<QImage::Format_RGB32>(rows, rows, top, photo, chain, top + y,
                                         top + std::min(rows.height(), y + step));
    }
}

// The numbers are those of `chainFor`, so a new preset needs an entry here, there and in
// `HasFilterPreset`.
QString GetFilterName(int32_t number)
{
    switch (number) {
    case 1:
        return QStringLiteral("Bubblegum");
    case 2:
        return QStringLiteral("Delhi");
    case 3:
        return QStringLiteral("Earth");
    case 4:
        return QStringLiteral("Evening");
    case 5:
        return QStringLiteral("Lumina");
    case 6:
        return QStringLiteral("Matrix");
    case 7:
        return QStringLiteral("Old TV");
    case 8:
        return QStringLiteral("Paris");
    case 9:
        return QStringLiteral("Rome");
    case 11:
        return QStringLiteral("Vintage");
    case 12:
        return QStringLiteral("Keyhole");
    case 13:
        return QStringLiteral("Haze");
    default:
        return QStringLiteral("None");
    }
}
