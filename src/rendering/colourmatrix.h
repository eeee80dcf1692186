#pragma once
// An affine map of linear-light RGB: out = m x in + offset, with m in row
// order (one row per output channel). Colour controls and linear cross
// polynomials are such maps, so consecutive steps of a filter chain compose
// into one.

#include <array>

struct ColourMatrix {
    std::array<float, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::array<float, 3> offset{0, 0, 0};

    // This map followed by `next`.
    ColourMatrix then(const ColourMatrix &next) const;
};
