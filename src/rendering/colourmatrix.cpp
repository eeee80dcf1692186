#include "rendering/colourmatrix.h"

ColourMatrix ColourMatrix::then(const ColourMatrix &next) const
{
    // Composed in double so that fusing steps rounds no worse than running them.
    ColourMatrix out;
    for (int row = 0; row < 3; ++row) {
        double shift = next.offset[row];
        for (int col = 0; col < 3; ++col) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += double(next.m[row * 3 + k]) * m[k * 3 + col];
            out.m[row * 3 + col] = float(sum);
            shift += double(next.m[row * 3 + col]) * offset[col];
        }
        out.offset[row] = float(shift);
    }
    return out;
}
