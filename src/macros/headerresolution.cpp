/*
 * Reads the stated resolution straight from a file's leading bytes, trying JPEG, then PNG, then
 * BMP. Each probe checks its own signature and returns nothing on a mismatch, so the next one can
 * try the same device. That works because the probes put the read position back where they found
 * it: two of them only peek, and the PNG walk seeks back when it ends. Metric densities are
 * converted by DotsPerInch, and every result passes one validity check before it is returned.
 */
#include "macros/headerresolution.h"

#include <QByteArray>
#include <QtEndian>
#include <cmath>

namespace {

constexpr double kInchesPerMetre = 0.0254;
constexpr double kCentimetresPerInch = 2.54;

std::optional<QSizeF> Valid(double x, double y)
{
    // Written as negated comparisons so that NaN fails too. One bad axis discards both.
    if (!(x > 0.0) || !(y > 0.0) || !std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    return QSizeF(x, y);
}

std::optional<QSizeF> Metric(double x, double y, DensityUnit unit)
{
    return Valid(DotsPerInch(x, unit), DotsPerInch(y, unit));
}

std::optional<QSizeF> JfifResolution(QIODevice &device)
{
    // SOI, then the APP0 segment: "JFIF\0", version, units, x and y density.
    const QByteArray head = device.peek(18);
    if (head.size() < 18 || !head.startsWith("\xFF\xD8\xFF\xE0") ||
        head.mid(6, 5) != QByteArray("JFIF\0", 5))
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const uchar *>(head.constData());
    const int units = bytes[13];
    const double x = qFromBigEndian<quint16>(bytes + 14);
    const double y = qFromBigEndian<quint16>(bytes + 16);
    if (units == 1)
        return Valid(x, y);
    if (units == 2)
        return Metric(x, y, DensityUnit::Centimetre);
    return std::nullopt; // 0: only an aspect ratio
}

std::optional<QSizeF> PngResolution(QIODevice &device)
{
    if (device.peek(8) != QByteArray("\x89PNG\r\n\x1A\n", 8))
        return std::nullopt;
    const qint64 origin = device.pos();
    std::optional<QSizeF> result;
    // The first chunk follows the 8-byte signature, counted from where the device stood on entry.
    qint64 offset = origin + 8;
    // pHYs must come before the image data; look no further than that.
    for (int chunks = 0; chunks < 1024; ++chunks) {
        if (!device.seek(offset))
            break;
        const QByteArray header = device.read(8);
        if (header.size() < 8)
            break;
        const quint32 length = qFromBigEndian<quint32>(header.constData());
        const QByteArray type = header.mid(4, 4);
        if (type == "IDAT" || type == "IEND")
            break;
        if (type == "pHYs" && length == 9) {
            const QByteArray data = device.read(9);
            // The data is two 4-byte densities and a unit byte. Only unit 1, the metre, gives a
            // resolution; otherwise the result stays empty.
            if (data.size() == 9 && data.at(8) == 1) {
                const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
                result = Metric(qFromBigEndian<quint32>(bytes), qFromBigEndian<quint32>(bytes + 4),
                                DensityUnit::Metre);
            }
            break;
        }
        // A chunk is 4 bytes of length, 4 of type, the data and a 4-byte checksum: a 13-byte IHDR
        // at offset 8 puts the next chunk at 33. The length is widened first so that a huge one
        // cannot wrap the sum.
        offset += 12 + qint64(length);
    }
    device.seek(origin);
    return result;
}

std::optional<QSizeF> BmpResolution(QIODevice &device)
{
    // BITMAPINFOHEADER or later (size >= 40) holds pixels per metre at 38 and 42.
    const QByteArray head = device.peek(46);
    if (head.size() < 46 || !head.startsWith("BM"))
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const uchar *>(head.constData());
    if (qFromLittleEndian<quint32>(bytes + 14) < 40)
        return std::nullopt;
    // Read as signed, so a negative density stays negative and is rejected along with zero.
    return Metric(qFromLittleEndian<qint32>(bytes + 38), qFromLittleEndian<qint32>(bytes + 42),
                  DensityUnit::Metre);
}

} // namespace

double DotsPerInch(double density, DensityUnit unit)
{
    if (unit == DensityUnit::Inch)
        return density;
    const double dpi =
        unit == DensityUnit::Centimetre ? density * kCentimetresPerInch : density * kInchesPerMetre;
    // 11811 per metre gives 299.9994 and becomes 300, while 3000 per metre gives 76.2 and is kept.
    const double whole = std::round(dpi);
    return std::abs(dpi - whole) < 0.05 ? whole : dpi;
}

std::optional<QSizeF> HeaderResolution(QIODevice &device)
{
    if (auto jfif = JfifResolution(device))
        return jfif;
    if (auto png = PngResolution(device))
        return png;
    return BmpResolution(device);
}
