/*
 * Checks the preview from the watermark layout to the pixels on screen. The controller holds the
 * watermarks and their laid-out boxes, frameOf() gathers them with a photo into a frame, and the
 * composer draws that frame while the event loop runs. Mouse events sent to the panel change the
 * controller, so a new frame must be shown before the picture can reflect a drag. Layout boxes are
 * in photo pixels with y pointing up, whereas panel and image coordinates have y pointing down,
 * which is why many checks subtract y from the photo height of 300.
 */
#include "job/watermarkcontroller.h"
#include "previewcomposer.h"
#include "previewpanel.h"
#include "rendering/photofilters.h"

#include "waitfor.h"
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the event loop until the composer has delivered its last picture.
bool waitForPicture(PreviewComposer &composer)
{
    // The composer works while events are processed, so a plain sleep would not do. idle() is
    // asked again after the wait, so running out of time with work still pending is returned as
    // false.
    waitFor([&composer] { return composer.idle() && !composer.composedImage().isNull(); });
    return composer.idle();
}

// The frame the preview area builds from the controller and the photo.
PreviewFrame frameOf(const WatermarkController &controller, const QImage &photo)
{
    // The photo's own path and size sit beside those the layout was made for. Here both come from
    // the controller and agree; the tests change one side to imitate a photo whose layout has not
    // caught up. The image may be smaller than fullSize, which stays the size of the real photo.
    PreviewFrame frame;
    frame.photo = photo;
    frame.fullSize = controller.photoPixelSize();
    frame.photoPath = controller.macroContext().photoPath;
    frame.filter = controller.AppliedFilter();
    frame.effect = controller.GetEffect();
    frame.list = controller.WatermarkList();
    frame.views = controller.views();
    frame.layoutPath = controller.macroContext().photoPath;
    frame.layoutSize = QSizeF(controller.ActualWIdth(), controller.ActualHeight());
    frame.revision = controller.revision();
    return frame;
}

// The event is handled before this returns, so a test can look at the controller right after it. A
// release reports no button as held, as Qt does for a real one.
void sendMouse(QWidget &widget, QEvent::Type type, const QPoint &at)
{
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// The panel keeps pointers to the controller and the composer, so it is declared after them:
// members are built in order and destroyed in reverse.
struct PreviewFixture : ::testing::Test {
    WatermarkController controller;
    PreviewComposer composer;
    PreviewPanel panel{&controller, &composer};
    QImage photo{400, 300, QImage::Format_RGB32};

    void SetUp() override
    {
        photo.fill(Qt::darkGreen);
        MacroContext context;
        context.pixelSize = photo.size();
        // The photo is laid out first, so the watermark added below has a size to be placed in.
        ASSERT_TRUE(controller.layoutCurrentPhoto(photo, 0, context));
        Watermark text = Watermark::newTextWatermark();
        text.Text = QStringLiteral("Drag me");
        text.Transparency = 1.0f;
        text.Position = PositionCenter;
        // With no current watermark, ReflectWatermark() adds the text as a new entry instead of
        // changing an existing one. The test of picture parts adds its second text in the same
        // way.
        controller.resetCurrentWatermarkIndex();
        controller.ReflectWatermark(text, true);
        composer.show(frameOf(controller, photo));
        ASSERT_TRUE(waitForPicture(composer));
    }
};

} // namespace

// Follows one drag through the stored position, the laid-out box and the drawn pixels, since any
// of the three could be left behind.
TEST_F(PreviewFixture, DraggingAWatermarkGivesItTheCustomPositionWhereItWasDropped)
{
    panel.setScale(0.5f);
    ASSERT_EQ(panel.size(), QSize(200, 150));
    // Taken by value, because the drag lays the watermark out again and the old box is needed for
    // comparison.
    const QRectF frame = controller.views().at(0).frame;
    // The centre of the box, in panel pixels (y down).
    const QPoint grab(int((frame.center().x()) * 0.5), int((300 - frame.center().y()) * 0.5));
    sendMouse(panel, QEvent::MouseButtonPress, grab);
    sendMouse(panel, QEvent::MouseMove, grab + QPoint(-10, -20));
    sendMouse(panel, QEvent::MouseButtonRelease, grab + QPoint(-10, -20));

    const Watermark &moved = controller.WatermarkList().at(0);
    EXPECT_EQ(moved.Position, PositionCustom);
    // 10 and 20 panel pixels at half scale are 20 and 40 photo pixels.
    const QRectF after = controller.views().at(0).frame;
    // The pointer went left and up. Up is a larger y in the layout, so x drops by 20 while y grows
    // by 40.
    EXPECT_NEAR(after.x() - frame.x(), -20, 1);
    EXPECT_NEAR(after.y() - frame.y(), 40, 1);
    EXPECT_NEAR(double(moved.CustomPositionLeft), after.x(), 1);
    // The stored top is the distance from the upper edge of the photo to the upper edge of the
    // box, and that edge lies at y + height in the layout.
    EXPECT_NEAR(double(moved.CustomPositionTop), 300 - (after.y() + after.height()), 1);

    // The picture follows: the text is drawn at its new place (read at full
    // size).
    panel.setScale(1.0f);
    composer.show(frameOf(controller, photo));
    ASSERT_TRUE(waitForPicture(composer));
    const QImage composed = composer.composedImage();
    const QPoint inside = QPoint(int(after.center().x()), int(300 - after.center().y()));
    int changed = 0;
    // Looks at 81 x 11 pixels around the box's new centre. The photo has a single colour, so its
    // corner pixel stands for all of it and any difference is text.
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -40; dx <= 40; ++dx)
            changed += composed.pixel(inside + QPoint(dx, dy)) != photo.pixel(0, 0);
    EXPECT_GT(changed, 10);
}

// The press lands in the corner, far from the centred text. The move that follows must not pick
// anything up on its way, as the press decides what is dragged.
TEST_F(PreviewFixture, AClickBesideEveryWatermarkMovesNothing)
{
    panel.setScale(1.0f);
    sendMouse(panel, QEvent::MouseButtonPress, QPoint(2, 2));
    sendMouse(panel, QEvent::MouseMove, QPoint(50, 50));
    sendMouse(panel, QEvent::MouseButtonRelease, QPoint(50, 50));
    EXPECT_EQ(controller.WatermarkList().at(0).Position, PositionCenter);
}

TEST_F(PreviewFixture, ThePictureShowsTheWatermarkTheOutputGets)
{
    // The composed picture is the compositor's: text pixels differ from the
    // plain photo around the centre.
    const QImage composed = composer.composedImage();
    ASSERT_EQ(composed.size(), photo.size());
    // The region is 300 x 100 pixels in the middle of the photo, wide enough for the text without
    // depending on its exact shape or font.
    int changed = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 50; x < 350; ++x)
            changed += composed.pixel(x, y) != photo.pixel(x, y);
    EXPECT_GT(changed, 100);
}

// The scale is the smaller of the two ratios of area to photo: 200/400 = 0.5 against 300/300 = 1
// gives 0.5, and 400/100 = 4 against 400/50 = 8 gives 4.
TEST(PreviewPanel, FitScaleTakesTheTighterSide)
{
    EXPECT_FLOAT_EQ(PreviewPanel::fitScale(QSizeF(400, 300), QSizeF(200, 300)), 0.5f);
    EXPECT_FLOAT_EQ(PreviewPanel::fitScale(QSizeF(400, 300), QSizeF(800, 300)), 1.0f);
    // Small photos are enlarged to fill the area.
    EXPECT_FLOAT_EQ(PreviewPanel::fitScale(QSizeF(100, 50), QSizeF(400, 400)), 4.0f);
    // Nothing to fit into: no zoom at all rather than a zero or infinite one.
    EXPECT_FLOAT_EQ(PreviewPanel::fitScale(QSizeF(0, 0), QSizeF(400, 400)), 1.0f);
}

namespace {

// The centre of the bright (text) pixels of a composed picture.
QPointF brightCentre(const QImage &image)
{
    // Averages the positions of pixels with all three channels above 200, which leaves out the
    // dark green photo and the black border. A picture without such pixels gives (-1, -1), a point
    // no real average can reach.
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 200 && c.blue() > 200) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}

} // namespace

// The four borders differ in width, so an offset taken from the wrong side moves the grab point or
// the result. The text is located in the drawn picture and not in the layout, because that is
// where a user would point.
TEST_F(PreviewFixture, DraggingFollowsThePointerAroundABorderAndShadow)
{
    PhotoEffects effect;
    effect.LeftThickness = 10;
    effect.TopThickness = 20;
    effect.RightThickness = 30;
    effect.BottomThickness = 40;
    effect.BorderColor = Qt::black;
    effect.Direction = 315;
    effect.Distance = 10;
    effect.BlurRadius = 5;
    for (bool onBorder : {false, true}) {
        effect.ApplyWatermarkOnBorder = onBorder;
        controller.setEffect(effect);
        // A border changes where things lie, so the photo is laid out again before a frame is
        // built from the views.
        ASSERT_TRUE(controller.relayoutCurrentPhoto());
        composer.show(frameOf(controller, photo));
        ASSERT_TRUE(waitForPicture(composer));
        panel.setScale(1.0f);

        const QPointF before = brightCentre(composer.composedImage());
        // Stops when no text was found, since a grab at (-1, -1) would make the drag meaningless.
        ASSERT_GE(before.x(), 0);
        const QPoint grab = before.toPoint();
        sendMouse(panel, QEvent::MouseButtonPress, grab);
        sendMouse(panel, QEvent::MouseMove, grab + QPoint(15, 10));
        sendMouse(panel, QEvent::MouseButtonRelease, grab + QPoint(15, 10));
        EXPECT_EQ(controller.WatermarkList().at(0).Position, PositionCustom) << onBorder;

        composer.show(frameOf(controller, photo));
        ASSERT_TRUE(waitForPicture(composer));
        const QPointF after = brightCentre(composer.composedImage());
        // At scale 1 a panel pixel is a picture pixel, so the text must move as far as the
        // pointer. The margin of 1.5 covers rounding of the position and of the smoothed letter
        // edges.
        EXPECT_NEAR(after.x() - before.x(), 15, 1.5) << onBorder;
        EXPECT_NEAR(after.y() - before.y(), 10, 1.5) << onBorder;

        // Back to the centre for the next round.
        Watermark reset = controller.WatermarkList().at(0);
        reset.Position = PositionCenter;
        // UpdateWatermark() works on the current watermark, so the text is selected first.
        controller.setCurrentWatermark(0);
        controller.UpdateWatermark(reset);
    }
}

// Each frame carries a higher revision than the one shown, so drawing a mismatched one would be
// visible in shownRevision().
TEST_F(PreviewFixture, AFrameWhoseViewsBelongToAnotherPhotoIsNeverDrawn)
{
    const quint64 before = composer.shownRevision();
    const QImage other = [] {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        return image;
    }();
    // The new photo arrived, its layout not yet: the old views stay unshown.
    PreviewFrame stale = frameOf(controller, other);
    // Only the photo's path changes; layoutPath still names the photo the views were made for, and
    // the two no longer agree.
    stale.photoPath = QStringLiteral("/photos/other.jpg");
    stale.revision = before + 1;
    composer.show(stale);
    // Same name, but a layout for another size.
    PreviewFrame resized = frameOf(controller, other.scaled(200, 300));
    // Here the paths agree, but the photo is 200 x 300 and the layout 400 x 300.
    resized.fullSize = QSize(200, 300);
    resized.revision = before + 2;
    composer.show(resized);
    // The first picture is still held, so this ends once the composer is idle.
    waitForPicture(composer);
    EXPECT_EQ(composer.shownRevision(), before);

    PreviewFrame matching = frameOf(controller, other);
    matching.revision = before + 3;
    composer.show(matching);
    ASSERT_TRUE(waitForPicture(composer));
    EXPECT_EQ(composer.shownRevision(), before + 3);
    // A matching frame is still accepted after two refusals, and the dark red corner shows that it
    // was drawn from the new photo.
    EXPECT_EQ(composer.composedImage().pixel(5, 5), other.pixel(5, 5));
}

TEST_F(PreviewFixture, TheFilteredPhotoFollowsTheFilterAndThePhoto)
{
    const auto shown = [this](const QImage &image, int32_t filter) {
        PreviewFrame frame = frameOf(controller, image);
        frame.filter = filter;
        // A number above the shown one marks the frame as new even when the controller itself has
        // not changed.
        frame.revision = composer.shownRevision() + 1;
        composer.show(frame);
        EXPECT_TRUE(waitForPicture(composer));
        // Sets the alpha byte to full, so colours compare equal whatever the picture's format
        // keeps there.
        return composer.composedImage().pixel(5, 5) | 0xff000000u;
    };
    const QRgb plain = shown(photo, 0);
    EXPECT_EQ(plain, photo.pixel(5, 5));
    const QRgb filtered = shown(photo, 4);
    EXPECT_NE(filtered, plain);
    EXPECT_EQ(filtered, ApplyFilter(4, photo).pixel(5, 5) | 0xff000000u);
    // Asking for the same filter again must not filter the filtered photo a second time, and going
    // back to 0 must return the untouched one.
    EXPECT_EQ(shown(photo, 4), filtered);
    EXPECT_EQ(shown(photo, 0), plain);

    // Another photo under the same filter is filtered anew.
    QImage blue(photo.size(), QImage::Format_RGB32);
    blue.fill(QColor(20, 40, 200));
    // A filtered photo remembered by filter number alone would give the green photo's colour here.
    EXPECT_EQ(shown(blue, 4), ApplyFilter(4, blue).pixel(5, 5) | 0xff000000u);
}

// The composer gets an image of 100 x 75 for a photo of 400 x 300, yet sizes in the layout and the
// border still count in full photo pixels.
TEST_F(PreviewFixture, APictureAtAQuarterIsDrawnFromAQuarterPhoto)
{
    PhotoEffects border;
    border.LeftThickness = border.RightThickness = border.TopThickness = border.BottomThickness =
        40;
    border.BorderColor = Qt::blue;
    border.EnableShadow = false;
    controller.setEffect(border);
    ASSERT_TRUE(controller.relayoutCurrentPhoto());
    composer.setScale(0.25);
    PreviewFrame frame = frameOf(controller, photo.scaled(100, 75));
    frame.revision = composer.shownRevision() + 1;
    composer.show(frame);
    ASSERT_TRUE(waitForPicture(composer));
    // The full size is 400 + 2 x 40 by 300 + 2 x 40, so 480 x 380, and a quarter of it is 120 x
    // 95.
    EXPECT_EQ(composer.composedSize(), QSize(480, 380));
    const QImage picture = composer.composedImage();
    EXPECT_EQ(picture.size(), QSize(120, 95));
    EXPECT_EQ(picture.pixel(3, 3) | 0xff000000u, qRgb(0, 0, 255)); // the border, a quarter wide
    // The border of 40 is 10 pixels wide at this scale, so (3, 3) lies in it and (12, 12) is
    // already on the photo.
    EXPECT_EQ(picture.pixel(12, 12) | 0xff000000u, photo.pixel(0, 0) | 0xff000000u);
}

// Draws the whole picture once, then compares each part with the same area of it.
TEST_F(PreviewFixture, APartOfAPictureHasThePixelsOfTheWholeOne)
{
    // A second text at the right edge: a part must not lose what lies right
    // of its own width.
    Watermark right = Watermark::newTextWatermark();
    right.Text = QStringLiteral("Edge");
    right.Transparency = 1.0f;
    right.Position = PositionMiddleRight;
    controller.resetCurrentWatermarkIndex();
    controller.ReflectWatermark(right, true);
    composer.setScale(0.5);
    PreviewFrame frame = frameOf(controller, photo);
    composer.show(frame);
    ASSERT_TRUE(waitForPicture(composer));
    const QImage whole = composer.composedImage().copy();
    ASSERT_EQ(whole.size(), QSize(200, 150));

    // The last part reaches past the 200 x 150 picture and must be cut to 50 x 50. The first lies
    // over the right edge, where the second text is.
    for (const QRect part :
         {QRect(120, 40, 80, 70), QRect(0, 0, 90, 60), QRect(150, 100, 90, 90)}) {
        frame.revision = composer.shownRevision() + 1;
        // The region is set before show(), so the new frame is drawn for this part.
        composer.setRegion(part);
        composer.show(frame);
        ASSERT_TRUE(waitForPicture(composer));
        const QRect inside = part & whole.rect();
        // The offset is where the part begins in the whole picture, while pictureSize() stays that
        // of the whole.
        EXPECT_EQ(composer.pictureOffset(), inside.topLeft());
        EXPECT_EQ(composer.pictureSize(), whole.size());
        const QImage got = composer.composedImage();
        ASSERT_EQ(got.size(), inside.size());
        int differing = 0;
        // Allows a difference of 2 in the red channel for rounding between the two drawings.
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                differing += qAbs(qRed(got.pixel(x, y)) -
                                  qRed(whole.pixel(inside.topLeft() + QPoint(x, y)))) > 2;
        EXPECT_EQ(differing, 0) << part.x() << "," << part.y();
    }
}

// The file is red and the held photo grey, so one corner pixel tells which of them was used.
TEST(FullScreenPicture, IsReadAgainFromTheFileOnlyWhenThePreviewsPhotoIsTooSmall)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("red.png"));
    QImage file(400, 300, QImage::Format_RGB32);
    file.fill(Qt::red);
    ASSERT_TRUE(file.save(path));
    WatermarkController controller;
    MacroContext context;
    context.pixelSize = file.size();
    context.photoPath = path;
    ASSERT_TRUE(controller.layoutCurrentPhoto(file.size(), 0, context));

    // What the preview holds is grey, so the picture tells which photo it was drawn from.
    const auto cornerOf = [&controller](const QSize &held, const QSize &box) {
        QImage grey(held, QImage::Format_RGB32);
        grey.fill(Qt::gray);
        const QImage picture = PreviewComposer::composeToFit(frameOf(controller, grey), box);
        EXPECT_EQ(picture.size(), QSize(400, 300).scaled(box, Qt::KeepAspectRatio));
        // A null picture gives 0, which has no alpha and so equals neither expected colour.
        return picture.isNull() ? QRgb(0) : picture.pixel(2, 2) | 0xff000000u;
    };
    // The held 100 x 75 is too small for a 400 x 300 box, so the file is read. In the next two
    // cases the held photo has as many pixels as the box and is used as it is.
    EXPECT_EQ(cornerOf(QSize(100, 75), QSize(400, 300)), qRgb(255, 0, 0));
    EXPECT_EQ(cornerOf(QSize(400, 300), QSize(400, 300)), QColor(Qt::gray).rgb());
    EXPECT_EQ(cornerOf(QSize(100, 75), QSize(100, 75)), QColor(Qt::gray).rgb());
}
