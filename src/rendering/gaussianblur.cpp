/*
 * Blurs floats in place, either one line or a whole plane, counting everything outside as zero.
 * Small sigmas use a sampled kernel; from the limit upwards three box passes with running sums
 * take over, whose cost per value does not grow with the radius. A plane is blurred along its rows
 * and then along its columns, both through strips of `kBlock` lanes that worker bands process
 * independently. `extent` follows the same choice of method, so a caller can pad its data by
 * exactly the distance the blur spreads.
 */
#include "rendering/gaussianblur.h"

#include "rendering/rowbands.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One running-sum box pass of radius r along a line; zero outside.
void boxPass(const float *in, float *out, int n, int r)
{
    // The divisor stays 2r + 1 at the ends too, so values fade towards the missing zeros: a line
    // of ones with r = 1 starts at 2/3.
    const float scale = 1.0f / float(2 * r + 1);
    // Double precision keeps rounding from piling up as values enter and leave the sum along a
    // long line.
    double sum = 0.0;
    for (int i = 0; i <= std::min(r, n - 1); ++i)
        sum += in[i];
    // Before step i the sum covers i - r to i + r, cut to the line. `in` and `out` must be
    // separate buffers, because the value leaving the window is read after its output position was
    // written.
    for (int i = 0; i < n; ++i) {
        out[i] = float(sum) * scale;
        if (i + r + 1 < n)
            sum += in[i + r + 1];
        if (i - r >= 0)
            sum -= in[i - r];
    }
}

// Columns handled together by a vertical pass: the running sums of a block are
// one short vector, updated row after row.
constexpr int kBlock = 32;

// A box pass down `n` rows of a strip `kBlock` values wide.
void boxPassColumns(const float *in, float *out, int n, int r)
{
    const float scale = 1.0f / float(2 * r + 1);
    // Lane c of step i lies at i x kBlock + c; each lane keeps its own sum and slides the same
    // window as `boxPass`.
    float sum[kBlock] = {};
    for (int i = 0; i <= std::min(r, n - 1); ++i)
        for (int c = 0; c < kBlock; ++c)
            sum[c] += in[size_t(i) * kBlock + c];
    for (int i = 0; i < n; ++i) {
        float *o = out + size_t(i) * kBlock;
        for (int c = 0; c < kBlock; ++c)
            o[c] = sum[c] * scale;
        if (i + r + 1 < n) {
            const float *add = in + size_t(i + r + 1) * kBlock;
            for (int c = 0; c < kBlock; ++c)
                sum[c] += add[c];
        }
        if (i - r >= 0) {
            const float *sub = in + size_t(i - r) * kBlock;
            for (int c = 0; c < kBlock; ++c)
                sum[c] -= sub[c];
        }
    }
}

// Below this sigma three boxes are too coarse a Gaussian (at sigma 1 their
// spread is off by a fifth), and a sampled kernel of radius 3 sigma is cheap.
constexpr double kKernelSigmaLimit = 4.0;

bool usesKernel(double sigma)
{
    // Zero, negative and NaN sigmas fail this test and fall through to `boxRadii`, which turns
    // them into no blur.
    return sigma > 0.0 && sigma < kKernelSigmaLimit;
}

std::vector<float> kernelFor(double sigma)
{
    // Sigma 1 gives radius 3 and seven weights. Sigma must be positive, as it is a divisor below.
    const int radius = int(std::ceil(3.0 * sigma));
    std::vector<float> weights(size_t(2 * radius + 1));
    double total = 0.0;
    for (int k = -radius; k <= radius; ++k)
        total += std::exp(-0.5 * k * k / (sigma * sigma));
    // Dividing by the total makes the weights sum to 1, so flat areas away from the edges keep
    // their level.
    for (int k = -radius; k <= radius; ++k)
        weights[size_t(k + radius)] = float(std::exp(-0.5 * k * k / (sigma * sigma)) / total);
    return weights;
}

void kernelPass(const float *in, float *out, int n, const std::vector<float> &weights)
{
    const int radius = int(weights.size() / 2);
    for (int i = 0; i < n; ++i) {
        float sum = 0.0f;
        // Clips the kernel to the line: at i = 1 with radius 3 and n = 10, k runs from -1 to 3.
        // The clipped weights are not redistributed, which matches the fading of the box passes.
        const int from = std::max(-radius, -i), to = std::min(radius, n - 1 - i);
        for (int k = from; k <= to; ++k)
            sum += weights[size_t(k + radius)] * in[i + k];
        out[i] = sum;
    }
}

void kernelPassColumns(const float *in, float *out, int n, const std::vector<float> &weights)
{
    const int radius = int(weights.size() / 2);
    for (int i = 0; i < n; ++i) {
        float sum[kBlock] = {};
        const int from = std::max(-radius, -i), to = std::min(radius, n - 1 - i);
        // Whole strip rows are weighted and summed, so all lanes advance together.
        for (int k = from; k <= to; ++k) {
            const float w = weights[size_t(k + radius)];
            const float *row = in + size_t(i + k) * kBlock;
            for (int c = 0; c < kBlock; ++c)
                sum[c] += w * row[c];
        }
        std::copy(sum, sum + kBlock, out + size_t(i) * kBlock);
    }
}

} // namespace

namespace GaussianBlur {

std::array<int, 3> boxRadii(double sigma)
{
    if (!(sigma > 0.0))
        return {0, 0, 0};
    // Widths wl and wl + 2 (both odd), m passes of the smaller, chosen so the
    // variance of the three boxes matches sigma^2.
    const double variance = 12.0 * sigma * sigma;
    // Sigma 4 gives variance 192 and a root of about 8.06, so `wl` becomes 7. Then m is 1.5,
    // rounded to 2, and the widths 7, 7, 9 have radii 3, 3, 4. An even width would have no centre
    // value and would shift the result.
    int wl = int(std::floor(std::sqrt(variance / 3.0 + 1.0)));
    if (wl % 2 == 0)
        --wl;
    const double m = (variance - 3.0 * wl * wl - 12.0 * wl - 9.0) / (-4.0 * wl - 4.0);
    const int smaller = int(std::lround(m));
    std::array<int, 3> radii{};
    for (int i = 0; i < 3; ++i)
        radii[i] = ((i < smaller ? wl : wl + 2) - 1) / 2;
    return radii;
}

int extent(double sigma)
{
    if (usesKernel(sigma))
        return int(std::ceil(3.0 * sigma));
    const std::array<int, 3> r = boxRadii(sigma);
    // Each pass spreads by its own radius, so the reaches add up: 10 for sigma 4. This must stay
    // in step with the methods the blur functions choose, or padded data would be cut off.
    return r[0] + r[1] + r[2];
}

void blurLine(float *values, int count, double sigma)
{
    if (count <= 0)
        return;
    std::vector<float> scratch(size_t(count), 0.0f);
    if (usesKernel(sigma)) {
        kernelPass(values, scratch.data(), count, kernelFor(sigma));
        std::copy(scratch.begin(), scratch.end(), values);
        return;
    }
    // Each pass reads the previous result, hence the copy back into `values`. Radius 0 would
    // change nothing and is skipped.
    for (int r : boxRadii(sigma)) {
        if (r <= 0)
            continue;
        boxPass(values, scratch.data(), count, r);
        std::copy(scratch.begin(), scratch.end(), values);
    }
}

void blurPlane(float *plane, int width, int height, double sigma)
{
    if (width <= 0 || height <= 0 || extent(sigma) == 0)
        return;
    const std::array<int, 3> radii = boxRadii(sigma);
    const bool kernel = usesKernel(sigma);
    const std::vector<float> weights = kernel ? kernelFor(sigma) : std::vector<float>();
    // The result ends up in `strip` after each swap, so both buffers must have the same size. The
    // passes write all n rows, and `scratch` therefore needs no clearing.
    auto blurStrip = [&](std::vector<float> &strip, std::vector<float> &scratch, int n) {
        if (kernel) {
            kernelPassColumns(strip.data(), scratch.data(), n, weights);
            strip.swap(scratch);
            return;
        }
        for (int r : radii) {
            if (r <= 0)
                continue;
            boxPassColumns(strip.data(), scratch.data(), n, r);
            strip.swap(scratch);
        }
    };

    // Rows, kBlock at a time: the block is turned on its side into a strip so
    // that the same running sums serve both directions.
    const int rowBlocks = (height + kBlock - 1) / kBlock;
    // Bands count blocks here, not rows: height 70 makes three blocks, the last with 6 rows.
    // Blocks own disjoint rows, so the workers can write to `plane` without locking.
    forEachRowBand(rowBlocks, width * kBlock, [&](int first, int end) {
        std::vector<float> strip(size_t(width) * kBlock), scratch(strip.size());
        for (int block = first; block < end; ++block) {
            const int y0 = block * kBlock;
            const int rows = std::min(kBlock, height - y0);
            std::fill(strip.begin(), strip.end(), 0.0f);
            for (int r = 0; r < rows; ++r) {
                const float *row = plane + size_t(y0 + r) * size_t(width);
                // Pixel x of row r goes to step x, lane r, so a pass down the strip runs along the
                // image row.
                for (int x = 0; x < width; ++x)
                    strip[size_t(x) * kBlock + size_t(r)] = row[x];
            }
            blurStrip(strip, scratch, width);
            for (int r = 0; r < rows; ++r) {
                float *row = plane + size_t(y0 + r) * size_t(width);
                for (int x = 0; x < width; ++x)
                    row[x] = strip[size_t(x) * kBlock + size_t(r)];
            }
        }
    });

    const int columnBlocks = (width + kBlock - 1) / kBlock;
    // This pass reads what the row pass wrote across the full width, so all row bands must be
    // finished first. Workers share rows here but write disjoint column ranges.
    forEachRowBand(columnBlocks, height * kBlock, [&](int first, int end) {
        std::vector<float> strip(size_t(height) * kBlock), scratch(strip.size());
        for (int block = first; block < end; ++block) {
            const int x0 = block * kBlock;
            const int columns = std::min(kBlock, width - x0);
            for (int y = 0; y < height; ++y) {
                const float *row = plane + size_t(y) * size_t(width) + x0;
                float *s = strip.data() + size_t(y) * kBlock;
                std::copy(row, row + columns, s);
                // A last block narrower than `kBlock` fills its spare lanes with zeros; they are
                // blurred too but not copied back.
                std::fill(s + columns, s + kBlock, 0.0f);
            }
            blurStrip(strip, scratch, height);
            for (int y = 0; y < height; ++y) {
                const float *s = strip.data() + size_t(y) * kBlock;
                std::copy(s, s + columns, plane + size_t(y) * size_t(width) + x0);
            }
        }
    });
}

} // namespace GaussianBlur
