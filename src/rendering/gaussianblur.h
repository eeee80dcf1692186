#pragma once
// Separable Gaussian blur. Small sigmas use a sampled kernel of radius
// 3 sigma; larger ones three successive box blurs, whose cost is linear in the
// number of pixels whatever the radius. Values beyond the edges count as zero,
// as for a shape's alpha on a transparent plane.

#include <array>

namespace GaussianBlur {

// Radii of the three box passes that best match a Gaussian of `sigma`
// (sigma <= 0 gives no blur).
std::array<int, 3> boxRadii(double sigma);
// How far the blur spreads a value: the kernel radius or the sum of the box
// radii.
int extent(double sigma);

// Blurs `count` values in place.
void blurLine(float *values, int count, double sigma);
// Blurs a row-major plane of `width` x `height` values in place, on all cores.
void blurPlane(float *plane, int width, int height, double sigma);

} // namespace GaussianBlur
