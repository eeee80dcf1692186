#include "editorrules.h"

#include "document/watermark.h"

#include <gtest/gtest.h>

using namespace EditorRules;

TEST(EditorRules, TransparencyPercentRoundTrips)
{
    EXPECT_EQ(transparencyPercent(0.5f), 50);
    EXPECT_EQ(transparencyPercent(1.0f), 0);
    EXPECT_EQ(transparencyPercent(0.0f), 100);
    // 0.7 is not exact in single precision; the shown value must still be 30.
    EXPECT_EQ(transparencyPercent(opacityForPercent(30)), 30);
    for (int percent = 0; percent <= 100; ++percent)
        EXPECT_EQ(transparencyPercent(opacityForPercent(percent)), percent) << percent;
}

TEST(EditorRules, GridCellGivesAlignmentOfItsColumn)
{
    const struct {
        int cell;
        uint64_t alignment;
    } cases[] = {{1, AlignmentLeft},   {4, AlignmentLeft},   {7, AlignmentLeft},
                 {2, AlignmentCenter}, {5, AlignmentCenter}, {8, AlignmentCenter},
                 {3, AlignmentRight},  {6, AlignmentRight},  {9, AlignmentRight}};
    for (const auto &c : cases)
        EXPECT_EQ(alignmentForCell(c.cell), c.alignment) << c.cell;
    // Segments run left, centre, right while the codes are 0 left, 2 centre, 1 right.
    for (int segment = 0; segment < 3; ++segment)
        EXPECT_EQ(segmentForAlignment(alignmentForSegment(segment)), segment);
    EXPECT_EQ(alignmentForSegment(1), AlignmentCenter);
}

TEST(EditorRules, TilingLimitsTheGrid)
{
    EXPECT_EQ(enabledCells(false, false).size(), 9);
    EXPECT_EQ(enabledCells(true, false), (QSet<int>{2, 5, 8}));
    EXPECT_EQ(enabledCells(false, true), (QSet<int>{4, 5, 6}));
    EXPECT_TRUE(enabledCells(true, true).isEmpty());
}

TEST(EditorRules, PaddingsFollowPosition)
{
    const struct {
        int position;
        bool left, top, right, bottom;
    } cases[] = {{1, true, true, false, false}, {2, true, true, false, false},
                 {3, false, true, true, false}, {5, true, true, false, false},
                 {6, false, true, true, false}, {7, true, false, false, true},
                 {9, false, false, true, true}, {10, false, false, false, false}};
    for (const auto &c : cases) {
        const Paddings p = enabledPaddings(c.position, false);
        EXPECT_EQ(p.left, c.left) << c.position;
        EXPECT_EQ(p.top, c.top) << c.position;
        EXPECT_EQ(p.right, c.right) << c.position;
        EXPECT_EQ(p.bottom, c.bottom) << c.position;
    }
    const Paddings tiled = enabledPaddings(10, true);
    EXPECT_TRUE(tiled.left && tiled.top && tiled.right && tiled.bottom);
}

TEST(EditorRules, AbsoluteSizeFields)
{
    // Keep aspect: a 400 x 200 logo with width 100 gets height 50.
    SizePair pair = followAbsoluteSize(100, 200, 400, 200, true);
    EXPECT_EQ(pair.edited, 100);
    EXPECT_EQ(pair.other, 50);
    // Without keep aspect the other field stays.
    pair = followAbsoluteSize(100, 200, 400, 200, false);
    EXPECT_EQ(pair.other, 200);
    // A width below 1 is refilled from the height by the logo's ratio, rounded up.
    pair = followAbsoluteSize(0, 33, 400, 200, true);
    EXPECT_EQ(pair.edited, 66);
    // Both below 1: the logo's own width.
    pair = followAbsoluteSize(0, 0, 400, 200, true);
    EXPECT_EQ(pair.edited, 400);
    // A logo of unknown size never divides by zero.
    pair = followAbsoluteSize(0, 50, 0, 0, true);
    EXPECT_EQ(pair.edited, 0);
    pair = followAbsoluteSize(10, 50, 0, 0, true);
    EXPECT_EQ(pair.other, 50);
}
