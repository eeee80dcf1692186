/*
 * Converts between what the editor's controls show and what a watermark stores, and works out
 * which controls may be used, with plain functions that keep no state.
 */
#include "editorrules.h"

#include "document/watermark.h"

#include <cmath>

namespace EditorRules {

int transparencyPercent(float opacity)
{
    // The whole part, but an opacity stored in single precision (0.98 is
    // 0.9799999) must not lose the percent that was set.
    return int(std::trunc((1.0 - double(opacity)) * 100.0 + 1e-3));
}

float opacityForPercent(int percent)
{
    return float(100 - percent) / 100.0f;
}

uint64_t alignmentForCell(int cell)
{
    // Cells run row by row from 1, so cell 6 gives 5 % 3 = 2, the right column.
    switch ((cell - 1) % 3) {
    case 1:
        return AlignmentCenter;
    case 2:
        return AlignmentRight;
    default:
        return AlignmentLeft;
    }
}

int segmentForAlignment(uint64_t alignment)
{
    if (alignment == AlignmentCenter)
        return 1;
    if (alignment == AlignmentRight)
        return 2;
    return 0;
}

uint64_t alignmentForSegment(int segment)
{
    if (segment == 1)
        return AlignmentCenter;
    if (segment == 2)
        return AlignmentRight;
    return AlignmentLeft;
}

QSet<int> enabledCells(bool horizontalTiling, bool verticalTiling)
{
    if (horizontalTiling && verticalTiling)
        return {};
    // Horizontal tiling leaves the middle column, so just the height can be chosen; vertical
    // tiling leaves the middle row.
    if (horizontalTiling)
        return {2, 5, 8};
    if (verticalTiling)
        return {4, 5, 6};
    return {1, 2, 3, 4, 5, 6, 7, 8, 9};
}

Paddings enabledPaddings(int position, bool tiled)
{
    if (tiled)
        return {true, true, true, true};
    Paddings p;
    // The centre column is offset from the left and the middle row from the top, so a cell from 1
    // to 9 enables one horizontal and one vertical padding.
    p.bottom = position >= 7 && position <= 9;
    p.left = position == 1 || position == 2 || position == 4 || position == 5 || position == 7 ||
             position == 8;
    p.top = position >= 1 && position <= 6;
    p.right = position == 3 || position == 6 || position == 9;
    return p;
}

SizePair followAbsoluteSize(int64_t edited, int64_t other, float logoEdited, float logoOther,
                            bool keepAspect)
{
    SizePair result{edited, other};
    // A cleared field is filled from the other one, or from the logo's own size when there is no
    // usable ratio. With logo sides of 300 (edited) and 200, a 100 in the other field gives 150.
    if (edited < 1) {
        if (other < 1 || !(logoOther > 0))
            result.edited = int64_t(logoEdited);
        else
            result.edited = int64_t(std::ceil(double(other) * logoEdited / logoOther));
    } else if (keepAspect && logoEdited > 0) {
        // Rounding up keeps a thin logo from reaching 0: 100 along the 300 side gives 67 along the
        // 200 side.
        result.other = int64_t(std::ceil(double(edited) * logoOther / logoEdited));
    }
    return result;
}

} // namespace EditorRules
