#include "rendering/invisiblemark.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ORLISK_MARK_AVX2 1
#endif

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
    // Brightness in 1/256 levels, in integers, whose sums are exact in any
    // order.
    static int luma(QRgb p) { return 77 * qRed(p) + 150 * qGreen(p) + 29 * qBlue(p); }
    static QRgb add(QRgb p, float d, bool premultiplied)
    {
        const int alpha = qAlpha(p);
        if (premultiplied && alpha != 255)
            d *= alpha / 255.0f;
        // One rounded step for the three channels: integer levels make the
        // same sum, and the photo's every pixel goes through here.
        // The pattern is a few levels at most: truncating from above zero
        // rounds without a call into the maths library.
        const int step = int(d + 256.5f) - 256;
        auto ch = [step](int c) { return std::clamp(c + step, 0, 255); };
        return qRgba(ch(qRed(p)), ch(qGreen(p)), ch(qBlue(p)), alpha);
    }
};

struct Channels16 {
    using Pixel = QRgba64;
    static constexpr float scale = 257.0f;
    static int luma(QRgba64 p)
    {
        return (77 * p.red() + 150 * p.green() + 29 * p.blue() + 128) / 257;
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

// The brightness of a row of 8-bit pixels from pixel x on, as
// Channels8::luma gives it. At most 255 * 256, so it fits 16 unsigned bits,
// where products and sums that wrap are still exact; eight pixels a step.
void lumaRowFrom(int x, const QRgb *line, uint16_t *luma, int width)
{
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi32(0xFF);
    const __m128i red = _mm_set1_epi16(77), green = _mm_set1_epi16(150), blue = _mm_set1_epi16(29);
    // One channel of eight pixels in 16-bit lanes; the signed pack keeps
    // values under 256 as they are.
    const auto channel = [low](__m128i a, __m128i b, int shift) {
        return _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(a, shift), low),
                               _mm_and_si128(_mm_srli_epi32(b, shift), low));
    };
    for (; x + 8 <= width; x += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line + x + 4));
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(channel(a, b, 16), red),
                                                        _mm_mullo_epi16(channel(a, b, 8), green)),
                                          _mm_mullo_epi16(channel(a, b, 0), blue));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(luma + x), sum);
    }
#endif
    for (; x < width; ++x)
        luma[x] = uint16_t(Channels8::luma(line[x]));
}

// Adds to sums[i], for x <= i < count, the change of brightness to the next pixel
// and, with `before`, the change from the pixel above. now[count] must
// exist. Exact integers, so the order of the sums does not matter.
void addGradientsFrom(int x, const uint16_t *now, const uint16_t *before, int32_t *sums, int count)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const auto difference = [](__m128i a, __m128i b) {
        return _mm_or_si128(_mm_subs_epu16(a, b), _mm_subs_epu16(b, a));
    };
    for (; x + 8 <= count; x += 8) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(now + x));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(now + x + 1));
        const __m128i across = difference(next, here);
        const __m128i down =
            before
                ? difference(here, _mm_loadu_si128(reinterpret_cast<const __m128i *>(before + x)))
                : zero;
        // Two changes together may pass 16 bits.
        __m128i *to = reinterpret_cast<__m128i *>(sums + x);
        const __m128i lower =
            _mm_add_epi32(_mm_unpacklo_epi16(across, zero), _mm_unpacklo_epi16(down, zero));
        const __m128i upper =
            _mm_add_epi32(_mm_unpackhi_epi16(across, zero), _mm_unpackhi_epi16(down, zero));
        _mm_storeu_si128(to, _mm_add_epi32(_mm_loadu_si128(to), lower));
        _mm_storeu_si128(to + 1, _mm_add_epi32(_mm_loadu_si128(to + 1), upper));
    }
#endif
    for (; x < count; ++x)
        sums[x] += std::abs(now[x + 1] - now[x]) + (before ? std::abs(now[x] - before[x]) : 0);
}

#if defined(ORLISK_MARK_AVX2)
bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// lumaRowFrom sixteen pixels a step with AVX2; gives the index of the first
// pixel left.
__attribute__((target("avx2"))) int lumaRowAvx2(const QRgb *line, uint16_t *luma, int width)
{
    int x = 0;
    const __m256i low = _mm256_set1_epi32(0xFF);
    const __m256i red = _mm256_set1_epi16(77), green = _mm256_set1_epi16(150),
                  blue = _mm256_set1_epi16(29);
    for (; x + 16 <= width; x += 16) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(line + x));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(line + x + 8));
        // The pack interleaves the halves of a and b; the products and sums
        // are lane by lane, so the order is put right once at the end.
        const __m256i r = _mm256_packs_epi32(_mm256_and_si256(_mm256_srli_epi32(a, 16), low),
                                             _mm256_and_si256(_mm256_srli_epi32(b, 16), low));
        const __m256i g = _mm256_packs_epi32(_mm256_and_si256(_mm256_srli_epi32(a, 8), low),
                                             _mm256_and_si256(_mm256_srli_epi32(b, 8), low));
        const __m256i bl = _mm256_packs_epi32(_mm256_and_si256(a, low), _mm256_and_si256(b, low));
        const __m256i sum = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(r, red), _mm256_mullo_epi16(g, green)),
            _mm256_mullo_epi16(bl, blue));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(luma + x),
                            _mm256_permute4x64_epi64(sum, 0xD8));
    }
    return x;
}

// addGradientsFrom sixteen pixels a step with AVX2.
__attribute__((target("avx2"))) int addGradientsAvx2(const uint16_t *now, const uint16_t *before,
                                                     int32_t *sums, int count)
{
    int x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(now + x));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(now + x + 1));
        const __m256i across =
            _mm256_or_si256(_mm256_subs_epu16(next, here), _mm256_subs_epu16(here, next));
        __m256i down = _mm256_setzero_si256();
        if (before) {
            const __m256i above = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(before + x));
            down = _mm256_or_si256(_mm256_subs_epu16(here, above), _mm256_subs_epu16(above, here));
        }
        __m256i *to = reinterpret_cast<__m256i *>(sums + x);
        const __m256i lower =
            _mm256_add_epi32(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(across)),
                             _mm256_cvtepu16_epi32(_mm256_castsi256_si128(down)));
        const __m256i upper =
            _mm256_add_epi32(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(across, 1)),
                             _mm256_cvtepu16_epi32(_mm256_extracti128_si256(down, 1)));
        _mm256_storeu_si256(to, _mm256_add_epi32(_mm256_loadu_si256(to), lower));
        _mm256_storeu_si256(to + 1, _mm256_add_epi32(_mm256_loadu_si256(to + 1), upper));
    }
    return x;
}
#endif

void lumaRow(const QRgb *line, uint16_t *luma, int width)
{
    int x = 0;
#if defined(ORLISK_MARK_AVX2)
    if (hasAvx2())
        x = lumaRowAvx2(line, luma, width);
#endif
    lumaRowFrom(x, line, luma, width);
}

void addGradients(const uint16_t *now, const uint16_t *before, int32_t *sums, int count)
{
    int x = 0;
#if defined(ORLISK_MARK_AVX2)
    if (hasAvx2())
        x = addGradientsAvx2(now, before, sums, count);
#endif
    addGradientsFrom(x, now, before, sums, count);
}

// Channels8::add for the pixels of a row four at a time, as far as they go
// in fours; gives the index of the first pixel left. The same arithmetic in
// the same order, so the pixels are those of the one-by-one loop.
int addFour(QRgb *line, const float *p0, const float *p1, float fy, const float *a0,
            const float *a1, float gy, bool premultiplied, int width)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128 fy4 = _mm_set1_ps(fy);
    const __m128 gy4 = _mm_set1_ps(gy);
    const __m128 bias = _mm_set1_ps(256.5f);
    const __m128i k256 = _mm_set1_epi32(256);
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    for (; x + 4 <= width; x += 4) {
        __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line + x));
        // Translucent premultiplied pixels scale the step by their alpha.
        if (premultiplied &&
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(px, alpha), alpha)) != 0xFFFF) {
            for (int k = x; k < x + 4; ++k)
                line[k] = Channels8::add(
                    line[k], (p0[k] + fy * (p1[k] - p0[k])) * (a0[k] + gy * (a1[k] - a0[k])),
                    premultiplied);
            continue;
        }
        const __m128 q0 = _mm_loadu_ps(p0 + x);
        const __m128 b0 = _mm_loadu_ps(a0 + x);
        const __m128 pattern =
            _mm_add_ps(q0, _mm_mul_ps(fy4, _mm_sub_ps(_mm_loadu_ps(p1 + x), q0)));
        const __m128 amount = _mm_add_ps(b0, _mm_mul_ps(gy4, _mm_sub_ps(_mm_loadu_ps(a1 + x), b0)));
        const __m128i step =
            _mm_sub_epi32(_mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(pattern, amount), bias)), k256);
        // Saturating byte arithmetic is the clamp to 0..255 of each channel.
        const __m128i up = _mm_and_si128(step, _mm_cmpgt_epi32(step, zero));
        const __m128i down = _mm_and_si128(_mm_sub_epi32(zero, step), _mm_cmpgt_epi32(zero, step));
        const auto spread = [](__m128i v) {
            return _mm_or_si128(_mm_or_si128(v, _mm_slli_epi32(v, 8)), _mm_slli_epi32(v, 16));
        };
        px = _mm_subs_epu8(_mm_adds_epu8(px, spread(up)), spread(down));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(line + x), px);
    }
#else
    (void)line, (void)p0, (void)p1, (void)fy, (void)a0, (void)a1, (void)gy, (void)premultiplied,
        (void)width;
#endif
    return x;
}

#if defined(ORLISK_MARK_AVX2)
// addFour eight pixels at a time, for processors that have AVX2: the same
// single-precision steps in the same order (AVX2 alone fuses no multiply
// and add), so the same pixels.
// A step in the low byte of each word, in the three colour bytes.
__attribute__((target("avx2"))) inline __m256i spreadToChannels(__m256i v)
{
    return _mm256_or_si256(_mm256_or_si256(v, _mm256_slli_epi32(v, 8)), _mm256_slli_epi32(v, 16));
}

__attribute__((target("avx2"))) int addEight(QRgb *line, const float *p0, const float *p1, float fy,
                                             const float *a0, const float *a1, float gy,
                                             bool premultiplied, int width)
{
    int x = 0;
    const __m256 fy8 = _mm256_set1_ps(fy);
    const __m256 gy8 = _mm256_set1_ps(gy);
    const __m256 bias = _mm256_set1_ps(256.5f);
    const __m256i k256 = _mm256_set1_epi32(256);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
    for (; x + 8 <= width; x += 8) {
        __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(line + x));
        if (premultiplied &&
            _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(px, alpha), alpha)) != -1) {
            for (int k = x; k < x + 8; ++k)
                line[k] = Channels8::add(
                    line[k], (p0[k] + fy * (p1[k] - p0[k])) * (a0[k] + gy * (a1[k] - a0[k])),
                    premultiplied);
            continue;
        }
        const __m256 q0 = _mm256_loadu_ps(p0 + x);
        const __m256 b0 = _mm256_loadu_ps(a0 + x);
        const __m256 pattern =
            _mm256_add_ps(q0, _mm256_mul_ps(fy8, _mm256_sub_ps(_mm256_loadu_ps(p1 + x), q0)));
        const __m256 amount =
            _mm256_add_ps(b0, _mm256_mul_ps(gy8, _mm256_sub_ps(_mm256_loadu_ps(a1 + x), b0)));
        const __m256i step = _mm256_sub_epi32(
            _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(pattern, amount), bias)), k256);
        const __m256i up = _mm256_max_epi32(step, zero);
        const __m256i down = _mm256_max_epi32(_mm256_sub_epi32(zero, step), zero);
        px = _mm256_subs_epu8(_mm256_adds_epu8(px, spreadToChannels(up)), spreadToChannels(down));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(line + x), px);
    }
    return x;
}

#endif

// Marks the pixels of a row as far as the vector loops go; gives the index
// of the first pixel left.
int addVectors(QRgb *line, const float *p0, const float *p1, float fy, const float *a0,
               const float *a1, float gy, bool premultiplied, int width)
{
#if defined(ORLISK_MARK_AVX2)
    if (hasAvx2()) {
        const int done = addEight(line, p0, p1, fy, a0, a1, gy, premultiplied, width);
        return done + addFour(line + done, p0 + done, p1 + done, fy, a0 + done, a1 + done, gy,
                              premultiplied, width - done);
    }
#endif
    return addFour(line, p0, p1, fy, a0, a1, gy, premultiplied, width);
}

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
    m_gradientSums.assign(size_t(m_cellsX) * m_cellsY, 0);
    m_previousLuma.assign(m_width, 0);
    m_columnSums.assign(m_width, 0);
    m_strengthRows.resize(m_cellsY);
    // Where each column falls between cell centres, for every strength row.
    m_cellBefore.resize(m_width);
    m_cellWeight.resize(m_width);
    for (int x = 0; x < m_width; ++x)
        gridPosition(x, m_cell, &m_cellBefore[x], &m_cellWeight[x]);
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
    std::vector<uint16_t> current(m_width);
    for (int i = 0; i < rows.height(); ++i) {
        const int y = first + i;
        const Pixel *line = reinterpret_cast<const Pixel *>(rows.constScanLine(i));
        if constexpr (std::is_same_v<Ch, Channels8>) {
            lumaRow(line, current.data(), m_width);
        } else {
            for (int x = 0; x < m_width; ++x)
                current[x] = uint16_t(Ch::luma(line[x]));
        }
        // The last column has no pixel to its right and counts no change.
        addGradients(current.data(), y > 0 ? m_previousLuma.data() : nullptr, m_columnSums.data(),
                     m_width - 1);
        std::swap(m_previousLuma, current);
        // Column by column down a cell row, then cell by cell across it.
        if ((y + 1) % m_cell != 0 && y + 1 != m_height)
            continue;
        int64_t *row = m_gradientSums.data() + size_t(y / m_cell) * m_cellsX;
        for (int cx = 0; cx < m_cellsX; ++cx) {
            const int stop = std::min((cx + 1) * m_cell, m_width - 1);
            int64_t sum = 0;
            for (int x = cx * m_cell; x < stop; ++x)
                sum += m_columnSums[x];
            row[cx] += sum;
        }
        std::fill(m_columnSums.begin(), m_columnSums.end(), 0);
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
            const size_t i = size_t(cy) * m_cellsX + cx;
            m_activity[i] = float(double(m_gradientSums[i]) / (256.0 * pw * ph));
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
        const int c = m_cellBefore[x];
        const float f = m_cellWeight[x];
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
        for (; m_keptStrengthRows + 1 < r0; ++m_keptStrengthRows)
            std::vector<float>().swap(m_strengthRows[m_keptStrengthRows]);
        const float *a0 = strengthRow(r0).data();
        const float *a1 = strengthRow(r1).data();
        Pixel *line = reinterpret_cast<Pixel *>(rows.scanLine(i));
        int x = 0;
        if constexpr (std::is_same_v<Ch, Channels8>)
            x = addVectors(line, p0, p1, fy, a0, a1, gy, premultiplied, m_width);
        for (; x < m_width; ++x) {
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

QString markUnreadableMessage(const QSize &size)
{
    return QCoreApplication::translate("InvisibleMark",
                                       "Written, but its invisible mark does not read back from "
                                       "the file written (%1 x %2 pixels).")
        .arg(size.width())
        .arg(size.height());
}
