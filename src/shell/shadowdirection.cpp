/*
 * Translates between the four side boxes and an angle counted counter-clockwise from the right,
 * and works out how the boxes change on a click. No state is kept: each function returns its
 * result from its arguments alone. Right is 360 because 0 is taken, for all around when enabled
 * and for no shadow when not.
 */
#include "shadowdirection.h"

namespace ShadowDirections {

ShadowDirection fromBoxes(const ShadowBoxes &b)
{
    // The tests go from more sides to fewer, since a single side tested first would hide its
    // corners. With bottom, left and right checked, bottom and right match first and give 315.
    if (b.top && b.left && b.bottom && b.right)
        return {0, true};
    if (b.top && b.left)
        return {135, true};
    if (b.top && b.right)
        return {45, true};
    if (b.bottom && b.right)
        return {315, true};
    if (b.bottom && b.left)
        return {225, true};
    if (b.top)
        return {90, true};
    if (b.left)
        return {180, true};
    if (b.bottom)
        return {270, true};
    if (b.right)
        return {360, true};
    return {0, false};
}

ShadowBoxes toBoxes(int64_t direction, bool enabled)
{
    ShadowBoxes b;
    switch (direction) {
    case 45:
        b.top = b.right = true;
        break;
    case 90:
        b.top = true;
        break;
    case 135:
        b.top = b.left = true;
        break;
    case 180:
        b.left = true;
        break;
    case 225:
        b.left = b.bottom = true;
        break;
    case 270:
        b.bottom = true;
        break;
    case 315:
        b.bottom = b.right = true;
        break;
    case 360:
        b.right = true;
        break;
    case 0:
        if (enabled)
            b.top = b.left = b.bottom = b.right = b.all = true;
        break;
    // An angle outside the listed steps leaves every box unchecked.
    default:
        break;
    }
    return b;
}

ShadowBoxes clickSide(ShadowBoxes b, Side side, bool checked)
{
    switch (side) {
    case Side::Top:
        b.top = checked;
        if (checked)
            b.bottom = false;
        break;
    case Side::Bottom:
        b.bottom = checked;
        if (checked)
            b.top = false;
        break;
    case Side::Left:
        b.left = checked;
        if (checked)
            b.right = false;
        break;
    case Side::Right:
        b.right = checked;
        if (checked)
            b.left = false;
        break;
    }
    // "All around" stays checked while any side is; the direction comes from
    // the sides alone.
    b.all = b.all && (b.top || b.left || b.bottom || b.right);
    return b;
}

ShadowBoxes clickAll(bool checked)
{
    ShadowBoxes b;
    b.top = b.left = b.bottom = b.right = b.all = checked;
    return b;
}

} // namespace ShadowDirections
