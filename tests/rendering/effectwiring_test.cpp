// Shapes, QR codes, filters, border and shadow as the layout and the
// compositor put them together: the preview model and the output photo.
#include "rendering/compositor.h"
#include "rendering/photoeffectsrenderer.h"
#include "rendering/watermarklayout.h"

#include <QImage>
#include <gtest/gtest.h>
#include <optional>

namespace {

QImage photo(int w, int h, QRgb color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

Watermark redSquare(int32_t position, float side = 20)
{
    Watermark s(WatermarkTypeShape);
    s.ShapeType = ShapeRectangle;
    s.Width = s.Height = side;
    s.SolidBackground = true;
    s.SolidColor = QColor(255, 0, 0);
    s.Transparency = 1.0f;
    s.Position = position;
    return s;
}

// Pixel at (x, y) measured from the lower-left corner, y up.
QRgb at(const QImage &image, double x, double y)
{
    return image.pixel(int(x), image.height() - 1 - int(y)) | 0xff000000u;
}

PhotoEffects border(bool onBorder, bool shadow)
{
    PhotoEffects e;
    e.TopThickness = e.LeftThickness = e.RightThickness = e.BottomThickness = 10;
    e.BorderColor = QColor(0, 0, 255);
    e.ApplyWatermarkOnBorder = onBorder;
    e.EnableShadow = shadow;
    e.Direction = 315;
    e.BlurRadius = 5;
    e.Distance = 10;
    return e;
}

} // namespace

// Shapes and QR codes are one unrotated box placed by `Position`, whatever
// tiling flags a settings file gave them.
TEST(EffectWiring, ShapesAndQRCodesIgnoreTilingFlags)
{
    Watermark shape = redSquare(PositionBottomRight);
    Watermark qr(WatermarkTypeQRCode);
    qr.Text = QStringLiteral("tiled?");
    qr.Position = PositionBottomRight;
    for (Watermark w : {shape, qr}) {
        w.HorizontalTiling = true;
        w.VerticalTiling = true;
        w.Rotation = 45;
        const WatermarkView view = GetWatermarkViewfromWatermark(w, QSizeF(400, 300), {});
        EXPECT_FALSE(view.tiling.has_value()) << w.Type;
        EXPECT_EQ(view.frame.x() + view.frame.width(), 400) << w.Type;
        EXPECT_EQ(view.frame.y(), 0) << w.Type;
    }
}

// A watermark at the lower-left corner lands on the photo's corner inside the
// border, or on the border's corner, with and without the shadow margin.
TEST(EffectWiring, WatermarksFollowThePhotoOrTheBorder)
{
    const QImage base = photo(200, 150, qRgb(240, 240, 240));
    for (bool onBorder : {false, true}) {
        for (bool shadow : {false, true}) {
            const PhotoEffects e = border(onBorder, shadow);
            QRectF imageRect, borderRect;
            imagewithEffects(base, e, &imageRect, &borderRect, true);
            const QImage out =
                renderWatermarkedPhoto(base, 0, e, {redSquare(PositionBottomLeft)}, {});
            const QRectF &corner = onBorder ? borderRect : imageRect;
            EXPECT_EQ(at(out, corner.x(), corner.y()), qRgb(255, 0, 0)) << onBorder << shadow;
            EXPECT_EQ(at(out, corner.x() + 19, corner.y() + 19), qRgb(255, 0, 0))
                << onBorder << shadow;
            EXPECT_NE(at(out, corner.x() + 20, corner.y() + 20), qRgb(255, 0, 0))
                << onBorder << shadow;
            if (shadow) {
                EXPECT_NE(at(out, corner.x(), corner.y() - 1), qRgb(255, 0, 0));
            }
        }
    }
}

// On the border the watermarks are laid out on the bordered photo (W x H is
// its size), in the preview model as in the output.
TEST(EffectWiring, PreviewModelUsesTheBorderedSize)
{
    const QImage base = photo(200, 150, qRgb(240, 240, 240));
    const PhotoLayout onPhoto = layoutPhoto(base, 0, border(false, true), {}, {});
    EXPECT_EQ(onPhoto.size, QSizeF(200, 150));
    const PhotoLayout onBorder = layoutPhoto(base, 0, border(true, true), {}, {});
    EXPECT_EQ(onBorder.size, QSizeF(220, 170));
    EXPECT_EQ(onBorder.image.size(), QSize(220, 170)); // no shadow in the preview image

    // A top-right watermark on the border touches the border's top-right corner.
    const QImage out =
        renderWatermarkedPhoto(base, 0, border(true, true), {redSquare(PositionTopRight)}, {});
    QRectF borderRect;
    imagewithEffects(base, border(true, true), nullptr, &borderRect, true);
    EXPECT_EQ(at(out, borderRect.right() - 1, borderRect.bottom() - 1), qRgb(255, 0, 0));
}

// The filter changes the photo before the watermarks are drawn: the shape
// keeps its colour while the photo turns grey.
TEST(EffectWiring, FilterComesBeforeBorderAndWatermarks)
{
    const QImage base = photo(200, 150, qRgb(200, 50, 50));
    const QImage out =
        renderWatermarkedPhoto(base, 8, border(false, false), {redSquare(PositionTopLeft)}, {});
    EXPECT_EQ(at(out, 10, 159), qRgb(255, 0, 0));     // the shape, top-left of the photo
    EXPECT_EQ(at(out, 100, 75), qRgb(107, 107, 107)); // the photo, grey
    EXPECT_EQ(at(out, 2, 2), qRgb(0, 0, 255));        // the border, unfiltered
    const PhotoLayout preview = layoutPhoto(base, 8, std::nullopt, {}, {});
    EXPECT_EQ(preview.image.pixel(100, 75) | 0xff000000u, qRgb(107, 107, 107));
}

// The batch hands its decoded photo over to be drawn on in place; a caller
// that keeps its photo must still find it untouched, and both ways give the
// same output.
TEST(EffectWiring, PhotoHandedOverRendersLikeAKeptOne)
{
    const struct {
        int32_t filter;
        std::optional<PhotoEffects> effect;
    } cases[] = {
        {0, std::nullopt}, {8, std::nullopt}, {0, border(false, true)}, {0, border(true, false)}};
    for (const auto &c : cases) {
        const QImage kept = photo(120, 80, 0xff808080u);
        const QImage pristine = kept.copy();
        const QList<Watermark> list{redSquare(PositionBottomLeft)};
        const QImage fromKept = renderWatermarkedPhoto(kept, c.filter, c.effect, list, {});
        const QImage fromHandedOver =
            renderWatermarkedPhoto(kept.copy(), c.filter, c.effect, list, {});
        EXPECT_EQ(kept, pristine) << c.filter;
        EXPECT_EQ(fromHandedOver, fromKept) << c.filter;
        EXPECT_NE(fromKept.convertToFormat(QImage::Format_RGB32), pristine) << c.filter;
    }
}
