/*
 * Resizes or places an image by building a table of weighted source pixels for each axis, then
 * filtering rows across and the results down. Both entry points reduce their request to a scale
 * and an offset per axis and pass it to resampled(), which fixes the pixel format, builds the
 * tables and splits the output into bands of rows. Bands share the source and the tables
 * read-only, keep their own intermediate rows and write separate output rows, so they need no
 * locking. The SSE2 and scalar paths use the same integer weights, rounding and saturation, and
 * must stay in step.
 */
#include "rendering/lanczosresampler.h"

#include "rendering/canvaslimits.h"
#include "rendering/rowbands.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Half-width of the kernel in source pixels before any widening.
constexpr double kLobes = 3;
// Output rows per band: each band filters its source rows across once, and
// the rows its neighbours also need are filtered twice, so bands must be
// tall next to the kernel.
constexpr int kBandRows = 64;

// The product of sinc(x) and sinc(x / 3), zero from 3 outward. It is negative between 1 and 2, for
// example about -0.135 at 1.5, which sharpens edges but also makes them ring. At whole non-zero
// distances it vanishes, so resampling at scale 1 with no offset reproduces the source.
double lanczos3(double x)
{
    x = std::fabs(x);
    // The formula below would be 0 / 0 here; the limit is 1.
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
    // The same weights in 1/16384ths, summing to exactly 16384 for every
    // output pixel whose kernel lies inside the source, so that a flat area
    // stays flat; pairs of taps are multiplied at once.
    std::vector<int16_t> fixed;
    // Consecutive pairs of `fixed` as the low and high halves of one word
    // (the last one padded with 0), (count + 1) / 2 per output pixel.
    std::vector<int32_t> pairs;
    int count = 1;
};

constexpr int kFixedBits = 14;
constexpr float kFixedOne = float(1 << kFixedBits);

// Fills `fixed` and `pairs` from the finished float weights, so it has to run after the last
// change to them.
void quantise(AxisTaps *taps)
{
    const size_t count = size_t(taps->count);
    taps->fixed.resize(taps->weights.size());
    for (size_t d = 0; d < taps->first.size(); ++d) {
        const float *w = taps->weights.data() + d * count;
        int16_t *q = taps->fixed.data() + d * count;
        int total = 0;
        // The target is the real sum of the weights, not 1: where part of the kernel falls on
        // transparent surroundings the sum is smaller, and forcing it up to 1 would undo the fade
        // at the edge.
        float wanted = 0;
        size_t largest = 0;
        for (size_t k = 0; k < count; ++k) {
            q[k] = int16_t(std::lround(w[k] * kFixedOne));
            total += q[k];
            wanted += w[k];
            if (std::fabs(w[k]) > std::fabs(w[largest]))
                largest = k;
        }
        // The rounding error goes to the largest weight, where it matters least. Three weights of
        // 1/3 each round to 5461, together 16383, so the first becomes 5462 and the sum is 16384.
        q[largest] = int16_t(q[largest] + std::lround(wanted * kFixedOne) - total);
    }
    const size_t perPixel = (count + 1) / 2;
    taps->pairs.resize(taps->first.size() * perPixel);
    for (size_t d = 0; d < taps->first.size(); ++d) {
        const int16_t *q = taps->fixed.data() + d * count;
        for (size_t k = 0; k < count; k += 2) {
            const int16_t next = k + 1 < count ? q[k + 1] : int16_t(0);
            // The casts through uint16_t stop a negative low weight from spreading its sign into
            // the high half: 16384 followed by -1 packs to 0xffff4000.
            taps->pairs[d * perPixel + k / 2] =
                int32_t(uint16_t(q[k])) | int32_t(uint32_t(uint16_t(next)) << 16);
        }
    }
}

// `scale` output pixels per source pixel; source edge 0 lands on output
// position `offset`. Weights are normalised over the whole kernel: source
// pixels beyond the edge either repeat the edge pixel or count as
// transparent.
AxisTaps axisTaps(int in, int out, double scale, double offset, bool extendEdges)
{
    // Only reductions widen the kernel. At scale 1/4 it is stretched 4 times and reaches 12 source
    // pixels to each side; at any enlargement it stays at 3.
    const double widen = std::max(1.0, 1.0 / scale);
    const double support = kLobes * widen;
    AxisTaps taps;
    // An interval of length 2 * support holds at most floor(2 * support) + 1 whole positions, so
    // the table has room for every tap. A source smaller than the kernel limits the count to its
    // own size.
    taps.count = std::max(1, std::min(in, int(std::floor(2 * support)) + 2));
    taps.first.resize(size_t(out));
    taps.weights.assign(size_t(out) * size_t(taps.count), 0.0f);
    std::vector<double> w(size_t(taps.count));
    for (int d = 0; d < out; ++d) {
        // Maps the centre of the output pixel to source pixel indices, where index 0 means the
        // centre of the first pixel. At scale 1/2 and offset 0, output pixel 0 gives 0.5, midway
        // between source pixels 0 and 1.
        const double centre = (d + 0.5 - offset) / scale - 0.5;
        const int lo = int(std::ceil(centre - support));
        const int hi = int(std::floor(centre + support));
        // Near the far edge the window slides back so that first + count never exceeds `in`; the
        // filter loops read all `count` taps without a bounds check. With 100 source pixels, 26
        // taps and a kernel starting at 86, first becomes 74 and the leading 12 weights stay 0.
        const int first = std::clamp(std::max(lo, 0), 0, in - taps.count);
        std::fill(w.begin(), w.end(), 0.0);
        double total = 0;
        for (int j = lo; j <= hi; ++j) {
            const double weight = lanczos3((j - centre) / widen);
            // Counted before the edge test, so that skipped outside pixels still take their share
            // and the remaining weights sum to less than 1.
            total += weight;
            int source = j;
            if (source < 0 || source >= in) {
                if (!extendEdges)
                    continue;
                // Several outside positions can land on the same edge pixel, which is why weights
                // are accumulated below rather than assigned.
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
    quantise(&taps);
    return taps;
}

// What every band reads. The images are borrowed pointers, so a plan must not outlive the call
// that made it.
struct Plan {
    const QImage *source;
    QImage *output;
    AxisTaps across;
    AxisTaps down;
    bool opaque;
};

// Rows filtered across are kept as 16-bit values in 1/64ths: enough
// precision for the second pass, half the memory traffic of floats.
constexpr int kMidBits = 6;
// The first pass drops 8 bits and the second 20. A flat 255 becomes 255 * 16384 >> 8 = 16320,
// which is 255 * 64, and then 16320 * 16384 >> 20 = 255 again.
constexpr int kAcrossShift = kFixedBits - kMidBits;
constexpr int kDownShift = kFixedBits + kMidBits;

// Matches the saturation of _mm_packs_epi32, so both paths clip ringing alike. In 1/64ths the
// limit is just under 512, about twice full white.
int16_t saturated16(int value)
{
    return int16_t(std::clamp(value, -32768, 32767));
}

// The source rows from `top` to `bottom` filtered across.
void filterAcross(const Plan &plan, int top, int bottom, std::vector<int16_t> *rows)
{
    const QImage &source = *plan.source;
    const int outWidth = plan.output->width();
    const int count = plan.across.count;
    rows->resize(size_t(bottom - top) * size_t(outWidth) * 4);
    for (int y = top; y < bottom; ++y) {
        const uchar *in = source.constScanLine(y);
        int16_t *out = rows->data() + size_t(y - top) * size_t(outWidth) * 4;
        for (int x = 0; x < outWidth; ++x, out += 4) {
            const uchar *p = in + size_t(plan.across.first[size_t(x)]) * 4;
#ifdef __SSE2__
            const int32_t *w = plan.across.pairs.data() + size_t(x) * size_t((count + 1) / 2);
            // Two taps at a time: b0 b1 g0 g1 r0 r1 a0 a1 times w0 w1 w0 w1 ...
            const __m128i zero = _mm_setzero_si128();
            __m128i sum = zero;
            int k = 0;
            for (; k + 1 < count; k += 2, p += 8) {
                const __m128i two =
                    _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)), zero);
                // Shifting by 8 bytes brings the second pixel down beside the first, so each
                // multiply-add yields w0 * p0 + w1 * p1 for one channel.
                const __m128i pairs = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
                sum = _mm_add_epi32(sum, _mm_madd_epi16(pairs, _mm_set1_epi32(w[k / 2])));
            }
            // An odd last tap loads just 4 bytes. Another 8-byte load could run past the end of
            // the row when the window touches the right edge.
            if (k < count) {
                const __m128i p0 = _mm_cvtsi32_si128(*reinterpret_cast<const int *>(p));
                const __m128i pixel = _mm_unpacklo_epi16(_mm_unpacklo_epi8(p0, zero), zero);
                sum = _mm_add_epi32(sum, _mm_madd_epi16(pixel, _mm_set1_epi32(w[k / 2])));
            }
            sum = _mm_srai_epi32(_mm_add_epi32(sum, _mm_set1_epi32(1 << (kAcrossShift - 1))),
                                 kAcrossShift);
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packs_epi32(sum, sum));
#else
            const int16_t *w = plan.across.fixed.data() + size_t(x) * size_t(count);
            int sum[4] = {0, 0, 0, 0};
            for (int k = 0; k < count; ++k, p += 4) {
                for (int c = 0; c < 4; ++c)
                    sum[c] += w[k] * p[c];
            }
            for (int c = 0; c < 4; ++c)
                out[c] = saturated16((sum[c] + (1 << (kAcrossShift - 1))) >> kAcrossShift);
#endif
        }
    }
}

// One output pixel from the filtered rows, as a premultiplied (or opaque)
// 32-bit word.
uint32_t downPixel(const int16_t *const *rows, const int16_t *w, int count, int x, bool opaque)
{
    int channel[4];
    for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int k = 0; k < count; ++k)
            sum += w[k] * rows[k][x * 4 + c];
        const int value = saturated16((sum + (1 << (kDownShift - 1))) >> kDownShift);
        channel[c] = std::clamp(value, 0, 255);
    }
    // Ringing may push a premultiplied colour past its alpha.
    const int alpha = opaque ? 255 : channel[3];
    uint32_t word = uint32_t(alpha) << 24;
    for (int c = 0; c < 3; ++c)
        word |= uint32_t(std::min(channel[c], alpha)) << (8 * c);
    return word;
}

// Filters the needed source rows across, then combines them for each output row from `firstRow` up
// to, not including, `endRow`.
void filterBand(const Plan &plan, int firstRow, int endRow)
{
    const int outWidth = plan.output->width();
    const int count = plan.down.count;
    // The first source row never decreases from one output row to the next, so the band's first
    // output row gives the top. Halving a tall image uses 14 taps: output rows 64 to 127 need
    // source rows 123 to 262, and the next band starts at 251.
    const int top = plan.down.first[size_t(firstRow)];
    int bottom = top;
    for (int y = firstRow; y < endRow; ++y)
        bottom = std::max(bottom, plan.down.first[size_t(y)] + count);
    std::vector<int16_t> filtered;
    filterAcross(plan, top, bottom, &filtered);

    const size_t stride = size_t(outWidth) * 4;
    std::vector<const int16_t *> rows(size_t(count) + 1);
    for (int y = firstRow; y < endRow; ++y) {
        const int16_t *w = plan.down.fixed.data() + size_t(y) * size_t(count);
        for (int k = 0; k < count; ++k)
            rows[size_t(k)] =
                filtered.data() + size_t(plan.down.first[size_t(y)] - top + k) * stride;
        // An odd last tap pairs with its own row at weight 0.
        rows[size_t(count)] = rows[size_t(count) - 1];
        // scanLine() detaches a shared image, so no other copy of the output may exist while bands
        // are writing to it.
        auto *out = reinterpret_cast<uint32_t *>(plan.output->scanLine(y));
        int x = 0;
#ifdef __SSE2__
        const int32_t *weights = plan.down.pairs.data() + size_t(y) * size_t((count + 1) / 2);
        const __m128i half = _mm_set1_epi32(1 << (kDownShift - 1));
        const __m128i opaqueAlpha = _mm_set1_epi32(plan.opaque ? int(0xff000000u) : 0);
        // Four pixels at a time, two rows at a time.
        for (; x + 4 <= outWidth; x += 4) {
            __m128i sum[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(),
                              _mm_setzero_si128()};
            for (int k = 0; k < count; k += 2) {
                const __m128i *r0 = reinterpret_cast<const __m128i *>(rows[size_t(k)] + x * 4);
                const __m128i *r1 = reinterpret_cast<const __m128i *>(rows[size_t(k) + 1] + x * 4);
                const __m128i weight = _mm_set1_epi32(weights[k / 2]);
                for (int half2 = 0; half2 < 2; ++half2) {
                    const __m128i a = _mm_loadu_si128(r0 + half2);
                    const __m128i b = _mm_loadu_si128(r1 + half2);
                    sum[half2 * 2] = _mm_add_epi32(
                        sum[half2 * 2], _mm_madd_epi16(_mm_unpacklo_epi16(a, b), weight));
                    sum[half2 * 2 + 1] = _mm_add_epi32(
                        sum[half2 * 2 + 1], _mm_madd_epi16(_mm_unpackhi_epi16(a, b), weight));
                }
            }
            for (__m128i &v : sum)
                v = _mm_srai_epi32(_mm_add_epi32(v, half), kDownShift);
            // The two packs narrow to signed 16 bits and then to 0..255, the same clamping as in
            // downPixel().
            __m128i bytes =
                _mm_packus_epi16(_mm_packs_epi32(sum[0], sum[1]), _mm_packs_epi32(sum[2], sum[3]));
            bytes = _mm_or_si128(bytes, opaqueAlpha);
            // Copies alpha into all four bytes so that the minimum caps each colour: 0x80907040
            // becomes 0x80807040. For opaque images alpha was just set to 255, so nothing is
            // capped.
            __m128i alpha = _mm_srli_epi32(bytes, 24);
            alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 8));
            alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
            bytes = _mm_min_epu8(bytes, alpha);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), bytes);
        }
#endif
        // Finishes the last 0 to 3 columns after the SSE2 loop, or the whole row without it. Any
        // difference in rounding would show as a seam near the right edge.
        for (; x < outWidth; ++x)
            out[x] = downPixel(rows.data(), w, count, x, plan.opaque);
    }
}

// The common path of both entry points. The size limit is tested before anything is allocated, and
// a failed conversion or allocation also gives a null image.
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
    // The filter works on encoded values without converting them, so the source's colour space
    // still describes the result.
    output.setColorSpace(image.colorSpace());

    const Plan plan{&source, &output,
                    axisTaps(source.width(), size.width(), scaleX, offsetX, extendEdges),
                    axisTaps(source.height(), size.height(), scaleY, offsetY, extendEdges), opaque};
    // Rounds up so that a partial band is included: 130 rows make 3 bands, the last with 2 rows.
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
    // Each axis has its own scale, so the aspect ratio may change. Extended edges keep the border
    // at full strength instead of fading it.
    return resampled(image, size, double(size.width()) / image.width(), 0,
                     double(size.height()) / image.height(), 0, true);
}

QImage lanczosPlaced(const QImage &image, const QRectF &target, QPoint *topLeft)
{
    // Written as negated comparisons so that NaN sizes are rejected too.
    if (image.isNull() || !(target.width() > 0) || !(target.height() > 0))
        return QImage();
    const double left = std::floor(target.left());
    const double top = std::floor(target.top());
    const double width = std::ceil(target.right()) - left;
    const double height = std::ceil(target.bottom()) - top;
    // Checked as doubles, because converting an out-of-range value to int is undefined. `topLeft`
    // is left untouched when this or the earlier test fails.
    if (width > 65535 || height > 65535 || std::fabs(left) > 1e9 || std::fabs(top) > 1e9)
        return QImage();
    *topLeft = QPoint(int(left), int(top));
    // The result needs an alpha channel even for an opaque photo, since border pixels may be only
    // partly covered; as RGB32 they would be forced opaque.
    const QImage pixels = image.hasAlphaChannel()
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A target from 10.25 to 30.25 covers whole pixels 10 to 30, so the canvas is 21 wide with
    // offset 0.25, while the scale still comes from the exact width of 20.
    return resampled(pixels, QSize(int(width), int(height)), target.width() / image.width(),
                     target.left() - left, target.height() / image.height(), target.top() - top,
                     false);
}
