#include "rendering/linearband.h"

void LinearBand::resize(int bandWidth, int bandRows)
{
    width = bandWidth;
    rows = bandRows;
    const size_t n = size_t(paddedCount());
    r.assign(n, 0.0f);
    g.assign(n, 0.0f);
    b.assign(n, 0.0f);
    a.assign(n, 0.0f);
}
