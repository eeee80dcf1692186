/*
 * Computes Lanczos weights for each output position and applies them to pixel rows in fixed point.
 * The weights are worked out as doubles, normalised, then rounded to 16-bit integers, which are
 * also packed in pairs for SSE2. The pass across turns 8-bit pixels into 16-bit intermediates; the
 * pass down combines such rows, chosen by the caller from `first`, into finished 32-bit pixels.
 * The SSE2 and scalar paths round and saturate alike, so a change to one must be repeated in the
 * other.
 */
#include "rendering/lanczostaps.h"

#include <algorithm>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr double kLobes = 3;

double lanczos3(double x)
{
    x = std::fabs(x);
    // The limit at the centre; the formula below would divide zero by zero.
    if (x < 1e-9)
        return 1;
    if (x >= kLobes)
        return 0;
    const double px = M_PI * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

constexpr int kFixedBits = 14;
// 1.0 becomes 16384, which leaves an int16_t room for negative weights and for those just under 2.
constexpr float kFixedOne = float(1 << kFixedBits);

// Rounding each weight alone can shift a row's sum and so its brightness. The difference goes to
// the largest weight, where it matters least: three weights of 1/3 round to 5461 each, 16383
// together, and the first becomes 5462. The target is the row's own sum, not 1, so rows that fade
// out at an edge keep their partial coverage.
void quantise(LanczosTaps *taps)
{
    const size_t count = size_t(taps->count);
    taps->fixed.resize(taps->weights.size());
    for (size_t d = 0; d < taps->first.size(); ++d) {
        const float *w = taps->weights.data() + d * count;
        int16_t *q = taps->fixed.data() + d * count;
        int total = 0;
        float wanted = 0;
        size_t largest = 0;
        for (size_t k = 0; k < count; ++k) {
            q[k] = int16_t(std::lround(w[k] * kFixedOne));
            total += q[k];
            wanted += w[k];
            if (std::fabs(w[k]) > std::fabs(w[largest]))
                largest = k;
        }
        q[largest] = int16_t(q[largest] + std::lround(wanted * kFixedOne) - total);
    }
    const size_t perPixel = (count + 1) / 2;
    taps->pairs.resize(taps->first.size() * perPixel);
    for (size_t d = 0; d < taps->first.size(); ++d) {
        const int16_t *q = taps->fixed.data() + d * count;
        for (size_t k = 0; k < count; k += 2) {
            const int16_t next = k + 1 < count ? q[k + 1] : int16_t(0);
            // The first weight sits in the low half and the second in the high half, matching the
            // interleaved values _mm_madd_epi16 multiplies. The uint16_t casts stop a negative
            // first weight from spilling its sign into the second: -1 and 2 pack to 0x0002ffff.
            taps->pairs[d * perPixel + k / 2] =
                int32_t(uint16_t(q[k])) | int32_t(uint32_t(uint16_t(next)) << 16);
        }
    }
}

// Rows filtered across are kept as 16-bit values in 1/64ths: enough
// precision for the second pass, half the memory traffic of floats.
constexpr int kMidBits = 6;
// A value of 200 under a weight of 16384 leaves the first pass as 200 * 64 = 12800, and the second
// pass shifts by 20 to get back to 200.
constexpr int kAcrossShift = kFixedBits - kMidBits;
constexpr int kDownShift = kFixedBits + kMidBits;

int16_t saturated16(int value)
{
    return int16_t(std::clamp(value, -32768, 32767));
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
        // Adding half before the shift rounds to nearest.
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

} // namespace

// `scale` output pixels per source pixel; source edge 0 lands on output
// position `offset`. Weights are normalised over the whole kernel: source
// pixels beyond the edge either repeat the edge pixel or count as
// transparent.
LanczosTaps lanczosTaps(int in, int out, double scale, double offset, bool extendEdges)
{
    // Only reductions widen the kernel: scale 0.25 gives a support of 12 source pixels and up to
    // 26 taps, while any enlargement keeps 3 and up to 8.
    const double widen = std::max(1.0, 1.0 / scale);
    const double support = kLobes * widen;
    LanczosTaps taps;
    taps.count = std::max(1, std::min(in, int(std::floor(2 * support)) + 2));
    taps.first.resize(size_t(out));
    taps.weights.assign(size_t(out) * size_t(taps.count), 0.0f);
    std::vector<double> w(size_t(taps.count));
    for (int d = 0; d < out; ++d) {
        // Pixel centres lie at half positions: at scale 0.5 and offset 0, output pixel 0 is
        // centred on 0.5, midway between source pixels 0 and 1.
        const double centre = (d + 0.5 - offset) / scale - 0.5;
        const int lo = int(std::ceil(centre - support));
        const int hi = int(std::floor(centre + support));
        // Held back from the far edge so that all `count` taps read inside the source, even where
        // some weigh nothing.
        const int first = std::clamp(std::max(lo, 0), 0, in - taps.count);
        std::fill(w.begin(), w.end(), 0.0);
        double total = 0;
        for (int j = lo; j <= hi; ++j) {
            const double weight = lanczos3((j - centre) / widen);
            // Counted before the edge test, so with transparent surroundings the kept weights add
            // up to less than the total and the edge fades.
            total += weight;
            int source = j;
            if (source < 0 || source >= in) {
                if (!extendEdges)
                    continue;
                // Repeats of the edge pixel pile up on its one tap.
                source = std::clamp(source, 0, in - 1);
            }
            const int k = source - first;
            if (k >= 0 && k < taps.count)
                w[size_t(k)] += weight;
        }
        taps.first[size_t(d)] = first;
        float *const row = taps.weights.data() + size_t(d) * size_t(taps.count);
        // A zero total leaves the row at the zeros it was assigned.
        if (total != 0) {
            for (int k = 0; k < taps.count; ++k)
                row[k] = float(w[size_t(k)] / total);
        }
    }
    quantise(&taps);
    return taps;
}

void lanczosFilterRowAcross(const LanczosTaps &across, const uchar *in, int outWidth, int16_t *out)
{
    const int count = across.count;
    for (int x = 0; x < outWidth; ++x, out += 4) {
        const uchar *p = in + size_t(across.first[size_t(x)]) * 4;
#ifdef __SSE2__
        const int32_t *w = across.pairs.data() + size_t(x) * size_t((count + 1) / 2);
        // Two taps at a time: b0 b1 g0 g1 r0 r1 a0 a1 times w0 w1 w0 w1 ...
        const __m128i zero = _mm_setzero_si128();
        __m128i sum = zero;
        int k = 0;
        for (; k + 1 < count; k += 2, p += 8) {
            const __m128i two =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)), zero);
            const __m128i pairs = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
            sum = _mm_add_epi32(sum, _mm_madd_epi16(pairs, _mm_set1_epi32(w[k / 2])));
        }
        // An odd last tap is loaded alone, as 4 bytes, so nothing past its pixel is read. Each
        // channel is widened to 32 bits, whose zero upper half meets the pair's zero weight.
        if (k < count) {
            const __m128i p0 = _mm_cvtsi32_si128(*reinterpret_cast<const int *>(p));
            const __m128i pixel = _mm_unpacklo_epi16(_mm_unpacklo_epi8(p0, zero), zero);
            sum = _mm_add_epi32(sum, _mm_madd_epi16(pixel, _mm_set1_epi32(w[k / 2])));
        }
        sum = _mm_srai_epi32(_mm_add_epi32(sum, _mm_set1_epi32(1 << (kAcrossShift - 1))),
                             kAcrossShift);
        // The signed pack saturates to 16 bits as saturated16 does.
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packs_epi32(sum, sum));
#else
        const int16_t *w = across.fixed.data() + size_t(x) * size_t(count);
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

// `rows[k]` must be the filtered source row `down.first[y] + k`. With an odd count the SSE2 path
// also loads `rows[count]`, so the caller has to supply that entry.
void lanczosFilterRowDown(const LanczosTaps &down, int y, const int16_t *const *rows, int outWidth,
                          bool opaque, uint32_t *out)
{
    const int count = down.count;
    const int16_t *w = down.fixed.data() + size_t(y) * size_t(count);
    int x = 0;
#ifdef __SSE2__
    const int32_t *weights = down.pairs.data() + size_t(y) * size_t((count + 1) / 2);
    const __m128i half = _mm_set1_epi32(1 << (kDownShift - 1));
    const __m128i opaqueAlpha = _mm_set1_epi32(opaque ? int(0xff000000u) : 0);
    // Four pixels at a time, two rows at a time.
    for (; x + 4 <= outWidth; x += 4) {
        __m128i sum[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(),
                          _mm_setzero_si128()};
        for (int k = 0; k < count; k += 2) {
            const __m128i *r0 = reinterpret_cast<const __m128i *>(rows[size_t(k)] + x * 4);
            const __m128i *r1 = reinterpret_cast<const __m128i *>(rows[size_t(k) + 1] + x * 4);
            const __m128i weight = _mm_set1_epi32(weights[k / 2]);
            // Four pixels of 16-bit channels fill two registers per row: the first round covers
            // pixels 0 and 1, the second 2 and 3.
            for (int half2 = 0; half2 < 2; ++half2) {
                const __m128i a = _mm_loadu_si128(r0 + half2);
                const __m128i b = _mm_loadu_si128(r1 + half2);
                sum[half2 * 2] =
                    _mm_add_epi32(sum[half2 * 2], _mm_madd_epi16(_mm_unpacklo_epi16(a, b), weight));
                sum[half2 * 2 + 1] = _mm_add_epi32(
                    sum[half2 * 2 + 1], _mm_madd_epi16(_mm_unpackhi_epi16(a, b), weight));
            }
        }
        for (__m128i &v : sum)
            v = _mm_srai_epi32(_mm_add_epi32(v, half), kDownShift);
        // Saturates to 16 bits and then to 0..255, in the same order as downPixel.
        __m128i bytes =
            _mm_packus_epi16(_mm_packs_epi32(sum[0], sum[1]), _mm_packs_epi32(sum[2], sum[3]));
        // Must come before alpha is spread below, so that opaque pixels are capped at 255, which
        // changes nothing.
        bytes = _mm_or_si128(bytes, opaqueAlpha);
        __m128i alpha = _mm_srli_epi32(bytes, 24);
        // Copies alpha into all four bytes, 0x80 becoming 0x8080 and then 0x80808080, so the
        // bytewise minimum caps each colour at its alpha.
        alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 8));
        alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        bytes = _mm_min_epu8(bytes, alpha);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), bytes);
    }
#endif
    // With SSE2 this finishes the last 0 to 3 pixels, such as 2 of a width of 10; without it, the
    // whole row.
    for (; x < outWidth; ++x)
        out[x] = downPixel(rows, w, count, x, opaque);
}
