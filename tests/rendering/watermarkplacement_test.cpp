// The placement arithmetic: positions, paddings, custom places, rotated boxes
// and tiling areas, in photo pixels with y up.
#include "rendering/watermarklayout.h"
#include "rendering/watermarkplacement.h"

#include <QTemporaryDir>

#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace {

// Googletest accepts only letters, digits and underscores in parameter names, so "top left"
// becomes "top_left". Names must also stay unique within a table after this replacement. Any case
// type with a `name` field can be used.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    std::string name = info.param.name;
    for (char &c : name) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

// The table fills this struct by position, so the order of the fields must match its rows.
// `expected` is the lower left corner of the box, since y points up.
struct PlacementCase {
    const char *name;
    int32_t position;
    int64_t left, top, right, bottom; // paddings
    int64_t customLeft, customTop;
    QSizeF box;
    QSizeF photo;
    QPointF expected;
};

Watermark placed(const PlacementCase &c)
{
    Watermark w(WatermarkTypeText);
    w.Position = c.position;
    w.PaddingLeft = c.left;
    w.PaddingTop = c.top;
    w.PaddingRight = c.right;
    w.PaddingBottom = c.bottom;
    w.CustomPositionLeft = c.customLeft;
    w.CustomPositionTop = c.customTop;
    return w;
}

// Both tables below are worked out from these two sizes; changing either one means recalculating
// the expected values.
const QSizeF Photo(1000, 800);
const QSizeF Box(200, 50);

// Positions 1 to 9 run row by row from the top left. With y up, the top row is 800 - 20 - 50 = 730
// and the right column 1000 - 30 - 200 = 770. Centring adds the left padding, (1000 - 200) / 2 +
// 10 = 410, and subtracts the top one, 375 - 20 = 355. Custom places measure from the top: 800 -
// 100 - 50 = 650. Negative results become 0, but nothing is pulled back at the far side: a box at
// x 900 ends at 1100.
const PlacementCase PlacementCases[] = {
    {"top left", 1, 10, 20, 30, 40, 0, 0, Box, Photo, {10, 730}},
    {"top centre", 2, 10, 20, 30, 40, 0, 0, Box, Photo, {410, 730}},
    {"top right", 3, 10, 20, 30, 40, 0, 0, Box, Photo, {770, 730}},
    {"middle left", 4, 10, 20, 30, 40, 0, 0, Box, Photo, {10, 355}},
    {"centre ignores right and bottom", 5, 20, 0, 20, 99, 0, 0, Box, Photo, {420, 375}},
    {"middle right", 6, 10, 20, 30, 40, 0, 0, Box, Photo, {770, 355}},
    {"bottom left", 7, 10, 20, 30, 40, 0, 0, Box, Photo, {10, 40}},
    {"bottom centre", 8, 10, 20, 30, 40, 0, 0, Box, Photo, {410, 40}},
    {"bottom right", 9, 10, 10, 10, 10, 0, 0, Box, Photo, {790, 10}},
    {"custom", 10, 99, 99, 99, 99, 120, 100, Box, Photo, {120, 650}},
    {"custom zero is the top-left corner", 10, 0, 0, 0, 0, 0, 0, Box, Photo, {0, 750}},
    {"custom below 1 counts as 0", 10, 0, 0, 0, 0, -5, -7, Box, Photo, {0, 750}},
    {"custom top of 1 is one pixel down", 10, 0, 0, 0, 0, 1, 1, Box, Photo, {1, 749}},
    {"position 0 is top left without padding", 0, 10, 10, 10, 10, 0, 0, Box, Photo, {0, 750}},
    {"position 11 is top left without padding", 11, 10, 10, 10, 10, 0, 0, Box, Photo, {0, 750}},
    {"negative x of a wide box becomes 0", 3, 0, 0, 0, 0, 0, 0, {1200, 50}, Photo, {0, 750}},
    {"negative y of a tall box becomes 0", 7, 0, 0, 0, -30, 0, 0, Box, Photo, {0, 0}},
    {"fractions are truncated", 5, 0, 0, 0, 0, 0, 0, {201, 51}, Photo, {399, 374}},
    {"a box may run past the top edge", 10, 0, 0, 0, 0, 900, 0, Box, Photo, {900, 750}},
};

class PlacementTable : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTable, BoxOriginFollowsPositionAndPaddings)
{
    const PlacementCase &c = GetParam();
    const QPointF origin =
        WatermarkPlacement::placementOrigin(placed(c), c.box, c.photo, c.photo.height());
    EXPECT_DOUBLE_EQ(origin.x(), c.expected.x()) << c.name;
    EXPECT_DOUBLE_EQ(origin.y(), c.expected.y()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(AllPositions, PlacementTable, ::testing::ValuesIn(PlacementCases),
                         caseName<PlacementCase>);

struct TilingCase {
    const char *name;
    bool horizontal, vertical;
    int32_t position;
    QRectF expected;
};

// A row spans 1000 - 10 - 30 = 960 and a column 800 - 20 - 40 = 740. Positions do not mean the
// same here as for a single box: a row at position 1 lies at the bottom, a column at position 3 on
// the left, and the centred row and column start at 395 and 380 instead of 355 and 410. Without a
// tiling flag the area is the bare box at the origin, and paddings play no part.
const TilingCase TilingCases[] = {
    // Paddings: left 10, top 20, right 30, bottom 40; box 200 x 50; photo 1000 x 800.
    {"row at the top", true, false, 2, {10, 730, 960, 50}},
    {"row in the middle", true, false, 5, {10, 395, 960, 50}},
    {"row at position 1 is at the bottom", true, false, 1, {10, 40, 960, 50}},
    {"column in the centre", false, true, 5, {380, 40, 200, 740}},
    {"column on the right", false, true, 6, {770, 40, 200, 740}},
    {"column at position 3 is on the left", false, true, 3, {10, 40, 200, 740}},
    {"whole padded photo", true, true, 9, {10, 40, 960, 740}},
    {"rotation only starts at the origin", false, false, 9, {0, 0, 200, 50}},
};

class TilingTable : public ::testing::TestWithParam<TilingCase> {};

TEST_P(TilingTable, AreaFollowsFlagsAndPosition)
{
    const TilingCase &c = GetParam();
    Watermark w(WatermarkTypeText);
    w.HorizontalTiling = c.horizontal;
    w.VerticalTiling = c.vertical;
    w.Position = c.position;
    w.PaddingLeft = 10;
    w.PaddingTop = 20;
    w.PaddingRight = 30;
    w.PaddingBottom = 40;
    EXPECT_EQ(WatermarkPlacement::tilingArea(w, Box, Photo), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(FourAreas, TilingTable, ::testing::ValuesIn(TilingCases),
                         caseName<TilingCase>);

TEST(WatermarkPlacement, PaddingsLargerThanThePhotoGiveAnEmptyArea)
{
    Watermark w(WatermarkTypeText);
    w.HorizontalTiling = w.VerticalTiling = true;
    // The two paddings take 1200 from a width of 1000, leaving -200. The check accepts zero or a
    // negative width, so code that uses the area has to cope with both.
    w.PaddingLeft = w.PaddingRight = 600;
    const QRectF area = WatermarkPlacement::tilingArea(w, Box, Photo);
    EXPECT_LE(area.width(), 0);
}

TEST(WatermarkPlacement, RotatedBoxesUseTheBoundingBox)
{
    // The bounding width is w * |cos| + h * |sin|, the height w * |sin| + h * |cos|. For 200 x 100
    // at -30 degrees that is 173.205 + 50 = 223.205 and 100 + 86.603 = 186.603; the sign of the
    // angle makes no difference.
    struct {
        int64_t rotation;
        QSizeF box, expected;
    } cases[] = {
        {45, {100, 100}, {141.42135623, 141.42135623}},
        {90, {200, 50}, {50, 200}},
        {-30, {200, 100}, {223.20508, 186.60254}},
        {0, {200, 50}, {200, 50}},
    };
    for (const auto &c : cases) {
        Watermark w(WatermarkTypeText);
        w.Rotation = c.rotation;
        const QSizeF s = WatermarkPlacement::rotatedBox(w, c.box);
        EXPECT_NEAR(s.width(), c.expected.width(), 1e-4) << c.rotation;
        EXPECT_NEAR(s.height(), c.expected.height(), 1e-4) << c.rotation;
    }
}

TEST(WatermarkPlacement, OnlyTurnedOrTiledTextAndLogosUseATilingContainer)
{
    // Either a rotation or a tiling flag is enough for text and images. Shapes and QR codes stay
    // out of the container even with both set, and so does text with neither.
    struct {
        int32_t type;
        int64_t rotation;
        bool tiled;
        bool expected;
    } cases[] = {
        {WatermarkTypeText, 0, false, false},   {WatermarkTypeText, 10, false, true},
        {WatermarkTypeImage, 0, true, true},    {WatermarkTypeShape, 30, true, false},
        {WatermarkTypeQRCode, 30, true, false},
    };
    for (const auto &c : cases) {
        Watermark w(c.type);
        w.Rotation = c.rotation;
        w.HorizontalTiling = c.tiled;
        EXPECT_EQ(WatermarkPlacement::usesTilingContainer(w), c.expected) << c.type;
    }
}

TEST(WatermarkPlacement, BuiltViewsCarryTheirFramesInPhotoCoordinates)
{
    QTemporaryDir dir;
    const QImage square(100, 100, QImage::Format_ARGB32_Premultiplied);
    const QString path = dir.filePath(QStringLiteral("square.png"));
    QImage filled = square;
    // A newly constructed QImage has uninitialised pixels, so it is filled before saving. The
    // watermark takes its picture by path, which is why the file and its folder must last until
    // the final case has run.
    filled.fill(Qt::red);
    ASSERT_TRUE(filled.save(path));
    struct {
        const char *name;
        int32_t position;
        int64_t rotation;
        bool horizontal, vertical;
        // Rotated boxes are placed by their bounding box and the origin is truncated: 1000 -
        // 141.42 - 10 = 848.58 gives 848, and 800 - 141.42 - 10 = 648.58 gives 648, while the size
        // keeps its fraction. For the tiled cases the frame is the tiling area, so a rotation of
        // 30 leaves the full 980 x 780.
        QRectF expected;
    } cases[] = {
        {"bottom right", 9, 0, false, false, {890, 10, 100, 100}},
        {"rotated by its bounding box", 9, 45, false, false, {848, 10, 141.421356, 141.421356}},
        {"top left", 1, -45, false, false, {10, 648, 141.421356, 141.421356}},
        {"row at the bottom", 1, 0, true, false, {10, 10, 980, 100}},
        {"rotated row at the top", 2, 90, true, false, {10, 690, 980, 100}},
        {"whole photo", 5, 30, true, true, {10, 10, 980, 780}},
    };
    for (const auto &c : cases) {
        Watermark w(WatermarkTypeImage);
        w.ImagePath = path;
        w.Transparency = 1;
        w.Position = c.position;
        w.Rotation = c.rotation;
        w.HorizontalTiling = c.horizontal;
        w.VerticalTiling = c.vertical;
        w.PaddingLeft = w.PaddingTop = w.PaddingRight = w.PaddingBottom = 10;
        const QRectF frame =
            GetWatermarkViewfromWatermark(w, QSizeF(1000, 800), MacroContext()).frame;
        EXPECT_NEAR(frame.x(), c.expected.x(), 1e-4) << c.name;
        EXPECT_NEAR(frame.y(), c.expected.y(), 1e-4) << c.name;
        EXPECT_NEAR(frame.width(), c.expected.width(), 1e-4) << c.name;
        EXPECT_NEAR(frame.height(), c.expected.height(), 1e-4) << c.name;
    }
}

} // namespace
