#pragma once
// The sRGB transfer curve as lookup tables, for filters that work in linear
// light on 8-bit photos.

#include <cstdint>

namespace SrgbCurve {
// Linear value (0..1) of each 8-bit sRGB code.
const float *toLinearTable();
// Table for `encode`, indexed by a linear value on a 16-bit grid.
const uint8_t *encodeTable();
constexpr int kEncodeSteps = 65535;

// Encodes a linear value to an 8-bit sRGB code, clamping to 0..1 first; NaN
// gives 0. `table` is `encodeTable()`, fetched once by the caller's loop.
inline uint8_t encode(const uint8_t *table, float linear)
{
    const float clamped = linear > 0.0f ? (linear < 1.0f ? linear : 1.0f) : 0.0f;
    return table[int(clamped * kEncodeSteps + 0.5f)];
}
} // namespace SrgbCurve
