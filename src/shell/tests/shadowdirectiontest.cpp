/*
 * Checks how the check boxes for the sides of a shadow turn into a direction in degrees plus an
 * enabled flag, and back. fromBoxes and toBoxes convert between the two forms, while clickSide and
 * clickAll take the boxes before a click and return the boxes after it. These functions keep no
 * state, so each test passes the returned boxes on to the next call.
 */
#include "shadowdirection.h"

#include <gtest/gtest.h>

using ShadowDirections::Side;

TEST(ShadowDirections, BoxesGiveTheDirection)
{
    // The boxes stand in the order top, left, bottom, right, all around. Single sides give 90,
    // 180, 270 and 360, and two neighbours the angle halfway: top and left give (90 + 180) / 2 =
    // 135. Right counts as 0 beside top, hence 45, but as 360 alone, because 0 means all around
    // or, when disabled, no side.
    const struct {
        ShadowBoxes boxes;
        int64_t direction;
        bool enabled;
    } cases[] = {
        {{true, true, true, true, true}, 0, true},
        {{true, true, false, false, false}, 135, true},
        {{true, false, false, true, false}, 45, true},
        {{false, false, true, true, false}, 315, true},
        {{false, true, true, false, false}, 225, true},
        {{true, false, false, false, false}, 90, true},
        {{false, true, false, false, false}, 180, true},
        {{false, false, true, false, false}, 270, true},
        {{false, false, false, true, false}, 360, true},
        {{}, 0, false},
    };
    for (const auto &c : cases) {
        const ShadowDirection d = ShadowDirections::fromBoxes(c.boxes);
        EXPECT_EQ(d.direction, c.direction);
        EXPECT_EQ(d.enabled, c.enabled) << c.direction;
        // Showing a stored direction gives back boxes of the same direction.
        const ShadowDirection again =
            ShadowDirections::fromBoxes(ShadowDirections::toBoxes(c.direction, c.enabled));
        // Only the direction and the flag have to survive the round trip; the boxes themselves are
        // not compared.
        EXPECT_EQ(again.direction, c.direction);
        EXPECT_EQ(again.enabled, c.enabled);
    }
}

TEST(ShadowDirections, CheckingASideClearsItsOpposite)
{
    ShadowBoxes b = ShadowDirections::clickSide({}, Side::Top, true);
    b = ShadowDirections::clickSide(b, Side::Left, true);
    EXPECT_EQ(ShadowDirections::fromBoxes(b).direction, 135);
    // Right pushes out left, so top and right remain and the direction goes from 135 to 45. Bottom
    // then pushes out top, which leaves bottom and right at 315.
    b = ShadowDirections::clickSide(b, Side::Right, true);
    EXPECT_FALSE(b.left);
    EXPECT_EQ(ShadowDirections::fromBoxes(b).direction, 45);
    b = ShadowDirections::clickSide(b, Side::Bottom, true);
    EXPECT_FALSE(b.top);
    EXPECT_EQ(ShadowDirections::fromBoxes(b).direction, 315);
}

TEST(ShadowDirections, AllAroundAndBack)
{
    ShadowBoxes b = ShadowDirections::clickAll(true);
    EXPECT_EQ(ShadowDirections::fromBoxes(b).direction, 0);
    EXPECT_TRUE(ShadowDirections::fromBoxes(b).enabled);
    // "All around" stays checked while any side is, whatever the sides give.
    const struct {
        // The clicks build on each other. Without left, the remaining top, bottom and right give
        // 45, the same as top and right after the next click; right alone gives 360, and no side
        // gives 0.
        Side side;
        bool allAfter;
        int64_t direction;
    } clicks[] = {{Side::Left, true, 45},
                  {Side::Bottom, true, 45},
                  {Side::Top, true, 360},
                  {Side::Right, false, 0}};
    for (const auto &click : clicks) {
        b = ShadowDirections::clickSide(b, click.side, false);
        EXPECT_EQ(b.all, click.allAfter) << int(click.side);
        EXPECT_EQ(ShadowDirections::fromBoxes(b).direction, click.direction) << int(click.side);
    }
    // The direction is 0 here as it was with all sides checked, so only this flag tells the two
    // apart.
    EXPECT_FALSE(ShadowDirections::fromBoxes(b).enabled);
    // Without "all around" checked, side clicks never check it.
    b = ShadowDirections::clickSide(ShadowDirections::clickSide({}, Side::Top, true), Side::Left,
                                    true);
    EXPECT_FALSE(b.all);
    b = ShadowDirections::clickAll(false);
    EXPECT_FALSE(ShadowDirections::fromBoxes(b).enabled);
}
