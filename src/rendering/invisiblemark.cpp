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

} // namespace

InvisibleMarkBands::InvisibleMarkBands(const QSize &size, const QString &text,
                                       const QByteArray &key)
    : m_width(size.width()), m_height(size.height())
{
    const std::optional<MarkPayload::Bits> bits = MarkPayload::encode(text);
    if (!bits) {
        m_status = MarkEmbedding::BadText;
        return;
    }
    if (size.isEmpty() || std::min(m_width, m_height) < kMarkMinimumShortSide) {
        m_status = MarkEmbedding::TooSmall;
        return;
    }
    const auto chips = MarkTile(key).values(*bits);
    const int shortSide = std::min(m_width, m_height);
    m_chip = shortSide / double(chipsPerShortSide(shortSide));
    m_cell = std::max(4, int(std::lround(m_chip)));
    m_cellsX = (m_width + m_cell - 1) / m_cell;
    m_cellsY = (m_height + m_cell - 1) / m_cell;
    m_activity.assign(size_t(m_cellsX) * m_cellsY, 0.0f);
    m_previousLuma.assign(m_width, 0.0f);
    m_strengthRows.resize(m_cellsY);
    // Horizontal interpolation of the tile done once, per chip row.
    m_chipRows.resize(size_t(kTileChips) * m_width);
    for (int x = 0; x < m_width; ++x) {
        int c;
        float f;
        gridPosition(x, m_chip, &c, &f);
        const int c0 = wrapChip(c), c1 = wrapChip(c + 1);
        for (int r = 0; r < kTileChips; ++r)
            m_chipRows[size_t(r) * m_width + x] =
                (1 - f) * chips[r * kTileChips + c0] + f * chips[r * kTileChips + c1];
    }
}

int InvisibleMarkBands::markableEnd() const
{
    if (m_status != MarkEmbedding::Marked)
        return 0;
    if (m_measured >= m_height)
        return m_height;
    // A strength row needs the activity of the cell row below it, and row y
    // blends the strength rows of the cell centres above and below it: with
    // s rows of strength known, rows whose centre lies before the centre of
    // cell row s - 1 are complete.
    const int strengthRows = std::max(0, m_finishedActivityRows - 1);
    if (strengthRows == 0)
        return 0;
    return std::min(m_height, (2 * strengthRows - 1) * m_cell / 2);
}

template <typename Ch> void InvisibleMarkBands::measureRows(const QImage &rows, int first)
{
    using Pixel = typename Ch::Pixel;
    std::vector<float> current(m_width);
    for (int i = 0; i < rows.height(); ++i) {
        const int y = first + i;
        const Pixel *line = reinterpret_cast<const Pixel *>(rows.constScanLine(i));
        for (int x = 0; x < m_width; ++x)
            current[x] = Ch::luma(line[x]);
        float *row = m_activity.data() + size_t(y / m_cell) * m_cellsX;
        for (int x = 0; x + 1 < m_width; ++x) {
            float g = std::abs(current[x + 1] - current[x]);
            if (y > 0)
                g += std::abs(current[x] - m_previousLuma[x]);
            row[x / m_cell] += g;
        }
        std::swap(m_previousLuma, current);
    }
}

void InvisibleMarkBands::measure(const QImage &rows, int first)
{
    if (m_status != MarkEmbedding::Marked || rows.isNull())
        return;
    Q_ASSERT(first == m_measured && rows.width() == m_width);
    const int count = std::min(rows.height(), m_height - first);
    const QImage used = count == rows.height() ? rows : rows.copy(0, 0, m_width, count);
    if (used.depth() > 32)
        measureRows<Channels16>(used, first);
    else
        measureRows<Channels8>(used, first);
    m_measured = first + count;
    finishActivityRows();
}

void InvisibleMarkBands::finishActivityRows()
{
    const int complete = m_measured >= m_height ? m_cellsY : m_measured / m_cell;
    for (; m_finishedActivityRows < complete; ++m_finishedActivityRows) {
        const int cy = m_finishedActivityRows;
        const int ph = std::min(m_cell, m_height - cy * m_cell);
        for (int cx = 0; cx < m_cellsX; ++cx) {
            const int pw = std::min(m_cell, m_width - cx * m_cell);
            m_activity[size_t(cy) * m_cellsX + cx] /= float(pw * ph);
        }
    }
}

const std::vector<float> &InvisibleMarkBands::strengthRow(int cy)
{
    std::vector<float> &cached = m_strengthRows[cy];
    if (!cached.empty())
        return cached;
    // Strength per cell, smoothed over its neighbours so that it changes
    // gently from cell to cell.
    std::vector<float> strength(m_cellsX);
    double sumSquares = 0;
    for (int cx = 0; cx < m_cellsX; ++cx) {
        float sum = 0;
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = cx + dx, y = cy + dy;
                if (x < 0 || y < 0 || x >= m_cellsX || y >= m_cellsY)
                    continue;
                sum += m_activity[size_t(y) * m_cellsX + x];
                ++n;
            }
        const float s = std::clamp(kFlatStrength + kStrengthPerGradient * sum / float(n),
                                   kFlatStrength, kStrongest);
        strength[cx] = s;
        sumSquares += double(s) * s;
    }
    // Each cell row keeps under the PSNR cap by itself, so the photo does
    // too, and no row needs the rest of the photo to know its own. The
    // interpolated pattern's mean square is 4/9 of its chips'.
    const double rms = std::sqrt(sumSquares / double(m_cellsX) * 4.0 / 9.0);
    const float cap = rms > kMaximumRms ? float(kMaximumRms / rms) : 1.0f;
    for (float &s : strength)
        s *= cap;
    cached.resize(m_width);
    for (int x = 0; x < m_width; ++x) {
        int c;
        float f;
        gridPosition(x, m_cell, &c, &f);
        const int s0 = std::clamp(c, 0, m_cellsX - 1), s1 = std::clamp(c + 1, 0, m_cellsX - 1);
        cached[x] = (1 - f) * strength[s0] + f * strength[s1];
    }
    return cached;
}

template <typename Ch> void InvisibleMarkBands::markRows(QImage &rows, int first)
{
    using Pixel = typename Ch::Pixel;
    const QImage::Format format = rows.format();
    const bool premultiplied = format == QImage::Format_ARGB32_Premultiplied ||
                               format == QImage::Format_RGBA64_Premultiplied;
    for (int i = 0; i < rows.height(); ++i) {
        const int y = first + i;
        int c;
        float fy;
        gridPosition(y, m_chip, &c, &fy);
        const float *p0 = m_chipRows.data() + size_t(wrapChip(c)) * m_width;
        const float *p1 = m_chipRows.data() + size_t(wrapChip(c + 1)) * m_width;
        float gy;
        gridPosition(y, m_cell, &c, &gy);
        const int r0 = std::clamp(c, 0, m_cellsY - 1), r1 = std::clamp(c + 1, 0, m_cellsY - 1);
        // Rows above the cell centre before this row are done with.
        for (int r = 0; r + 1 < r0; ++r)
            std::vector<float>().swap(m_strengthRows[r]);
        const float *a0 = strengthRow(r0).data();
        const float *a1 = strengthRow(r1).data();
        Pixel *line = reinterpret_cast<Pixel *>(rows.scanLine(i));
        for (int x = 0; x < m_width; ++x) {
            const float pattern = p0[x] + fy * (p1[x] - p0[x]);
            const float amount = a0[x] + gy * (a1[x] - a0[x]);
            line[x] = Ch::add(line[x], pattern * amount, premultiplied);
        }
    }
}

void InvisibleMarkBands::mark(QImage &rows, int first)
{
    if (m_status != MarkEmbedding::Marked || rows.isNull())
        return;
    Q_ASSERT(first >= 0 && first + rows.height() <= markableEnd() && rows.width() == m_width);
    if (rows.depth() > 32)
        markRows<Channels16>(rows, first);
    else
        markRows<Channels8>(rows, first);
}

MarkEmbedding embedInvisibleMark(QImage &image, const QString &text, const QByteArray &key)
{
    InvisibleMarkBands marker(image.size(), text, key);
    if (marker.status() != MarkEmbedding::Marked)
        return marker.status();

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
    marker.measure(image, 0);
    marker.mark(image, 0);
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
