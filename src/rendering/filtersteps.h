#pragma once
// The colour operations the photo filter presets are chained from. Each works
// on a band of unpremultiplied linear-light floats and leaves values unclamped,
// so a chain is clamped once, when it is written back to 8 bits.

#include "rendering/colourmatrix.h"
#include "rendering/linearband.h"

#include <QRgb>
#include <array>

namespace FilterSteps {

// Coefficients of one output channel: r, g, b, r^2, g^2, b^2, rg, gb, br, 1.
using PolynomialCoefficients = std::array<float, 10>;

// The first four coefficients of a channel, the rest zero.
PolynomialCoefficients coefficients(float r, float g, float b, float rr);

// Whether the three polynomials have no quadratic terms, so that they are a
// ColourMatrix (`polynomialMatrix`).
bool isAffine(const PolynomialCoefficients &red, const PolynomialCoefficients &green,
              const PolynomialCoefficients &blue);
ColourMatrix polynomialMatrix(const PolynomialCoefficients &red,
                              const PolynomialCoefficients &green,
                              const PolynomialCoefficients &blue);

// Each output channel is the polynomial of the input r, g, b; alpha unchanged.
void crossPolynomial(LinearBand &band, const PolynomialCoefficients &red,
                     const PolynomialCoefficients &green, const PolynomialCoefficients &blue);

// Colour controls as a map: mix each pixel with its luma (0.2126, 0.7152,
// 0.0722) by `saturation`, add `brightness`, then scale the distance from 0.5
// by `contrast`.
ColourMatrix colorControls(float saturation, float brightness, float contrast);

void applyMatrix(LinearBand &band, const ColourMatrix &matrix);

// Darkens by `intensity` times a smoothstep ramp of the distance from `(cx, cy)`
// (y up from the image's bottom edge, pixel centres at half steps). The ramp
// runs across the band from radius x (1 - falloff) to the radius: the photo is
// unchanged inside the band and darkened by the full intensity beyond it.
void vignette(LinearBand &band, float cx, float cy, float radius, float intensity, float falloff);

// Composites white with a radial alpha ramp over the band (premultiplied
// source-over): alpha 0 inside `startRadius`, rising linearly to 1 at
// `endRadius` and 1 beyond. With `endRadius <= startRadius` nothing is drawn.
void radialWhiteOver(LinearBand &band, float cx, float cy, float startRadius, float endRadius);

// Sepia toning of unpremultiplied 8-bit pixels, truncated and limited to 255.
void sepia(QRgb *pixels, int count);

} // namespace FilterSteps
