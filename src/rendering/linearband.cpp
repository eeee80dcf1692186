#include "rendering/linearband.h"

#include <algorithm>

void LinearBand::resize(int bandWidth, int bandRows)
{
    width = bandWidth;
    rows = bandRows;
    // Every value up to count() is written by the reader; only the padding
    // needs a defined value, and growing never shrinks the buffers.
    const size_t n = size_t(paddedCount());
    for (std::vector<float> *plane : {&r, &g, &b, &a}) {
        if (plane->size() < n)
            plane->resize(n);
        std::fill(plane->begin() + count(), plane->begin() + n, 0.0f);
    }
}
