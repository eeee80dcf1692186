#pragma once
// The rules the text and image watermark editor applies between its
// controls: which position cells and paddings can be used, how the text
// alignment follows the grid, and how the logo size fields follow each other.
// Plain functions, so they are checked without a window.

#include <QSet>
#include <cstdint>

struct Watermark;

namespace EditorRules {

// Transparency percentage shown for an opacity, and the opacity it sets.
int transparencyPercent(float opacity);
float opacityForPercent(int percent);

// The alignment code a grid cell (1 to 9) gives: left column left, middle
// column centre, right column right.
uint64_t alignmentForCell(int cell);
// The alignment segment (0 left, 1 centre, 2 right) of an alignment code.
int segmentForAlignment(uint64_t alignment);
uint64_t alignmentForSegment(int segment);

// The grid cells that may be chosen with the watermark's tiling.
QSet<int> enabledCells(bool horizontalTiling, bool verticalTiling);

struct Paddings {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
};
Paddings enabledPaddings(int position, bool tiled);

// An absolute size field changed to `edited`; `other` is the other field and
// `logoEdited` / `logoOther` the logo's pixel size along the same sides.
// Returns the values of (edited, other) after the rule.
struct SizePair {
    int64_t edited = 0;
    int64_t other = 0;
};
SizePair followAbsoluteSize(int64_t edited, int64_t other, float logoEdited, float logoOther,
                            bool keepAspect);

} // namespace EditorRules
