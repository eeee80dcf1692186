/*
 * Checks the arithmetic that turns resize options and a source size into the output size, with no
 * image involved. A table drives one test through the percentage, box and longer-side modes; two
 * more tests cover resizing switched off and an option value too large for plain 64-bit
 * arithmetic. Requests that make no sense are expected to give 0 x 0.
 */
#include "batch/outputresize.h"

#include <gtest/gtest.h>

namespace {

struct ResizeCase {
    const char *label;
    // The cases use 0 for percentages, 1 for a box in pixels and 2 for the longer side. A plain
    // number can also carry a value outside these, such as 7.
    int64_t type;
    // Percent in mode 0, pixels in mode 1, where a zero leaves that side to follow from the other.
    int64_t width;
    int64_t height;
    int64_t longest;
    bool aspect;
    bool dontEnlarge;
    QSize source;
    QSize expected;
};

class OutputResizeTest : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(OutputResizeTest, TargetSize)
{
    const ResizeCase &c = GetParam();
    OutputOptions options;
    options.ResizeImage = true;
    options.ResizeType = ResizeTypeCode(c.type);
    options.ResizeWidth = c.width;
    options.ResizeHeight = c.height;
    options.LongestsideSize = c.longest;
    options.AspectRatio = c.aspect;
    options.DontEnlargeSmallImage = c.dontEnlarge;
    EXPECT_EQ(outputTargetSize(options, c.source), c.expected) << c.label;
}

// For 1200 x 1000 in a box of 800 x 600 the scales are 0.667 and 0.6; the smaller wins and gives
// 720 x 600. Fractions are cut, not rounded: 2000 * 1000 / 3000 is 666.67 and gives 666.
INSTANTIATE_TEST_SUITE_P(
    Modes, OutputResizeTest,
    ::testing::Values(
        ResizeCase{"half", 0, 50, 50, 0, true, false, {4000, 3000}, {2000, 1500}},
        ResizeCase{
            "percent ignores dont-enlarge", 0, 150, 150, 0, true, true, {4000, 3000}, {6000, 4500}},
        ResizeCase{"percent per axis", 0, 50, 10, 0, false, false, {4000, 3000}, {2000, 300}},
        ResizeCase{"box fits height", 1, 800, 600, 0, true, false, {1200, 1000}, {720, 600}},
        ResizeCase{"box fits width", 1, 800, 600, 0, true, false, {1600, 900}, {800, 450}},
        ResizeCase{"width only", 1, 800, 0, 0, true, false, {1600, 900}, {800, 450}},
        ResizeCase{"height only", 1, 0, 450, 0, true, false, {1600, 900}, {800, 450}},
        ResizeCase{"neither", 1, 0, 0, 0, true, false, {1600, 900}, {0, 0}},
        ResizeCase{"absolute stretch", 1, 100, 100, 0, false, false, {1600, 900}, {100, 100}},
        ResizeCase{"longer side landscape", 2, 0, 0, 1000, true, false, {3000, 2000}, {1000, 666}},
        ResizeCase{"longer side portrait", 2, 0, 0, 1000, true, false, {2000, 3000}, {666, 1000}},
        ResizeCase{
            "longer side no aspect", 2, 0, 0, 1000, false, false, {3000, 2000}, {1000, 2000}},
        ResizeCase{"dont enlarge longer side", 2, 0, 0, 1000, true, true, {800, 600}, {800, 600}},
        ResizeCase{"dont enlarge box", 1, 2000, 2000, 0, true, true, {800, 600}, {800, 600}},
        ResizeCase{"unknown mode", 7, 50, 50, 50, true, false, {800, 600}, {0, 0}}));

TEST(OutputResize, OffKeepsSourceSize)
{
    OutputOptions options;
    options.ResizeImage = false;
    options.ResizeType = ResizeByPercentage;
    // Ten percent would give a width of 64, so applying it in spite of the switch would show.
    options.ResizeWidth = 10;
    EXPECT_EQ(outputTargetSize(options, QSize(640, 480)), QSize(640, 480));
}

TEST(OutputResize, HugeOptionValuesDoNotWrap)
{
    OutputOptions options;
    options.ResizeImage = true;
    options.ResizeType = ResizeByPercentage;
    // This times 60000 does not fit in 64 bits. A wrapped product could come out negative or
    // small, and the height at 100 percent must not be affected.
    options.ResizeWidth = std::numeric_limits<int64_t>::max();
    options.ResizeHeight = 100;
    const QSize size = outputTargetSize(options, QSize(60000, 40000));
    EXPECT_GT(size.width(), 60000);
    EXPECT_EQ(size.height(), 40000);
}

} // namespace
