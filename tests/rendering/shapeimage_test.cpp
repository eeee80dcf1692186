#include "rendering/shapeimage.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>

namespace {

Watermark shape(int32_t type, float w, float h)
{
    Watermark s(WatermarkTypeShape);
    s.ShapeType = type;
    s.Width = w;
    s.Height = h;
    s.Transparency = 1.0f;
    s.SolidBackground = true;
    s.SolidColor = QColor(255, 0, 0);
    return s;
}

// Pixel at (x, y) measured from the lower-left corner, y up.
QRgb at(const QImage &image, int x, int y)
{
    return image.convertToFormat(QImage::Format_ARGB32).pixel(x, image.height() - 1 - y);
}

} // namespace

TEST(ShapeImage, PolygonCorners)
{
    // cos and sin of 90 and 180 degrees in single precision fall just short of
    // 0, so truncation gives 49 rather than 50.
    EXPECT_EQ(polygonCorners(4, 100, 100),
              (QVector<QPoint>{{100, 50}, {49, 100}, {0, 49}, {50, 0}}));
    EXPECT_EQ(polygonCorners(3, 100, 100), (QVector<QPoint>{{100, 50}, {24, 93}, {25, 6}}));
    // The radii are truncated to whole pixels first.
    EXPECT_EQ(polygonCorners(1, 101, 51), (QVector<QPoint>{{100, 25}}));
    EXPECT_TRUE(polygonCorners(0, 100, 100).isEmpty());
    EXPECT_TRUE(polygonCorners(-4, 100, 100).isEmpty());
}

TEST(ShapeImage, SizeInPixelsOrFractionsOfThePhoto)
{
    Watermark s = shape(ShapeRectangle, 10, 40);
    s.ResizeWidthByPercent = true;
    s.ResizeWidth = 0.5f;
    const QImage image = GetShapeImage(s, 3000, 2000);
    EXPECT_EQ(image.size(), QSize(1500, 40));
    EXPECT_EQ(at(image, 0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(at(image, 1499, 39), qRgb(255, 0, 0));

    // A line is a plain filled rectangle of Width x Height.
    const QImage line = GetShapeImage(shape(ShapeLine, 300, 6), 1000, 1000);
    EXPECT_EQ(line.size(), QSize(300, 6));
    EXPECT_EQ(at(line, 150, 0), qRgb(255, 0, 0));

    for (const auto &[w, h] : {std::pair{0.0f, 40.0f}, {40.0f, -1.0f}, {NAN, 3.0f}})
        EXPECT_TRUE(GetShapeImage(shape(ShapeRectangle, w, h), 100, 100).isNull());
    s.ResizeWidth = 0.0f;
    EXPECT_TRUE(GetShapeImage(s, 3000, 2000).isNull());
    // A typed size far beyond memory draws nothing instead of exhausting it.
    EXPECT_TRUE(GetShapeImage(shape(ShapeRectangle, 1e6f, 1e6f), 100, 100).isNull());
}

TEST(ShapeImage, EllipsesAndPolygonsAreFilledInside)
{
    const QImage ellipse = GetShapeImage(shape(ShapeEllipse, 100, 60), 0, 0);
    EXPECT_EQ(qAlpha(at(ellipse, 50, 30)), 255);
    EXPECT_EQ(qAlpha(at(ellipse, 1, 1)), 0);
    // Unknown shape codes draw the ellipse too.
    EXPECT_EQ(GetShapeImage(shape(9, 100, 60), 0, 0), ellipse);

    Watermark triangle = shape(ShapePolygon, 100, 100);
    triangle.Sides = 3;
    const QImage t = GetShapeImage(triangle, 0, 0);
    EXPECT_EQ(qAlpha(at(t, 95, 50)), 255); // it points to the right
    EXPECT_EQ(qAlpha(at(t, 50, 50)), 255);
    EXPECT_EQ(qAlpha(at(t, 10, 50)), 0);
    EXPECT_EQ(qAlpha(at(t, 95, 90)), 0);

    triangle.Sides = 0;
    const QImage none = GetShapeImage(triangle, 0, 0);
    EXPECT_EQ(none.size(), QSize(100, 100));
    EXPECT_EQ(qAlpha(at(none, 50, 50)), 0);
}

// A polygon with more corners than its outline has pixels is the ellipse it
// approaches, at the cost of an ellipse whatever `Sides` says.
TEST(ShapeImage, HugeSideCountsAreBounded)
{
    EXPECT_FALSE(polygonDrawnAsEllipse(300, 100, 100));
    EXPECT_TRUE(polygonDrawnAsEllipse(400, 100, 100));
    Watermark many = shape(ShapePolygon, 100, 100);
    many.Sides = int64_t(1) << 40;
    QElapsedTimer timer;
    timer.start();
    const QImage image = GetShapeImage(many, 0, 0);
    EXPECT_EQ(image, GetShapeImage(shape(ShapeEllipse, 100, 100), 0, 0));
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(ShapeImage, GradientsRunFromFirstToSecondColour)
{
    struct Case {
        int64_t code;
        QPoint firstEnd, secondEnd; // y up
    };
    const Case cases[] = {
        {0, {0, 50}, {199, 50}},  // no code: like code 1
        {1, {0, 50}, {199, 50}},  // left to right
        {2, {100, 99}, {100, 0}}, // 270 degrees: top to bottom
        {3, {199, 0}, {0, 99}},   // 135: from the lower right to the upper left
        {4, {199, 99}, {0, 0}},   // 225: from the upper right to the lower left
        {5, {100, 50}, {0, 0}},   // radial from the centre
    };
    for (const Case &c : cases) {
        Watermark s = shape(ShapeRectangle, 200, 100);
        s.SolidBackground = false;
        s.FirstColor = QColor(255, 0, 0);
        s.SecondColor = QColor(0, 0, 255);
        s.GradeintType = c.code;
        const QImage image = GetShapeImage(s, 0, 0);
        const QRgb first = at(image, c.firstEnd.x(), c.firstEnd.y());
        const QRgb second = at(image, c.secondEnd.x(), c.secondEnd.y());
        EXPECT_GT(qRed(first), 200) << c.code;
        EXPECT_LT(qBlue(first), 55) << c.code;
        EXPECT_GT(qBlue(second), 150) << c.code;
        EXPECT_LT(qRed(second), 105) << c.code;
    }
}

TEST(ShapeImage, RotationAndOpacity)
{
    // A circle is never turned; an ellipse grows to its rotated bounding box.
    Watermark circle = shape(ShapeEllipse, 150, 150);
    circle.Rotation = 30;
    EXPECT_EQ(GetShapeImage(circle, 0, 0).size(), QSize(150, 150));
    Watermark oval = shape(ShapeEllipse, 200, 100);
    oval.Rotation = 30;
    const QImage turned = GetShapeImage(oval, 0, 0);
    EXPECT_NEAR(turned.width(), 223.2, 1.0);
    EXPECT_NEAR(turned.height(), 186.6, 1.0);

    // Opacity 0.5 halves the alpha whether or not the shape is rotated.
    for (int64_t rotation : {0, 90}) {
        Watermark half = shape(ShapeRectangle, 80, 40);
        half.Transparency = 0.5f;
        half.Rotation = rotation;
        const QImage image = GetShapeImage(half, 0, 0);
        EXPECT_NEAR(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 128, 1) << rotation;
    }
}

// Any record a settings file can hold draws a shape or nothing, never a crash.
TEST(ShapeImage, ArbitraryRecordsDrawOrFailCleanly)
{
    QRandomGenerator random(11);
    for (int round = 0; round < 200; ++round) {
        Watermark s(WatermarkTypeShape);
        s.ShapeType = random.bounded(-1, 6);
        s.Sides = random.bounded(-3, 2000);
        s.Width = float(random.bounded(-20.0) + random.bounded(300.0));
        s.Height = float(random.bounded(-20.0) + random.bounded(300.0));
        s.ResizeWidthByPercent = random.bounded(4) == 0;
        s.ResizeWidth = float(random.bounded(1.5));
        s.SolidBackground = random.bounded(2) == 1;
        s.GradeintType = random.bounded(-1, 7);
        s.Rotation = random.bounded(-720, 720);
        s.Transparency = float(random.bounded(1.2));
        s.FirstColor = random.bounded(3) ? QColor::fromRgba(random.generate()) : QColor();
        const QImage image = GetShapeImage(s, 800, 600);
        if (image.isNull())
            continue;
        ASSERT_GT(image.width(), 0) << round;
        ASSERT_LE(image.width(), 2000) << round;
    }
}
