/*
 * Turns a source size and the resize options into a target size, without keeping any state. Option
 * values are bounded first, then the resize type sets the sides in 64-bit integers, and the result
 * is narrowed to int last. Nothing is rejected here: zero or negative sides go back to the caller.
 */
#include "batch/outputresize.h"

#include <limits>

namespace {

// Results are truncated toward zero; 64-bit arithmetic keeps large inputs from
// wrapping before the caller refuses them.
int64_t scaled(int64_t value, int64_t numerator, int64_t denominator)
{
    if (denominator == 0)
        return 0;
    return value * numerator / denominator;
}

int clampToInt(int64_t value)
{
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(value);
}

int64_t limited(int64_t value)
{
    // Option values come from files and the command line; keep products in range.
    const int64_t bound = int64_t(1) << 31;
    // Together with an int dimension this keeps each product in scaled() within 2^62, so it cannot
    // overflow.
    return value > bound ? bound : (value < -bound ? -bound : value);
}

} // namespace

QSize outputTargetSize(const OutputOptions &options, const QSize &source)
{
    const int64_t W = source.width();
    const int64_t H = source.height();
    if (!options.ResizeImage)
        return source;

    const int64_t rw = limited(options.ResizeWidth);
    const int64_t rh = limited(options.ResizeHeight);
    const int64_t longest = limited(options.LongestsideSize);
    int64_t w = 0;
    int64_t h = 0;
    switch (options.ResizeType) {
    case ResizeByPercentage:
        w = scaled(rw, W, 100);
        h = scaled(rh, H, 100);
        break;
    case ResizeToPixels:
        if (!options.AspectRatio) {
            w = rw;
            h = rh;
        } else if (rw != 0 && rh == 0) {
            w = rw;
            h = scaled(w, H, W);
        } else if (rw == 0 && rh != 0) {
            h = rh;
            w = scaled(h, W, H);
        } else if (rw != 0 && rh != 0) {
            // The relatively wider shape fixes the width, otherwise the height does, so the result
            // fits the box: 6000 x 4000 into 1920 x 1080 gives 1620 x 1080.
            if (double(W) / double(H) > double(rw) / double(rh)) {
                w = rw;
                h = scaled(w, H, W);
            } else {
                h = rh;
                w = scaled(h, W, H);
            }
        }
        break;
    case ResizeLongerSide:
        if (H <= W) {
            w = longest;
            h = options.AspectRatio ? scaled(w, H, W) : H;
        } else {
            h = longest;
            w = options.AspectRatio ? scaled(h, W, H) : W;
        }
        break;
    default:
        break;
    }

    // One side growing is enough to keep the source size, even if the other would shrink;
    // percentages above 100 still enlarge.
    if (options.DontEnlargeSmallImage &&
        (options.ResizeType == ResizeToPixels || options.ResizeType == ResizeLongerSide) &&
        (h > H || w > W)) {
        return source;
    }
    return QSize(clampToInt(w), clampToInt(h));
}
