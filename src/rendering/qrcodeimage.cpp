#include "rendering/qrcodeimage.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <memory>
#include <qrencode.h>

namespace {

// A symbol of 177 modules still gets 23 pixels per module at this size, so
// scaling the image up to a larger box keeps it sharp and scannable.
constexpr double kMaxSide = 4096;

struct SymbolDeleter {
    void operator()(QRcode *code) const { QRcode_free(code); }
};
using Symbol = std::unique_ptr<QRcode, SymbolDeleter>;

Symbol encode(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return Symbol(QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1));
}

} // namespace

int qrModuleCount(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const Symbol symbol = encode(text);
    return symbol ? symbol->width : 0;
}

double qrCodeEdge(const Watermark &watermark, double photoWidth)
{
    if (watermark.ResizeFormat == 0)
        return watermark.ResizebyWidth ? double(watermark.ResizeWidth * float(photoWidth)) : 0.0;
    return double(watermark.ResizeWidth);
}

double qrModulePixels(int modules, double edge)
{
    if (modules <= 0 || !(edge > 0.0) || !std::isfinite(edge))
        return 0;
    // Mirrors qrImageForString and drawQRCode: the symbol is laid out in whole
    // units of a square `side` wide, scaled into the area inside the margin,
    // and the image of `side` pixels is shown `edge` wide. Small codes lose
    // most to the whole units.
    const float q = float(edge);
    const float side = std::ceil(std::max(float(modules), q));
    const double inner = double(q) - 2.0 * std::trunc(double(q) / 20.0);
    if (inner <= 0.0)
        return 0;
    const int units = int(std::floor(side)) / modules;
    return double(units) * inner / double(side) * double(q) / double(side);
}

double qrModulePixels(const Watermark &watermark, const QString &text, double photoWidth)
{
    return qrModulePixels(qrModuleCount(text), qrCodeEdge(watermark, photoWidth));
}

bool qrTooSmallToScan(double modulePixels)
{
    return modulePixels > 0 && modulePixels < kMinQrModulePixels;
}

int qrScannableEdge(int modules)
{
    if (modules <= 0)
        return 0;
    // The estimate ignores the margin's rounding and the whole units; from it
    // the edge grows to the first that really gives the size, at most one
    // more whole unit a module on.
    int edge = int(std::floor(kMinQrModulePixels * modules / 0.9));
    while (qrModulePixels(modules, edge) < kMinQrModulePixels)
        ++edge;
    return edge;
}

void drawQRCode(int modules, const unsigned char *data, QPainter &painter, double size)
{
    const int n = modules;
    if (n <= 0)
        return;
    const int s = int(std::floor(size));
    const int module = s / n;
    const int offset = s % n != 0 ? int((size - double(module) * n) * 0.5) : 0;
    // Runs of dark modules along a row become one rectangle each.
    QPainterPath dark;
    for (int row = 0; row < n; ++row) {
        const unsigned char *modules = data + size_t(row) * size_t(n);
        for (int column = 0; column < n;) {
            if (!(modules[column] & 1)) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < n && (modules[column] & 1))
                ++column;
            dark.addRect(offset + start * module, offset + row * module, (column - start) * module,
                         module);
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(dark, Qt::black);
    painter.restore();
}

QImage qrImageForString(const QString &text, double size, const QColor &background)
{
    if (text.isEmpty() || !(size > 0.0) || !std::isfinite(size))
        return QImage();
    const Symbol symbol = encode(text);
    if (!symbol)
        return QImage();

    const float q = float(size);
    const float side = std::ceil(std::max(float(symbol->width), q));
    // Past the cap the symbol is drawn at the cap and scaled by its view.
    const double scale = side > kMaxSide ? kMaxSide / double(side) : 1.0;
    const int pixels = int(std::min<double>(side, kMaxSide));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QImage();
    image.fill(background.isValid() ? background : QColor(Qt::transparent));

    // The symbol is laid out in a square of `side` pixels and that square is
    // drawn into the inner area inside the margin.
    const double margin = std::trunc(double(q) / 20.0);
    const double inner = double(q) - 2.0 * margin;
    if (inner <= 0.0)
        return image;
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.translate(margin, margin);
    painter.scale(inner / side, inner / side);
    drawQRCode(symbol->width, symbol->data, painter, side);
    return image;
}
