// Layout known from the photo's size alone: the border and shadow geometry,
// the views of a sized photo, and text views placed before their pixels are
// drawn. Each must agree with the computation that has the pixels.
#include "rendering/photoeffectsrenderer.h"
#include "rendering/watermarklayout.h"
#include "renderingtestsupport.h"

#include <QImage>
#include <gtest/gtest.h>
#include <optional>

using namespace RenderingTest;

namespace {

// Thicknesses may be negative, and the shadow values default to 0 for cases that have none.
// ApplyWatermarkOnBorder keeps its default here; tests that depend on it set it themselves.
PhotoEffects effect(int64_t left, int64_t top, int64_t right, int64_t bottom, bool shadow,
                    int64_t blur = 0, int64_t distance = 0, int64_t direction = 0)
{
    PhotoEffects e;
    e.LeftThickness = left;
    e.TopThickness = top;
    e.RightThickness = right;
    e.BottomThickness = bottom;
    e.BorderColor = QColor(0, 0, 255);
    e.EnableShadow = shadow;
    e.BlurRadius = blur;
    e.Distance = distance;
    e.Direction = direction;
    return e;
}

// Opaque and of one colour, because the tests using it compare sizes and positions, not the
// photo's pixels.
QImage photo(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(200, 180, 160));
    return image;
}

} // namespace

// Runs the same photo size and effect through imagewithEffects, which draws, and effectsGeometry,
// which only computes. The two must agree on the canvas, on both rectangles and on when nothing
// can be drawn.
TEST(SizedLayout, EffectsGeometryMatchesTheDrawnEffect)
{
    struct Case {
        const char *name;
        QSize photo;
        std::optional<PhotoEffects> effect;
    };
    // The rows hold no expected values: the drawn result is the reference, so a new row needs only
    // a size and an effect. The shadow directions go round the circle in steps of 45 degrees. In
    // the last row photo and border are 100 + 65430 = 65530 pixels wide, which leaves little room
    // for the shadow.
    const Case cases[] = {
        {"no effect", {120, 80}, std::nullopt},
        {"border only", {120, 80}, effect(10, 5, 7, 3, false)},
        {"one side", {120, 80}, effect(0, 0, 12, 0, false)},
        {"mixed signs", {120, 80}, effect(-5, 8, -3, 0, false)},
        {"all negative", {120, 80}, effect(-5, -6, -7, -8, false)},
        {"all negative, shadow", {120, 80}, effect(-5, -6, -7, -8, true, 6, 9, 315)},
        {"thicknesses eat the photo", {120, 80}, effect(-100, 5, -30, 5, false)},
        {"shadow around", {120, 80}, effect(10, 10, 10, 10, true, 7, 0, 0)},
        {"shadow up-right", {120, 80}, effect(10, 4, 10, 4, true, 6, 9, 45)},
        {"shadow up", {120, 80}, effect(10, 4, 10, 4, true, 6, 9, 90)},
        {"shadow up-left", {120, 80}, effect(10, 4, 10, 4, true, 5, 8, 135)},
        {"shadow left", {120, 80}, effect(10, 4, 10, 4, true, 6, 9, 180)},
        {"shadow down-left", {120, 80}, effect(10, 4, 10, 4, true, 6, 9, 225)},
        {"shadow down", {120, 80}, effect(10, 4, 10, 4, true, 6, 9, 270)},
        {"shadow down-right", {120, 80}, effect(10, 4, 10, 4, true, 5, 8, 315)},
        {"shadow right", {120, 80}, effect(10, 4, 10, 4, true, 6, 9, 360)},
        {"shadow, no blur", {120, 80}, effect(10, 4, 10, 4, true, 0, 11, 315)},
        {"shadow, no border", {120, 80}, effect(0, 0, 0, 0, true, 6, 9, 225)},
        {"shadow off", {120, 80}, effect(10, 4, 10, 4, false, 6, 9, 315)},
        {"border too wide", {120, 80}, effect(70000, 0, 0, 0, false)},
        {"border too wide, shadow", {120, 80}, effect(70000, 0, 0, 0, true, 4, 4, 315)},
        {"too many pixels", {120, 80}, effect(0, 0, 0, 20000, false)},
        // The bordered photo fits; the shadow's margin makes the canvas too
        // wide.
        {"shadow margin too wide", {100, 10}, effect(65430, 0, 0, 0, true, 20, 0, 0)},
    };
    for (const Case &c : cases) {
        // Each case also runs with the shadow left out by the caller, which must change the
        // geometry just as it changes the drawing, even where the effect enables a shadow.
        for (const bool withShadow : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << c.name << (withShadow ? ", with" : ", without") << " shadow");
            // Starts from values no real layout has, so a drawing that failed to write a rectangle
            // would not match by chance.
            QRectF imageRect(-1, -1, -1, -1), borderRect(-1, -1, -1, -1);
            const QImage drawn =
                imagewithEffects(photo(c.photo), c.effect, &imageRect, &borderRect, withShadow);
            const EffectsGeometry g = effectsGeometry(c.photo, c.effect, withShadow);
            // An empty canvas stands for a null image. The rectangles are compared only when
            // something was drawn, so their values for a refused canvas are not fixed by this
            // test.
            EXPECT_EQ(g.canvas.isEmpty(), drawn.isNull());
            if (!drawn.isNull()) {
                EXPECT_EQ(g.canvas, drawn.size());
                EXPECT_EQ(g.imageRect, imageRect);
                EXPECT_EQ(g.borderRect, borderRect);
            }
        }
    }
}

namespace {

// Keeps the folder and the list together because the logo is stored by path: the temporary folder
// is deleted with this struct, so the struct has to outlive every layout made from the list. The
// folder cannot be copied, which is why fillWatermarks fills one in place.
struct Watermarks {
    QTemporaryDir dir;
    QList<Watermark> list;
};

// One of each kind, sized from the photo where the kind allows it.
void fillWatermarks(Watermarks &w)
{
    Watermark relative = textWatermark(QStringLiteral("relative"), 8);
    // textWatermark switches relative sizing off, so it is switched on again here. This text then
    // takes its size from the photo, and a layout given the wrong photo size would show in its
    // frame.
    relative.IsRelative = true;
    relative.FontRelativeSize = QStringLiteral("Width");
    relative.Position = PositionBottomRight;
    Watermark tiled = textWatermark(QStringLiteral("tiled"), 20);
    tiled.HorizontalTiling = tiled.VerticalTiling = true;
    tiled.HorizontalSpacing = 7;
    tiled.VerticalSpacing = 4;
    Watermark rotated = textWatermark(QStringLiteral("rotated"), 24);
    rotated.Rotation = 30;
    rotated.Position = PositionCenter;
    Watermark logo = logoWatermark(w.dir, solidImage(30, 16, Qt::red));
    logo.Position = PositionTopRight;
    Watermark shape(WatermarkTypeShape);
    shape.ShapeType = ShapeRectangle;
    shape.Width = shape.Height = 20;
    shape.SolidBackground = true;
    shape.SolidColor = Qt::green;
    shape.Position = PositionMiddleRight;
    Watermark qr(WatermarkTypeQRCode);
    qr.Text = QStringLiteral("sized");
    qr.Position = PositionBottomLeft;
    // Included so that both layouts must treat a disabled watermark alike, in the number of views
    // and in their hidden flags.
    Watermark disabled = textWatermark(QStringLiteral("off"), 18);
    disabled.IsEnabled = false;
    w.list = {relative, tiled, rotated, logo, shape, qr, disabled};
}

} // namespace

TEST(SizedLayout, SizedPhotoLaysOutAsTheFilteredPhoto)
{
    Watermarks w;
    fillWatermarks(w);
    PhotoEffects onBorder = effect(12, 6, 20, 9, true, 8, 10, 315);
    onBorder.ApplyWatermarkOnBorder = true;
    // Differs from onBorder only in the rectangle the watermarks are laid out on, the photo
    // instead of the border.
    PhotoEffects onPhoto = onBorder;
    onPhoto.ApplyWatermarkOnBorder = false;
    PhotoEffects negativeOnBorder = effect(-10, 4, -6, 0, false);
    negativeOnBorder.ApplyWatermarkOnBorder = true;
    const std::optional<PhotoEffects> effects[] = {std::nullopt, onBorder, onPhoto,
                                                   negativeOnBorder};
    const QSize size(320, 200);
    for (const auto &e : effects) {
        SCOPED_TRACE(testing::Message() << "effect " << (e ? e->LeftThickness : 0) << " on border "
                                        << (e && e->ApplyWatermarkOnBorder));
        // The first layout has the photo's pixels, the second only its size. Everything but the
        // image must come out the same.
        const PhotoLayout full = layoutFilteredPhoto(photo(size), e, w.list, MacroContext());
        const PhotoLayout sized = layoutSizedPhoto(size, e, w.list, MacroContext());
        EXPECT_TRUE(sized.image.isNull());
        EXPECT_EQ(sized.size, full.size);
        // Stops here on a mismatch, since the loop below indexes both lists with the same i.
        ASSERT_EQ(sized.views.size(), full.views.size());
        for (qsizetype i = 0; i < full.views.size(); ++i) {
            EXPECT_EQ(sized.views[i].frame, full.views[i].frame) << "view " << i;
            EXPECT_EQ(sized.views[i].contentSize, full.views[i].contentSize) << "view " << i;
            EXPECT_EQ(sized.views[i].hidden, full.views[i].hidden) << "view " << i;
        }
    }
    // A border too wide to draw leaves no canvas, so no views are returned although the list has
    // enabled watermarks.
    PhotoEffects tooWide = onBorder;
    tooWide.LeftThickness = 70000;
    EXPECT_TRUE(layoutSizedPhoto(size, tooWide, w.list, MacroContext()).views.isEmpty());
}

// Text can be built in two steps: GetWatermarkViewfromWatermark with a final true only measures
// and places it, and completeTextView adds the pixels later. After the first step the frame must
// already be final; after the second the view must equal one built in a single step.
TEST(SizedLayout, DeferredTextGetsTheFullViewsPlaceAndPixels)
{
    const QSizeF size(400, 300);
    Watermark plain = textWatermark(QStringLiteral("plain"), 30);
    // Anchored at the right, so the frame's origin depends on the measured width and a wrong
    // measurement would also move it.
    plain.Position = PositionBottomRight;
    plain.Shadow = true;
    plain.ShadowColor = Qt::gray;
    Watermark tiled = textWatermark(QStringLiteral("tiled"), 20);
    tiled.HorizontalTiling = tiled.VerticalTiling = true;
    tiled.HorizontalSpacing = 9;
    tiled.VerticalSpacing = 3;
    Watermark rotated = textWatermark(QStringLiteral("rotated"), 26);
    rotated.Rotation = -40;
    rotated.Position = PositionTopCenter;
    Watermark embossed = textWatermark(QStringLiteral("embossed"), 28);
    embossed.TextEffect = 3;
    embossed.Position = PositionCenter;
    // Measurable, but wider than any canvas: it has no pixels, and so no box
    // either way.
    Watermark tooLong = textWatermark(QString(3000, QLatin1Char('W')), 60);
    tooLong.Position = PositionBottomRight;
    const struct {
        const char *name;
        Watermark w;
        bool drawn;
    } cases[] = {{"plain", plain, true},
                 {"tiled", tiled, true},
                 {"rotated", rotated, true},
                 {"embossed", embossed, true},
                 {"too long", tooLong, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const WatermarkView full = GetWatermarkViewfromWatermark(c.w, size, MacroContext());
        WatermarkView view = GetWatermarkViewfromWatermark(c.w, size, MacroContext(), true);
        EXPECT_EQ(view.frame, full.frame);
        // hasContent must give the final answer while the pixels are still pending, so it cannot
        // rest on contentImage, which is null at this point.
        EXPECT_EQ(view.hasContent(), c.drawn);
        EXPECT_EQ(full.hasContent(), c.drawn);
        EXPECT_TRUE(view.contentImage.isNull());
        EXPECT_FALSE(view.tiling.has_value());
        // A tiled view has no tiling yet in the deferred state, so its content is compared only
        // after completion.
        if (!full.tiling) {
            EXPECT_EQ(view.contentSize, full.contentSize);
        }

        // Completes the view in place and is given the same size the view was laid out with. The
        // frame must not move, and the deferred mark is cleared even when the text turns out to
        // have no pixels.
        completeTextView(view, size);
        EXPECT_FALSE(view.contentDeferred);
        EXPECT_EQ(view.frame, full.frame);
        EXPECT_EQ(view.hasContent(), c.drawn);
        // Both must agree before the branch below reads the tiling of each.
        ASSERT_EQ(view.tiling.has_value(), full.tiling.has_value());
        if (full.tiling) {
            EXPECT_EQ(view.tiling->tile(), full.tiling->tile());
        } else {
            EXPECT_EQ(view.contentSize, full.contentSize);
            EXPECT_EQ(view.contentImage, full.contentImage);
        }
        // The text that is too long has nothing to render. For the tiled case this compares the
        // whole repeated picture, not just one tile.
        if (c.drawn) {
            EXPECT_EQ(view.renderContent(), full.renderContent());
        }
    }
}

// The deferring argument concerns text alone: other kinds come back complete from the first call,
// and completeTextView must then leave their content as it is.
TEST(SizedLayout, DeferringTextLeavesOtherKindsAlone)
{
    QTemporaryDir dir;
    Watermark logo = logoWatermark(dir, solidImage(30, 16, Qt::red));
    logo.Position = PositionBottomRight;
    // Shares the logo's file, so dir must stay alive until the last view is built.
    Watermark tiledLogo = logo;
    tiledLogo.HorizontalTiling = true;
    Watermark shape(WatermarkTypeShape);
    shape.ShapeType = ShapeRectangle;
    shape.Width = shape.Height = 25;
    shape.SolidBackground = true;
    shape.SolidColor = Qt::green;
    Watermark qr(WatermarkTypeQRCode);
    // A QR code also fills Text, so deferring has to go by the watermark's type and not by whether
    // it has a text.
    qr.Text = QStringLiteral("not text");
    const QSizeF size(300, 200);
    for (const Watermark &w : {logo, tiledLogo, shape, qr}) {
        SCOPED_TRACE(w.Type);
        const WatermarkView full = GetWatermarkViewfromWatermark(w, size, MacroContext());
        WatermarkView view = GetWatermarkViewfromWatermark(w, size, MacroContext(), true);
        // Without content on the full side, the comparison at the end could pass on two empty
        // pictures.
        ASSERT_TRUE(full.hasContent());
        EXPECT_FALSE(view.contentDeferred);
        EXPECT_EQ(view.frame, full.frame);
        completeTextView(view, size);
        EXPECT_EQ(view.renderContent(), full.renderContent());
    }
}
