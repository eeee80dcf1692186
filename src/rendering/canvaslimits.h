#pragma once
// The largest image the renderers of shapes, QR codes, borders and shadows
// allocate. Sizes come from user-typed numbers with no upper bound, so a bad
// value must give a clear failure instead of an allocation that swamps memory.

#include <cstdint>

// A side of at most 65535 pixels and at most 2^28 pixels (1 GiB of 32-bit
// pixels) in all; empty and negative sizes are not allowed either.
inline bool canvasSizeAllowed(int64_t width, int64_t height)
{
    constexpr int64_t maxSide = 65535;
    constexpr int64_t maxPixels = int64_t(1) << 28;
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide &&
           width * height <= maxPixels;
}
