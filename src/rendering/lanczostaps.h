#pragma once
// The taps of a separable Lanczos-3 filter along one axis and the two passes
// they drive, a row at a time: across, from 32-bit pixels into 16-bit fixed
// point rows of the output's width, and down, from such rows into output
// pixels. The whole-image resampler and the streamed resize share them, so
// both give the same pixels.

#include <QtGlobal>
#include <cstdint>
#include <vector>

// Output pixel i of one axis is the sum of `count` source pixels from
// first[i] on, weighted by weights[i * count + k].
struct LanczosTaps {
    std::vector<int> first;
    std::vector<float> weights;
    // The same weights in 1/16384ths, summing to exactly 16384 for every
    // output pixel whose kernel lies inside the source, so that a flat area
    // stays flat; pairs of taps are multiplied at once.
    std::vector<int16_t> fixed;
    // Consecutive pairs of `fixed` as the low and high halves of one word
    // (the last one padded with 0), (count + 1) / 2 per output pixel.
    std::vector<int32_t> pairs;
    int count = 1;
};

// The taps of an axis of `in` source pixels resampled to `out`: `scale`
// output pixels per source pixel, source edge 0 landing on output position
// `offset`. Source pixels beyond the edge repeat the edge pixel with
// `extendEdges`, else count as transparent.
LanczosTaps lanczosTaps(int in, int out, double scale, double offset, bool extendEdges);

// Source row `in` (32-bit premultiplied or opaque pixels) filtered across
// into `out`, four values per output pixel.
void lanczosFilterRowAcross(const LanczosTaps &across, const uchar *in, int outWidth, int16_t *out);

// Output row `y` of `down` into `out`: rows[k] is source row down.first[y] + k
// filtered across, for k up to down.count, the last one given twice (an odd
// last tap pairs with it at weight 0).
void lanczosFilterRowDown(const LanczosTaps &down, int y, const int16_t *const *rows, int outWidth,
                          bool opaque, uint32_t *out);
