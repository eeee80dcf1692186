#include "rendering/invisiblemark.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Root-mean-square change of each channel, in 8-bit levels: 1.7 levels is
// 43.5 dB PSNR.
constexpr float kMaximumRms = 1.7f;
// Strength in levels as a function of the mean absolute gradient around.
constexpr float kFlatStrength = 1.0f;
constexpr float kStrengthPerGradient = 0.45f;
constexpr float kStrongest = 3.5f;

int wrapChip(int c)
{
    return ((c % kTileChips) + kTileChips) % kTileChips;
}

// Position of pixel centre i on a grid whose cells are `size` wide, relative
// to the cell centres: the index of the cell before and the weight of the next.
void gridPosition(int i, double size, int *cell, float *weight)
{
    const double v = (i + 0.5) / size - 0.5;
    const double f = std::floor(v);
    *cell = int(f);
    *weight = float(v - f);
}

struct Channels8 {
    using Pixel = QRgb;
    static constexpr float scale = 1.0f;
    static float luma(QRgb p) { return 0.299f * qRed(p) + 0.587f * qGreen(p) + 0.114f * qBlue(p); }
    static QRgb add(QRgb p, float d, bool premultiplied)
    {
        if (premultiplied)
            d *= qAlpha(p) / 255.0f;
        auto ch = [d](int c) { return std::clamp(int(std::floor(c + d + 0.5f)), 0, 255); };
        return qRgba(ch(qRed(p)), ch(qGreen(p)), ch(qBlue(p)), qAlpha(p));
    }
};

struct Channels16 {
    using Pixel = QRgba64;
    static constexpr float scale = 257.0f;
    static float luma(QRgba64 p)
    {
        return (0.299f * p.red() + 0.587f * p.green() + 0.114f * p.blue()) / 257.0f;
    }
    static QRgba64 add(QRgba64 p, float d, bool premultiplied)
    {
        d *= 257.0f;
        if (premultiplied)
            d *= p.alpha() / 65535.0f;
        auto ch = [d](int c) {
            return quint16(std::clamp(int(std::floor(c + d + 0.5f)), 0, 65535));
        };
        return QRgba64::fromRgba64(ch(p.red()), ch(p.green()), ch(p.blue()), p.alpha());
    }
};

template <typename Ch>
void embed(QImage &image, const std::array<float, kTileChipCount> &chips, bool premultiplied)
{
    using Pixel = typename Ch::Pixel;
    const int w = image.width();
    const int h = image.height();
    const double chip = std::min(w, h) / double(chipsPerShortSide(std::min(w, h)));
    const int cell = std::max(4, int(std::lround(chip)));
    const int cellsX = (w + cell - 1) / cell;
    const int cellsY = (h + cell - 1) / cell;

    // Texture: mean absolute brightness gradient per cell.
    std::vector<float> activity(size_t(cellsX) * cellsY, 0.0f);
    {
        std::vector<float> previous(w), current(w);
        for (int y = 0; y < h; ++y) {
            const Pixel *line = reinterpret_cast<const Pixel *>(image.constScanLine(y));
            for (int x = 0; x < w; ++x)
                current[x] = Ch::luma(line[x]);
            float *row = activity.data() + size_t(y / cell) * cellsX;
            for (int x = 0; x + 1 < w; ++x) {
                float g = std::abs(current[x + 1] - current[x]);
                if (y > 0)
                    g += std::abs(current[x] - previous[x]);
                row[x / cell] += g;
            }
            std::swap(previous, current);
        }
        for (int cy = 0; cy < cellsY; ++cy)
            for (int cx = 0; cx < cellsX; ++cx) {
                const int pw = std::min(cell, w - cx * cell);
                const int ph = std::min(cell, h - cy * cell);
                activity[size_t(cy) * cellsX + cx] /= float(pw * ph);
            }
    }
    // Strength per cell, smoothed over its neighbours so that it changes
    // gently from cell to cell.
    std::vector<float> strength(activity.size());
    double sumSquares = 0;
    for (int cy = 0; cy < cellsY; ++cy)
        for (int cx = 0; cx < cellsX; ++cx) {
            float sum = 0;
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = cx + dx, y = cy + dy;
                    if (x < 0 || y < 0 || x >= cellsX || y >= cellsY)
                        continue;
                    sum += activity[size_t(y) * cellsX + x];
                    ++n;
                }
            const float s = std::clamp(kFlatStrength + kStrengthPerGradient * sum / float(n),
                                       kFlatStrength, kStrongest);
            strength[size_t(cy) * cellsX + cx] = s;
            sumSquares += double(s) * s;
        }
    // The interpolated pattern's mean square is 4/9 of its chips'.
    const double rms = std::sqrt(sumSquares / double(strength.size()) * 4.0 / 9.0);
    const float cap = rms > kMaximumRms ? float(kMaximumRms / rms) : 1.0f;

    // Horizontal interpolation done once: per chip row of the tile, and per
    // strength row.
    std::vector<float> chipRows(size_t(kTileChips) * w);
    std::vector<float> strengthRows(size_t(cellsY) * w);
    for (int x = 0; x < w; ++x) {
        int c;
        float f;
        gridPosition(x, chip, &c, &f);
        const int c0 = wrapChip(c), c1 = wrapChip(c + 1);
        for (int r = 0; r < kTileChips; ++r)
            chipRows[size_t(r) * w + x] =
                (1 - f) * chips[r * kTileChips + c0] + f * chips[r * kTileChips + c1];
        gridPosition(x, cell, &c, &f);
        const int s0 = std::clamp(c, 0, cellsX - 1), s1 = std::clamp(c + 1, 0, cellsX - 1);
        for (int r = 0; r < cellsY; ++r)
            strengthRows[size_t(r) * w + x] = cap * ((1 - f) * strength[size_t(r) * cellsX + s0] +
                                                     f * strength[size_t(r) * cellsX + s1]);
    }
    for (int y = 0; y < h; ++y) {
        int c;
        float fy;
        gridPosition(y, chip, &c, &fy);
        const float *p0 = chipRows.data() + size_t(wrapChip(c)) * w;
        const float *p1 = chipRows.data() + size_t(wrapChip(c + 1)) * w;
        float gy;
        gridPosition(y, cell, &c, &gy);
        const float *a0 = strengthRows.data() + size_t(std::clamp(c, 0, cellsY - 1)) * w;
        const float *a1 = strengthRows.data() + size_t(std::clamp(c + 1, 0, cellsY - 1)) * w;
        Pixel *line = reinterpret_cast<Pixel *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float pattern = p0[x] + fy * (p1[x] - p0[x]);
            const float amount = a0[x] + gy * (a1[x] - a0[x]);
            line[x] = Ch::add(line[x], pattern * amount, premultiplied);
        }
    }
}

} // namespace

MarkEmbedding embedInvisibleMark(QImage &image, const QString &text, const QByteArray &key)
{
    const std::optional<MarkPayload::Bits> bits = MarkPayload::encode(text);
    if (!bits)
        return MarkEmbedding::BadText;
    if (image.isNull() || std::min(image.width(), image.height()) < kMarkMinimumShortSide)
        return MarkEmbedding::TooSmall;
    const auto chips = MarkTile(key).values(*bits);

    const QImage::Format original = image.format();
    const bool deep = image.depth() > 32 || original == QImage::Format_Grayscale16;
    QImage::Format working;
    if (deep)
        working =
            image.hasAlphaChannel() ? QImage::Format_RGBA64_Premultiplied : QImage::Format_RGBX64;
    else if (original == QImage::Format_ARGB32_Premultiplied || original == QImage::Format_RGB32 ||
             original == QImage::Format_ARGB32)
        working = original;
    else
        working =
            image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (working != original)
        image.convertTo(working);
    const bool premultiplied = working == QImage::Format_ARGB32_Premultiplied ||
                               working == QImage::Format_RGBA64_Premultiplied;
    if (deep)
        embed<Channels16>(image, chips, premultiplied);
    else
        embed<Channels8>(image, chips, premultiplied);
    if (working != original)
        image.convertTo(original);
    return MarkEmbedding::Marked;
}

QString markTooSmallMessage(const QSize &size)
{
    return QCoreApplication::translate(
               "InvisibleMark",
               "Not marked: %1 x %2 pixels is too small to carry an invisible mark "
               "(the shorter side needs at least %3 pixels).")
        .arg(size.width())
        .arg(size.height())
        .arg(kMarkMinimumShortSide);
}
