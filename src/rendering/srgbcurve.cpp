#include "rendering/srgbcurve.h"

#include <array>
#include <cmath>
#include <vector>

// The encoding grid is 16-bit because near black the curve is steep (slope
// 12.92): on a coarser grid dark codes would move by one step on the way
// through linear light and back.

namespace {
double decodeExact(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double encodeExact(double v)
{
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}
} // namespace

const float *SrgbCurve::toLinearTable()
{
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[i] = float(decodeExact(i / 255.0));
        return t;
    }();
    return table.data();
}

const uint8_t *SrgbCurve::encodeTable()
{
    static const std::vector<uint8_t> table = [] {
        std::vector<uint8_t> t(kEncodeSteps + 1);
        for (int i = 0; i <= kEncodeSteps; ++i)
            t[i] = uint8_t(std::lround(encodeExact(double(i) / kEncodeSteps) * 255.0));
        return t;
    }();
    return table.data();
}
