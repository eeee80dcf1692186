/*
 * Recolours pixels in place. The polynomial and matrix operations treat a band as three flat
 * channel planes and run over its padded length, while the vignette and the white overlay walk
 * rows and columns because their result depends on distance from a centre. Polynomials without
 * quadratic terms can be turned into a matrix and applied by the cheaper matrix loop. Results of
 * the band operations are not clamped, so each step sees what the previous one left and their
 * order matters. Sepia stands apart and works on packed 8-bit pixels.
 */
#include "rendering/filtersteps.h"

#include <algorithm>
#include <cmath>

// The plane loops take __restrict pointers and a count that is a whole number
// of LinearBand::kLanes groups: in that form GCC vectorises them at -O2.

namespace {

// The image y (up from the bottom edge) of a band row's pixel centres.
float rowCentreY(const LinearBand &band, int row)
{
    // In an image 100 rows high, row 0 of a band with `firstRow` 0 gives 99.5 and the bottom row
    // gives 0.5. Counting from `firstRow` keeps the result independent of how the image is cut
    // into bands.
    return float(band.imageHeight - (band.firstRow + row)) - 0.5f;
}

unsigned laneGroups(const LinearBand &band)
{
    // The division drops a remainder, so `paddedCount()` must be a multiple of `kLanes`, or the
    // last values would stay unprocessed.
    return unsigned(band.paddedCount() / LinearBand::kLanes);
}

void affine(float *__restrict rp, float *__restrict gp, float *__restrict bp, unsigned groups,
            const ColourMatrix &c)
{
    const float m0 = c.m[0], m1 = c.m[1], m2 = c.m[2];
    const float m3 = c.m[3], m4 = c.m[4], m5 = c.m[5];
    const float m6 = c.m[6], m7 = c.m[7], m8 = c.m[8];
    const float o0 = c.offset[0], o1 = c.offset[1], o2 = c.offset[2];
    const unsigned n = groups * unsigned(LinearBand::kLanes);
    for (unsigned i = 0; i < n; ++i) {
        // All three inputs are read before the first store; otherwise green and blue would be
        // computed from the new red.
        const float r = rp[i], g = gp[i], b = bp[i];
        rp[i] = m0 * r + m1 * g + m2 * b + o0;
        gp[i] = m3 * r + m4 * g + m5 * b + o1;
        bp[i] = m6 * r + m7 * g + m8 * b + o2;
    }
}

void polynomial(float *__restrict rp, float *__restrict gp, float *__restrict bp, unsigned groups,
                const FilterSteps::PolynomialCoefficients &red,
                const FilterSteps::PolynomialCoefficients &green,
                const FilterSteps::PolynomialCoefficients &blue)
{
    auto eval = [](const FilterSteps::PolynomialCoefficients &c, float r, float g, float b) {
        // With 0.8 for r and 0.4 for r^2, an input red of 0.5 gives 0.4 + 0.4 x 0.25 = 0.5.
        return c[0] * r + c[1] * g + c[2] * b + c[3] * r * r + c[4] * g * g + c[5] * b * b +
               c[6] * r * g + c[7] * g * b + c[8] * b * r + c[9];
    };
    const unsigned n = groups * unsigned(LinearBand::kLanes);
    for (unsigned i = 0; i < n; ++i) {
        const float r = rp[i], g = gp[i], b = bp[i];
        rp[i] = eval(red, r, g, b);
        gp[i] = eval(green, r, g, b);
        bp[i] = eval(blue, r, g, b);
    }
}

} // namespace

namespace FilterSteps {

PolynomialCoefficients coefficients(float r, float g, float b, float rr)
{
    return {r, g, b, rr, 0, 0, 0, 0, 0, 0};
}

bool isAffine(const PolynomialCoefficients &red, const PolynomialCoefficients &green,
              const PolynomialCoefficients &blue)
{
    // Indices 3 to 8 are the quadratic terms; the constant at 9 may be non-zero, since it becomes
    // the matrix offset. The comparison is exact, so even a tiny quadratic term rules the matrix
    // out.
    for (const PolynomialCoefficients *c : {&red, &green, &blue})
        for (int k = 3; k <= 8; ++k)
            if ((*c)[k] != 0.0f)
                return false;
    return true;
}

// Quadratic terms are dropped silently, so check `isAffine` first.
ColourMatrix polynomialMatrix(const PolynomialCoefficients &red,
                              const PolynomialCoefficients &green,
                              const PolynomialCoefficients &blue)
{
    ColourMatrix out;
    out.m = {red[0], red[1], red[2], green[0], green[1], green[2], blue[0], blue[1], blue[2]};
    out.offset = {red[9], green[9], blue[9]};
    return out;
}

void crossPolynomial(LinearBand &band, const PolynomialCoefficients &red,
                     const PolynomialCoefficients &green, const PolynomialCoefficients &blue)
{
    polynomial(band.r.data(), band.g.data(), band.b.data(), laneGroups(band), red, green, blue);
}

ColourMatrix colorControls(float saturation, float brightness, float contrast)
{
    // out = contrast x (luma + saturation x (c - luma) + brightness - 0.5) + 0.5
    const float luma[3] = {0.2126f, 0.7152f, 0.0722f};
    ColourMatrix out;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            out.m[row * 3 + col] =
                contrast * ((1.0f - saturation) * luma[col] + (row == col ? saturation : 0.0f));
        // The luma weights sum to 1, so each matrix row sums to `contrast` and greys stay grey.
        // With contrast 2 and brightness 0 the offset is -0.5, which takes grey 0.75 to 1.0 and
        // leaves 0.5 alone.
        out.offset[row] = contrast * (brightness - 0.5f) + 0.5f;
    }
    return out;
}

void applyMatrix(LinearBand &band, const ColourMatrix &matrix)
{
    affine(band.r.data(), band.g.data(), band.b.data(), laneGroups(band), matrix);
}

void vignette(LinearBand &band, float cx, float cy, float radius, float intensity, float falloff)
{
    const float inner = radius * (1.0f - falloff);
    // With a falloff of 0 there is no ramp to divide by: the effect becomes a hard edge at the
    // radius.
    const bool ramped = radius > inner;
    const float perDistance = ramped ? 1.0f / (radius - inner) : 0.0f;
    // Distances are compared squared; only pixels inside the ramp need a root.
    const float inner2 = ramped ? std::max(inner, 0.0f) * std::max(inner, 0.0f) : 0.0f;
    const float outer2 = radius * radius;
    const float darkest = 1.0f - intensity;
    for (int row = 0; row < band.rows; ++row) {
        const float dy = rowCentreY(band, row) - cy;
        const float dy2 = dy * dy;
        const size_t base = size_t(row) * size_t(band.width);
        float *r = band.r.data() + base;
        float *g = band.g.data() + base;
        float *b = band.b.data() + base;
        for (int x = 0; x < band.width; ++x) {
            const float dx = float(x) + 0.5f - cx;
            const float d2 = dx * dx + dy2;
            // Without a ramp this skips all pixels inside the radius, so the root below is not
            // reached. With radius 100, falloff 0.4 and intensity 0.6, the ramp starts at 60; at
            // distance 80, t is 0.5 and the pixel keeps 0.7.
            if (ramped ? d2 <= inner2 : d2 < outer2)
                continue;
            float keep = darkest;
            if (d2 < outer2) {
                const float t = std::clamp((std::sqrt(d2) - inner) * perDistance, 0.0f, 1.0f);
                keep = 1.0f - intensity * (t * t * (3.0f - 2.0f * t));
            }
            r[x] *= keep;
            g[x] *= keep;
            b[x] *= keep;
        }
    }
}

void radialWhiteOver(LinearBand &band, float cx, float cy, float startRadius, float endRadius)
{
    // The negated test also returns for NaN radii, and it guarantees a positive `span` for the
    // division below.
    if (!(endRadius > startRadius))
        return;
    // A negative start must not be squared into a positive radius.
    const float start2 = startRadius > 0.0f ? startRadius * startRadius : 0.0f;
    const float span = endRadius - startRadius;
    for (int row = 0; row < band.rows; ++row) {
        const float dy = rowCentreY(band, row) - cy;
        const size_t base = size_t(row) * size_t(band.width);
        for (int x = 0; x < band.width; ++x) {
            const float dx = float(x) + 0.5f - cx;
            const float d2 = dx * dx + dy * dy;
            if (d2 <= start2)
                continue;
            const float white = std::clamp((std::sqrt(d2) - startRadius) / span, 0.0f, 1.0f);
            const size_t i = base + size_t(x);
            const float alpha = band.a[i];
            const float outAlpha = white + alpha * (1.0f - white);
            // A transparent pixel whose `white` rounds to 0 would divide by zero.
            if (!(outAlpha > 0.0f))
                continue;
            // Premultiplied: out = white + photo x (1 - white), then unpremultiplied.
            const float keep = alpha * (1.0f - white) / outAlpha;
            // `keep` and `added` sum to 1. With photo alpha 0.5 and white 0.5, the new alpha is
            // 0.75, `keep` is 1/3 and `added` 2/3, so red 0.3 becomes about 0.77.
            const float added = white / outAlpha;
            band.r[i] = added + band.r[i] * keep;
            band.g[i] = added + band.g[i] * keep;
            band.b[i] = added + band.b[i] * keep;
            band.a[i] = outAlpha;
        }
    }
}

void sepia(QRgb *pixels, int count)
{
    // Weights and inputs are non-negative, so only the top needs a limit. Grey 100 becomes 135,
    // 120, 93; white's red sum of about 344 is cut to 255.
    auto tone = [](double v) { return v >= 255.0 ? 255 : int(v); };
    for (int i = 0; i < count; ++i) {
        const double r = qRed(pixels[i]), g = qGreen(pixels[i]), b = qBlue(pixels[i]);
        pixels[i] =
            qRgba(tone(0.393 * r + 0.769 * g + 0.189 * b), tone(0.349 * r + 0.686 * g + 0.168 * b),
                  tone(0.272 * r + 0.534 * g + 0.131 * b), qAlpha(pixels[i]));
    }
}

} // namespace FilterSteps
