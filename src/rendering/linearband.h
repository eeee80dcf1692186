#pragma once
// A band of photo rows as unpremultiplied floats in linear light, one plane per
// channel, the working form of every photo filter step.

#include <cstddef>
#include <vector>

struct LinearBand {
    // Every plane holds `paddedCount()` values so that the steps can run in
    // whole groups of `kLanes` without a scalar tail.
    static constexpr int kLanes = 8;

    int width = 0;       // pixels per row
    int rows = 0;        // rows in this band
    int firstRow = 0;    // image row (from the top) of the band's first row
    int imageWidth = 0;  // size of the whole image, for steps that depend on
    int imageHeight = 0; // where a pixel lies
    std::vector<float> r, g, b, a;

    void resize(int bandWidth, int bandRows);
    int count() const { return width * rows; }
    int paddedCount() const { return (count() + kLanes - 1) / kLanes * kLanes; }
};
