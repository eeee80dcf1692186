#include "rendering/photofilters.h"

#include "rendering/filtersteps.h"
#include "rendering/linearband.h"
#include "rendering/rowbands.h"
#include "rendering/srgbcurve.h"

#include <QColorSpace>
#include <cmath>
#include <functional>
#include <vector>

// Every preset is a chain of per-pixel steps in linear light. Each step depends
// only on the pixel and its position, so the whole chain runs band by band:
// convert a band of rows to floats, run every step, write the band back, with
// bands spread over all cores. Values stay unclamped until the write-back, so
// a later step sees what an earlier one produced beyond 0..1.

namespace {

using FilterSteps::coefficients;
using Step = std::function<void(LinearBand &)>;

struct Chain {
    bool sepiaFirst = false; // the sepia step works on the 8-bit pixels
    std::vector<Step> steps;
};

Step polynomial(float r, float g, float b)
{
    const auto red = coefficients(r, 0, 0, 0);
    const auto green = coefficients(0, g, 0, 0);
    const auto blue = coefficients(0, 0, b, 0);
    return [=](LinearBand &band) { FilterSteps::crossPolynomial(band, red, green, blue); };
}

Step controls(float contrast, float brightness, float saturation)
{
    return [=](LinearBand &band) {
        FilterSteps::colorControls(band, saturation, brightness, contrast);
    };
}

Step greyscale()
{
    return controls(1.0f, 0.0f, 0.0f);
}

Step keyhole(int w, int h)
{
    // The vignette's own default falloff is 0.5.
    return [=](LinearBand &band) {
        FilterSteps::vignette(band, w / 2.0f, h / 2.0f, w / 2.0f, 0.8f, 0.5f);
    };
}

Step haze(int w, int h)
{
    return [=](LinearBand &band) {
        FilterSteps::radialWhiteOver(band, w / 2.0f, h / 2.0f, 0.1f * h + 0.5f * h, float(w));
    };
}

Chain chainFor(int32_t number, int w, int h)
{
    switch (number) {
    case 1:
        return {false, {polynomial(4.0f, 1.0f, 4.0f)}};
    case 2:
        return {false, {polynomial(3.5f, 3.5f, 3.5f), controls(1.0f, -0.08f, 1.08f)}};
    case 3:
        return {false, {polynomial(3.5f, 3.4f, 3.4f), greyscale(), keyhole(w, h)}};
    case 4:
        return {false, {controls(1.0f, 0.03f, 0.99f)}};
    case 5:
        return {false, {polynomial(3.5f, 3.5f, 3.5f)}};
    case 6: {
        const Step matrix = [](LinearBand &band) {
            FilterSteps::crossPolynomial(band, coefficients(0, 0.5f, 0, 0),
                                         coefficients(1, 1, 1, 0), coefficients(0, 0.5f, 0, 0));
        };
        return {false, {matrix, matrix}};
    }
    case 7:
        return {false, {polynomial(4.5f, 4.5f, 4.5f), greyscale(), keyhole(w, h)}};
    case 8:
        return {false, {greyscale()}};
    case 9:
        return {false, {haze(w, h), controls(1.04f, 0.0f, 1.0f)}};
    case 11:
        return {true, {controls(1.025f, 0.0f, 1.0f)}};
    case 12:
        return {false, {keyhole(w, h)}};
    case 13:
        return {false, {haze(w, h)}};
    default:
        return {};
    }
}

void readBand(const QImage &image, bool premultiplied, bool sepiaFirst, std::vector<QRgb> &row,
              LinearBand &band)
{
    const float *toLinear = SrgbCurve::toLinearTable();
    for (int y = 0; y < band.rows; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(band.firstRow + y));
        for (int x = 0; x < band.width; ++x)
            row[x] = premultiplied ? qUnpremultiply(line[x]) : line[x];
        if (sepiaFirst)
            FilterSteps::sepia(row.data(), band.width);
        const size_t base = size_t(y) * size_t(band.width);
        for (int x = 0; x < band.width; ++x) {
            band.r[base + x] = toLinear[qRed(row[x])];
            band.g[base + x] = toLinear[qGreen(row[x])];
            band.b[base + x] = toLinear[qBlue(row[x])];
            band.a[base + x] = float(qAlpha(row[x])) * (1.0f / 255.0f);
        }
    }
}

void writeBand(const LinearBand &band, QImage::Format format, QImage &out)
{
    const uint8_t *encode = SrgbCurve::encodeTable();
    for (int y = 0; y < band.rows; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(band.firstRow + y));
        const size_t base = size_t(y) * size_t(band.width);
        for (int x = 0; x < band.width; ++x) {
            const size_t i = base + x;
            const float a = band.a[i] > 0.0f ? (band.a[i] < 1.0f ? band.a[i] : 1.0f) : 0.0f;
            const int alpha = format == QImage::Format_RGB32 ? 255 : int(a * 255.0f + 0.5f);
            const QRgb pixel =
                qRgba(SrgbCurve::encode(encode, band.r[i]), SrgbCurve::encode(encode, band.g[i]),
                      SrgbCurve::encode(encode, band.b[i]), alpha);
            line[x] = format == QImage::Format_ARGB32_Premultiplied ? qPremultiply(pixel) : pixel;
        }
    }
}

QImage workingCopy(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return image;
    default:
        return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
    }
}

} // namespace

bool HasFilterPreset(int32_t number)
{
    return number >= 1 && number <= 13 && number != 10;
}

QImage ApplyFilter(int32_t number, const QImage &image)
{
    if (!HasFilterPreset(number))
        return image;
    const QImage source = workingCopy(image);
    if (source.isNull())
        return QImage();
    QImage out(source.size(), source.format());
    if (out.isNull())
        return QImage();
    out.setDotsPerMeterX(source.dotsPerMeterX());
    out.setDotsPerMeterY(source.dotsPerMeterY());
    out.setColorSpace(source.colorSpace());

    const Chain chain = chainFor(number, source.width(), source.height());
    const bool premultiplied = source.format() == QImage::Format_ARGB32_Premultiplied;
    forEachRowBand(source.height(), source.width(), [&](int firstRow, int endRow) {
        LinearBand band;
        band.resize(source.width(), endRow - firstRow);
        band.firstRow = firstRow;
        band.imageWidth = source.width();
        band.imageHeight = source.height();
        std::vector<QRgb> row(size_t(source.width()));
        readBand(source, premultiplied, chain.sepiaFirst, row, band);
        for (const Step &step : chain.steps)
            step(band);
        writeBand(band, source.format(), out);
    });
    return out;
}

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
