// The preview's composition drawn at a quarter of its size from a photo
// decoded at a quarter: it must look like the full output scaled down, and
// watermarks anywhere on the canvas must reach it.
#include "rendering/compositor.h"
#include "rendering/lanczosresampler.h"
#include "rendering/photocoordinates.h"
#include "rendering/watermarklayout.h"
#include "renderingtestsupport.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace RenderingTest;

namespace {

constexpr double Scale = 0.25;

// A photo with detail in both directions, so a misplaced background shows.
QImage fullPhoto()
{
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 800, 600);
    gradient.setColorAt(0, QColor(240, 200, 40));
    gradient.setColorAt(1, QColor(30, 90, 200));
    painter.fillRect(image.rect(), gradient);
    painter.fillRect(QRect(100, 100, 200, 120), QColor(20, 140, 60));
    painter.fillRect(QRect(520, 380, 180, 160), QColor(230, 230, 230));
    return image;
}

// Mean absolute difference per channel (0..255) inside `area`.
double meanDifference(const QImage &a, const QImage &b, const QRect &area)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    const QRect r = area & x.rect() & y.rect();
    if (r.isEmpty())
        return 0;
    double sum = 0;
    for (int row = r.top(); row <= r.bottom(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = r.left(); col <= r.right(); ++col) {
            sum +=
                std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                std::abs(qBlue(p[col]) - qBlue(q[col])) + std::abs(qAlpha(p[col]) - qAlpha(q[col]));
        }
    }
    return sum / (4.0 * r.width() * r.height());
}

PhotoEffects borderAndShadow(bool onBorder)
{
    PhotoEffects e;
    e.LeftThickness = 24;
    e.TopThickness = 16;
    e.RightThickness = 40;
    e.BottomThickness = 20;
    e.BorderColor = QColor(250, 250, 245);
    e.ShadowColor = QColor(0, 0, 0, 160);
    e.EnableShadow = true;
    e.BlurRadius = 12;
    e.Distance = 16;
    e.Direction = 315;
    e.ApplyWatermarkOnBorder = onBorder;
    return e;
}

Watermark redBox(int32_t position, int64_t padding)
{
    Watermark s(WatermarkTypeShape);
    s.ShapeType = ShapeRectangle;
    s.Width = 60;
    s.Height = 40;
    s.SolidBackground = true;
    s.SolidColor = QColor(220, 0, 0);
    s.Transparency = 1.0f;
    s.Position = position;
    s.PaddingLeft = s.PaddingTop = s.PaddingRight = s.PaddingBottom = padding;
    return s;
}

} // namespace

TEST(ScaledComposition, QuarterPictureLooksLikeTheFullOutputScaledDown)
{
    Watermark topRight = redBox(PositionTopRight, 0);
    Watermark rightEdge = textWatermark(QStringLiteral("edge"), 48);
    rightEdge.Position = PositionMiddleRight;
    rightEdge.TextColor = QColor(255, 255, 255);
    // These all lie right of x = 200, the picture's pixel width: a culling
    // that took it for the views' width would drop them.
    Watermark custom = redBox(PositionCustom, 0);
    custom.CustomPositionLeft = 700;
    custom.CustomPositionTop = 420;
    Watermark tiled = textWatermark(QStringLiteral("tiled"), 36);
    tiled.HorizontalTiling = tiled.VerticalTiling = true;
    tiled.HorizontalSpacing = 40;
    tiled.VerticalSpacing = 30;
    tiled.Rotation = 20;
    tiled.Transparency = 0.6f;
    tiled.TextColor = QColor(0, 0, 0);
    const QList<Watermark> marks = {topRight, rightEdge, custom};

    const struct {
        const char *name;
        std::optional<PhotoEffects> effect;
        QList<Watermark> list;
    } cases[] = {
        {"no effect", std::nullopt, marks},
        {"border and shadow, on the photo", borderAndShadow(false), marks},
        {"border and shadow, on the border", borderAndShadow(true), marks},
        {"tiled text", std::nullopt, {tiled}},
        {"tiled text on the border", borderAndShadow(true), {tiled, topRight}},
    };
    const QImage photo = fullPhoto();
    const QImage quarter =
        photo.scaled(photo.size() * Scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage output = renderWatermarkedPhoto(photo, 0, c.effect, c.list, MacroContext());
        ASSERT_FALSE(output.isNull());

        const ScaledBackground background =
            scaledBackground(quarter, photo.size(), Scale, c.effect);
        ASSERT_FALSE(background.image.isNull());
        EXPECT_EQ(background.full.canvas, output.size());
        EXPECT_NEAR(background.image.width(), output.width() * Scale, 1.5);
        EXPECT_NEAR(background.image.height(), output.height() * Scale, 1.5);
        const PhotoLayout layout = layoutSizedPhoto(photo.size(), c.effect, c.list, MacroContext());
        QImage picture = background.image;
        addWatermarkScaled(picture, background.full, c.effect, c.list, layout.views);

        const QImage expected = lanczosResized(output, picture.size());
        EXPECT_LT(meanDifference(picture, expected, picture.rect()), 4.5);

        // Each view where the full output has it, and drawn at all.
        const QRectF &reference = c.effect && c.effect->ApplyWatermarkOnBorder
                                      ? background.full.borderRect
                                      : background.full.imageRect;
        const QPointF shift = c.effect ? reference.topLeft() : QPointF(0, 0);
        const double sx = double(picture.width()) / output.width();
        const double sy = double(picture.height()) / output.height();
        for (qsizetype i = 0; i < layout.views.size(); ++i) {
            const QRectF frame = PhotoCoordinates::toPainterRect(
                layout.views[i].frame.translated(shift), output.height());
            const QRect area =
                QRectF(frame.x() * sx, frame.y() * sy, frame.width() * sx, frame.height() * sy)
                    .toAlignedRect();
            SCOPED_TRACE(testing::Message()
                         << "view " << i << " at " << area.x() << "," << area.y());
            // Edges land up to a pixel apart: the border lengths are rounded
            // at the small scale, the photo is not.
            const double drawn = meanDifference(picture, expected, area);
            EXPECT_LT(drawn, 16.0);
            // Closer to the output than the bare background is: the view is
            // there, all of it.
            EXPECT_LT(drawn, 0.6 * meanDifference(background.image, expected, area));
        }
    }
}
