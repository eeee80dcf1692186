#pragma once
// The shadow direction boxes of the effects editor and the direction they
// stand for: 0 all around, 45 up-right, 90 up, ... 315 down-right, 360 right.

#include <cstdint>

struct ShadowBoxes {
    bool top = false;
    bool left = false;
    bool bottom = false;
    bool right = false;
    bool all = false;

    bool operator==(const ShadowBoxes &o) const
    {
        return top == o.top && left == o.left && bottom == o.bottom && right == o.right &&
               all == o.all;
    }
};

struct ShadowDirection {
    int64_t direction = 0;
    bool enabled = false;
};

namespace ShadowDirections {

// The direction the side boxes give; none checked switches the shadow off.
ShadowDirection fromBoxes(const ShadowBoxes &boxes);
// The boxes that show a stored direction.
ShadowBoxes toBoxes(int64_t direction, bool enabled);
// A side box was clicked: checking it clears the opposite side, and "all"
// goes off once no side stays checked.
enum class Side { Top, Left, Bottom, Right };
ShadowBoxes clickSide(ShadowBoxes boxes, Side side, bool checked);
ShadowBoxes clickAll(bool checked);

} // namespace ShadowDirections
