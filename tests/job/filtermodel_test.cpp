// Choosing a filter on the watermark list controller: what the preview model
// shows and which number the list and the image list end up with.
#include "job/watermarkcontroller.h"

#include <QImage>
#include <QList>
#include <gtest/gtest.h>

namespace {

QImage redPhoto()
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(qRgb(200, 50, 50));
    return image;
}

} // namespace

TEST(FilterModel, AddFilterShowsTheFilteredPhotoAndNamesIt)
{
    QList<int32_t> applied; // what photoFilterApplied announced
    WatermarkController controller;
    QObject::connect(&controller, &WatermarkController::photoFilterApplied,
                     [&applied](int32_t n) { applied.append(n); });
    ASSERT_TRUE(controller.layoutCurrentPhoto(redPhoto(), 0, MacroContext()));

    controller.AddFilter(8);
    EXPECT_EQ(controller.SelectedFilter(), 8);
    EXPECT_TRUE(controller.showsFilterRow());
    EXPECT_EQ(applied, QList<int32_t>{8});
    EXPECT_EQ(controller.AppliedFilter(), 8);

    // 0 (the window closed without a choice) changes nothing at all.
    controller.AddFilter(0);
    EXPECT_EQ(controller.SelectedFilter(), 8);
    EXPECT_EQ(applied, QList<int32_t>{8});
}

TEST(FilterModel, WithoutAPhotoTheFilterIsNamedButNotApplied)
{
    QList<int32_t> applied;
    WatermarkController controller;
    QObject::connect(&controller, &WatermarkController::photoFilterApplied,
                     [&applied](int32_t n) { applied.append(n); });
    controller.AddFilter(12);
    EXPECT_EQ(controller.SelectedFilter(), 12);
    EXPECT_TRUE(controller.showsFilterRow());
    EXPECT_TRUE(applied.isEmpty());

    // A photo laid out later takes the image list's number, not the list's.
    ASSERT_TRUE(controller.layoutCurrentPhoto(redPhoto(), 0, MacroContext()));
    EXPECT_EQ(controller.AppliedFilter(), 0);
}
