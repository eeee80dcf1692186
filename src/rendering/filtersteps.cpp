#include "rendering/filtersteps.h"

#include <algorithm>
#include <cmath>

// Loops run over whole groups of LinearBand::kLanes values with a fixed inner
// trip count: that form is vectorised at -O2 without runtime checks.

namespace {
constexpr int L = LinearBand::kLanes;

// The image y (up from the bottom edge) of a band row's pixel centres.
float rowCentreY(const LinearBand &band, int row)
{
    return float(band.imageHeight - (band.firstRow + row)) - 0.5f;
}

float smoothstep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

namespace FilterSteps {

PolynomialCoefficients coefficients(float r, float g, float b, float rr)
{
    return {r, g, b, rr, 0, 0, 0, 0, 0, 0};
}

void crossPolynomial(LinearBand &band, const PolynomialCoefficients &red,
                     const PolynomialCoefficients &green, const PolynomialCoefficients &blue)
{
    float *__restrict rp = band.r.data();
    float *__restrict gp = band.g.data();
    float *__restrict bp = band.b.data();
    const int n = band.paddedCount();
    auto eval = [](const PolynomialCoefficients &c, float r, float g, float b) {
        return c[0] * r + c[1] * g + c[2] * b + c[3] * r * r + c[4] * g * g + c[5] * b * b +
               c[6] * r * g + c[7] * g * b + c[8] * b * r + c[9];
    };
    for (int i = 0; i < n; i += L) {
        for (int k = i; k < i + L; ++k) {
            const float r = rp[k], g = gp[k], b = bp[k];
            rp[k] = eval(red, r, g, b);
            gp[k] = eval(green, r, g, b);
            bp[k] = eval(blue, r, g, b);
        }
    }
}

void colorControls(LinearBand &band, float saturation, float brightness, float contrast)
{
    float *__restrict rp = band.r.data();
    float *__restrict gp = band.g.data();
    float *__restrict bp = band.b.data();
    const int n = band.paddedCount();
    auto adjust = [=](float c, float luma) {
        const float saturated = luma + (c - luma) * saturation;
        return (saturated + brightness - 0.5f) * contrast + 0.5f;
    };
    for (int i = 0; i < n; i += L) {
        for (int k = i; k < i + L; ++k) {
            const float luma = 0.2126f * rp[k] + 0.7152f * gp[k] + 0.0722f * bp[k];
            rp[k] = adjust(rp[k], luma);
            gp[k] = adjust(gp[k], luma);
            bp[k] = adjust(bp[k], luma);
        }
    }
}

void vignette(LinearBand &band, float cx, float cy, float radius, float intensity, float falloff)
{
    const float inner = radius * (1.0f - falloff);
    for (int row = 0; row < band.rows; ++row) {
        const float dy = rowCentreY(band, row) - cy;
        const size_t base = size_t(row) * size_t(band.width);
        for (int x = 0; x < band.width; ++x) {
            const float dx = float(x) + 0.5f - cx;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // A band of zero width (radius 0) is a hard edge at the radius.
            const float ramp = radius > inner ? smoothstep(inner, radius, distance)
                                              : (distance >= radius ? 1.0f : 0.0f);
            const float keep = 1.0f - intensity * ramp;
            band.r[base + x] *= keep;
            band.g[base + x] *= keep;
            band.b[base + x] *= keep;
        }
    }
}

void radialWhiteOver(LinearBand &band, float cx, float cy, float startRadius, float endRadius)
{
    if (!(endRadius > startRadius))
        return;
    const float span = endRadius - startRadius;
    for (int row = 0; row < band.rows; ++row) {
        const float dy = rowCentreY(band, row) - cy;
        const size_t base = size_t(row) * size_t(band.width);
        for (int x = 0; x < band.width; ++x) {
            const float dx = float(x) + 0.5f - cx;
            const float distance = std::sqrt(dx * dx + dy * dy);
            const float white = std::clamp((distance - startRadius) / span, 0.0f, 1.0f);
            if (white <= 0.0f)
                continue;
            const size_t i = base + x;
            const float alpha = band.a[i];
            const float outAlpha = white + alpha * (1.0f - white);
            const float keep = alpha * (1.0f - white) / outAlpha;
            // Premultiplied: out = white + photo x (1 - white), then unpremultiplied.
            band.r[i] = white / outAlpha + band.r[i] * keep;
            band.g[i] = white / outAlpha + band.g[i] * keep;
            band.b[i] = white / outAlpha + band.b[i] * keep;
            band.a[i] = outAlpha;
        }
    }
}

void sepia(QRgb *pixels, int count)
{
    auto tone = [](double v) { return v >= 255.0 ? 255 : int(v); };
    for (int i = 0; i < count; ++i) {
        const double r = qRed(pixels[i]), g = qGreen(pixels[i]), b = qBlue(pixels[i]);
        pixels[i] =
            qRgba(tone(0.393 * r + 0.769 * g + 0.189 * b), tone(0.349 * r + 0.686 * g + 0.168 * b),
                  tone(0.272 * r + 0.534 * g + 0.131 * b), qAlpha(pixels[i]));
    }
}

} // namespace FilterSteps
