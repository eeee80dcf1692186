// The watermark list operations: what a commit adds, replaces or removes, and
// views that stay paired with list entries.
#include "job/watermarkcontroller.h"
#include "rendering/renderingtestsupport.h"

#include <gtest/gtest.h>

using namespace RenderingTest;

namespace {

// Each test starts with a 400 by 300 photo already laid out, because views are built only when
// there is a photo. The case without one, at the end, uses a plain TEST with a controller of its
// own.
class WatermarkControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes googletest skip the test body, so no test runs against a
        // controller without its photo.
        ASSERT_TRUE(
            controller.layoutCurrentPhoto(solidImage(400, 300, Qt::gray), 0, MacroContext()));
    }
    WatermarkController controller;
};

// The second argument marks the commit as a new record, but the record's content decides: an empty
// text or an empty logo path leaves both the list and the views untouched.
TEST_F(WatermarkControllerTest, NewRecordWithEmptyTextIsNotAdded)
{
    Watermark w = Watermark::newTextWatermark();
    controller.ReflectWatermark(w, true);
    EXPECT_TRUE(controller.WatermarkList().isEmpty());
    EXPECT_EQ(controller.ImgPreviewWatermarkCount(), 0);

    Watermark logo = Watermark::newImageWatermark(); // ImagePath is the empty text
    controller.ReflectWatermark(logo, true);
    EXPECT_TRUE(controller.WatermarkList().isEmpty());
}

TEST_F(WatermarkControllerTest, AbsentTextIsNotEmpty)
{
    // A shape has no text at all, which differs from holding an empty one. It is therefore added,
    // and the commit makes it the current entry at index 0.
    Watermark shape = Watermark::newShapeWatermark();
    ASSERT_FALSE(shape.Text.has_value());
    controller.ReflectWatermark(shape, true);
    ASSERT_EQ(controller.WatermarkList().size(), 1);
    EXPECT_EQ(controller.ImgPreviewWatermarkCount(), 1);
    EXPECT_EQ(controller.CurrentWatermark(), 0);
}

// Where a commit lands depends on the current index that the previous commit left behind. With
// index 0 current, a filled text replaces entry 0, and an empty text removes it and sets the index
// to -1.
TEST_F(WatermarkControllerTest, EditingReplacesAndEmptyingRemoves)
{
    Watermark w = textWatermark(QStringLiteral("first"), 20);
    controller.ReflectWatermark(w, true);
    ASSERT_EQ(controller.CurrentWatermark(), 0);

    w.Text = QStringLiteral("second");
    controller.ReflectWatermark(w, true);
    ASSERT_EQ(controller.WatermarkList().size(), 1);
    EXPECT_EQ(controller.WatermarkList().first().Text, QStringLiteral("second"));
    // The view has to carry the new record as well; checking the list alone would miss a preview
    // that still draws "first".
    EXPECT_EQ(controller.views().first().wmark.Text, QStringLiteral("second"));

    // The optional still holds a value here, a null QString, so this counts as emptied text and
    // not as the absent text of a shape.
    w.Text = QString();
    controller.ReflectWatermark(w, true);
    EXPECT_TRUE(controller.WatermarkList().isEmpty());
    EXPECT_EQ(controller.ImgPreviewWatermarkCount(), 0);
    EXPECT_EQ(controller.CurrentWatermark(), -1);
}

TEST_F(WatermarkControllerTest, ResetIndexMakesTheNextCommitAnAddition)
{
    controller.ReflectWatermark(textWatermark(QStringLiteral("a"), 20), true);
    // Without this reset index 0 would still be current, and "b" would replace "a" instead of
    // following it.
    controller.resetCurrentWatermarkIndex();
    controller.ReflectWatermark(textWatermark(QStringLiteral("b"), 20), true);
    ASSERT_EQ(controller.WatermarkList().size(), 2);
    EXPECT_EQ(controller.WatermarkList().at(1).Text, QStringLiteral("b"));
}

TEST_F(WatermarkControllerTest, RebuildKeepsListOrderWithHiddenDisabledViews)
{
    QList<Watermark> list;
    for (int i = 0; i < 4; ++i) {
        Watermark w = textWatermark(QStringLiteral("w%1").arg(i), 20);
        // Even numbers are enabled. After the insertion below the list reads w0, shape, w1, w2,
        // w3, with w1 and w3 disabled, so views that skipped or reordered an entry would show up
        // as a mismatch.
        w.IsEnabled = i % 2 == 0;
        list.append(w);
    }
    list.insert(1, Watermark::newShapeWatermark()); // no content from a placeholder shape
    controller.setWatermarkList(list);
    int rebuilt = 0;
    // Connected after the list is set, so the count covers the one explicit rebuild and nothing
    // earlier.
    QObject::connect(&controller, &WatermarkController::viewsRebuilt, [&] { ++rebuilt; });
    controller.MakeWatermarkChanges();
    EXPECT_EQ(rebuilt, 1);
    ASSERT_EQ(controller.ImgPreviewWatermarkCount(), list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        EXPECT_EQ(controller.views().at(i).wmark, list.at(i)) << i;
        // A disabled entry keeps a hidden view rather than losing it; otherwise the later views
        // would no longer share an index with their list entries.
        EXPECT_EQ(controller.views().at(i).hidden, !list.at(i).IsEnabled) << i;
    }
    EXPECT_EQ(controller.WatermarkCount(), list.size());
}

TEST_F(WatermarkControllerTest, StaleIndexNeverReachesTheList)
{
    controller.ReflectWatermark(textWatermark(QStringLiteral("a"), 20), true);
    // Index 7 lies outside the list of one entry. The commit must then append, giving two entries,
    // and not write to position 7.
    controller.setCurrentWatermark(7);
    controller.ReflectWatermark(textWatermark(QStringLiteral("b"), 20), true);
    EXPECT_EQ(controller.WatermarkList().size(), 2);
}

TEST_F(WatermarkControllerTest, DraggingEndsAtTheCustomPosition)
{
    Watermark w = textWatermark(QStringLiteral("drag"), 20);
    controller.ReflectWatermark(w, true);
    // Copied before the drag, since the expected position is worked out from where the frame
    // started.
    const QRectF before = controller.views().first().frame;
    controller.beginDrag(0, QPointF(50, 50));
    controller.dragTo(0, QPointF(80, 40));
    controller.endDrag(0);
    const Watermark &moved = controller.WatermarkList().first();
    EXPECT_EQ(moved.Position, PositionCustom);
    EXPECT_EQ(moved.CustomPositionLeft, int64_t(before.x() + 30));
    // The pointer moves by (30, -10). The stored top value counts upwards from the bottom of the
    // 300 high photo to the frame's lower edge: a frame at y 100 with height 20 would give 300 -
    // (90 + 20) = 190.
    EXPECT_EQ(moved.CustomPositionTop, int64_t(300 - (before.y() - 10 + before.height())));

    Watermark tiled = textWatermark(QStringLiteral("tiled"), 20);
    tiled.HorizontalTiling = true;
    // Makes the tiled watermark a second entry, so that index 1 below refers to it and the dragged
    // one stays at 0.
    controller.resetCurrentWatermarkIndex();
    controller.ReflectWatermark(tiled, true);
    controller.beginDrag(1, QPointF(10, 10));
    controller.dragTo(1, QPointF(90, 90));
    controller.endDrag(1);
    // The same three drag calls leave a horizontally tiled watermark without a custom position.
    EXPECT_EQ(controller.WatermarkList().at(1).Position, PositionTopLeft);
}

TEST(WatermarkControllerWithoutPhoto, KeepsTheListButBuildsNoViews)
{
    WatermarkController controller;
    // The list does not depend on a photo, so the commit is kept although there is nothing to
    // build a view on.
    controller.ReflectWatermark(textWatermark(QStringLiteral("a"), 20), true);
    EXPECT_EQ(controller.WatermarkList().size(), 1);
    EXPECT_EQ(controller.ImgPreviewWatermarkCount(), 0);
    EXPECT_FALSE(controller.layoutCurrentPhoto(QImage(), 0, MacroContext()));
}

} // namespace
