#include "imagelistcontroller.h"
#include "job/watermarkcontroller.h"
#include "watermarkcommands.h"
#include "watermarktablemodel.h"

#include <QTableView>

#include "alertanswerer.h"
#include "plainphoto.h"

#include <gtest/gtest.h>

namespace {

struct ListFixture : ::testing::Test {
    WatermarkController controller;
    int32_t applied = 0;
    // The applied filter is passed as a callback reading the member above, so a test can change
    // the number and the model sees it at the next query.
    WatermarkTableModel model{&controller, [this] { return applied; }};

    void SetUp() override
    {
        ASSERT_TRUE(layOutPlainPhoto(controller, QSize(200, 100)));
        for (const char *text : {"first", "second"}) {
            Watermark w = Watermark::newTextWatermark();
            w.Text = QString::fromLatin1(text);
            // With no current watermark, the next one is added as an entry of its own. Without the
            // reset the second text could land on the first record, and the tests rely on two
            // rows.
            controller.resetCurrentWatermarkIndex();
            controller.ReflectWatermark(w, true);
        }
        controller.resetCurrentWatermarkIndex();
    }

    QVariant cell(int row, int column, int role) const
    {
        return model.data(model.index(row, column), role);
    }
};

} // namespace

TEST_F(ListFixture, FilterAndCopyrightRowsComeBeforeTheWatermarks)
{
    EXPECT_EQ(model.rowCount(), 2);
    controller.setSelectedFilter(3);
    controller.setShowsFilterRow(true);
    controller.setMetadata(CopyRightMetaData());
    model.reload();
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.kindOfRow(0), WatermarkTableModel::RowKind::Filter);
    EXPECT_EQ(model.kindOfRow(1), WatermarkTableModel::RowKind::Copyright);
    EXPECT_EQ(model.watermarkIndexOfRow(2), 0);
    EXPECT_EQ(model.watermarkIndexOfRow(1), -1);

    // The border and shadow has a row of its own, without a check box.
    controller.setEffect(PhotoEffects());
    model.reload();
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.kindOfRow(2), WatermarkTableModel::RowKind::Effect);
    EXPECT_EQ(model.watermarkIndexOfRow(3), 0);
    EXPECT_EQ(cell(2, WatermarkTableModel::TitleColumn, Qt::DisplayRole).toString(),
              QStringLiteral("Border and Shadow"));
    EXPECT_FALSE(model.flags(model.index(2, WatermarkTableModel::StateColumn)) &
                 Qt::ItemIsUserCheckable);
    // Taking the effect away closes the gap, so row 2 is the first watermark again.
    controller.setEffect(std::nullopt);
    model.reload();
    EXPECT_EQ(cell(0, WatermarkTableModel::TitleColumn, Qt::DisplayRole).toString(),
              QStringLiteral("Filter - Earth"));
    EXPECT_EQ(cell(1, WatermarkTableModel::TitleColumn, Qt::DisplayRole).toString(),
              QStringLiteral("Copyright"));
    EXPECT_EQ(cell(2, WatermarkTableModel::TitleColumn, Qt::DisplayRole).toString(),
              QStringLiteral("first"));
    // The filter row is ticked while the filter is applied.
    EXPECT_EQ(cell(0, WatermarkTableModel::StateColumn, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // Equals the selected filter, which ticks the box. No reload is needed, because the state is
    // worked out when the cell is read.
    applied = 3;
    EXPECT_EQ(cell(0, WatermarkTableModel::StateColumn, Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST_F(ListFixture, UntickingAWatermarkKeepsItsRowAndAHiddenView)
{
    ASSERT_TRUE(model.setData(model.index(0, WatermarkTableModel::StateColumn), Qt::Unchecked,
                              Qt::CheckStateRole));
    ASSERT_EQ(controller.WatermarkList().size(), 2);
    EXPECT_FALSE(controller.WatermarkList().at(0).IsEnabled);
    EXPECT_TRUE(controller.WatermarkList().at(1).IsEnabled);
    // The view of the disabled watermark is hidden, not dropped, which keeps views and watermarks
    // at the same indexes: the second view still belongs to "second".
    ASSERT_EQ(controller.views().size(), 2);
    EXPECT_TRUE(controller.views().at(0).hidden);
    EXPECT_EQ(controller.views().at(1).wmark.Text, QStringLiteral("second"));
}

TEST_F(ListFixture, TheCopyrightCheckBoxSwitchesTheRecord)
{
    controller.setMetadata(CopyRightMetaData());
    model.reload();
    ASSERT_TRUE(model.setData(model.index(0, WatermarkTableModel::StateColumn), Qt::Checked,
                              Qt::CheckStateRole));
    EXPECT_TRUE(controller.Metadata()->Enabled);
    EXPECT_EQ(model.rowCount(), 3);
}

TEST(WatermarkCommands, RemovingTheEffectRowOrAllRowsTakesTheBorderOff)
{
    QWidget window;
    auto *photos = new QTableView(&window);
    auto *list = new QTableView(&window);
    WatermarkController controller;
    ImageListController images(&controller, photos, &window);
    WatermarkCommands commands(&controller, &images, list, &window);
    ASSERT_TRUE(layOutPlainPhoto(controller, QSize(200, 100)));
    Watermark text = Watermark::newTextWatermark();
    text.Text = QStringLiteral("kept");
    controller.resetCurrentWatermarkIndex();
    controller.ReflectWatermark(text, true);
    PhotoEffects border; // ten pixels on each side

    // The single row goes first because that pass leaves the watermark in place; the second pass
    // puts the border back and needs both rows again before it removes all.
    for (bool all : {false, true}) {
        controller.setEffect(border);
        // The test sets no model on the view itself; the commands object does that when it is
        // built, which is what makes the cast valid.
        static_cast<WatermarkTableModel *>(list->model())->reload();
        ASSERT_EQ(list->model()->rowCount(), 2);
        if (all) {
            // Must live across the call below, as it presses the button while the alert is open.
            AlertAnswerer alerts(AlertAnswerer::button(QStringLiteral("Remove All")));
            commands.RemoveAllWatermarks();
            EXPECT_TRUE(controller.WatermarkList().isEmpty());
        } else {
            list->selectRow(0);
            commands.RemoveSelectedWatermarks();
            EXPECT_EQ(controller.WatermarkList().size(), 1);
        }
        EXPECT_FALSE(controller.GetEffect().has_value()) << all;
        EXPECT_EQ(list->model()->rowCount(), all ? 0 : 1);
    }
}

TEST(WatermarkCommands, RemoveAllAsksFirstAndCancelKeepsEveryRow)
{
    QWidget window;
    auto *photos = new QTableView(&window);
    auto *list = new QTableView(&window);
    WatermarkController controller;
    ImageListController images(&controller, photos, &window);
    WatermarkCommands commands(&controller, &images, list, &window);
    ASSERT_TRUE(layOutPlainPhoto(controller, QSize(200, 100)));
    Watermark text = Watermark::newTextWatermark();
    text.Text = QStringLiteral("kept");
    controller.resetCurrentWatermarkIndex();
    controller.ReflectWatermark(text, true);
    controller.setEffect(PhotoEffects());
    controller.setMetadata(CopyRightMetaData());
    static_cast<WatermarkTableModel *>(list->model())->reload();
    const int rows = list->model()->rowCount();
    ASSERT_EQ(rows, 3);

    struct Case {
        const char *answer;
        int rowsLeft;
    };
    // Cancel has to come first, since it must leave all three rows for the second answer to
    // remove.
    for (const Case &c : {Case{"Cancel", rows}, Case{"Remove All", 0}}) {
        // A new answerer for each answer starts with an empty record, so exactly one alert must
        // have been seen in each pass.
        AlertAnswerer alerts(AlertAnswerer::button(QString::fromLatin1(c.answer)));
        commands.RemoveAllWatermarks();
        ASSERT_EQ(alerts.seen.size(), 1) << c.answer;
        EXPECT_TRUE(alerts.seen.first().startsWith(
            QStringLiteral("Do you want to remove every entry of the watermark list?|")));
        EXPECT_EQ(list->model()->rowCount(), c.rowsLeft) << c.answer;
        EXPECT_EQ(controller.WatermarkList().isEmpty(), c.rowsLeft == 0) << c.answer;
        EXPECT_EQ(controller.GetEffect().has_value(), c.rowsLeft != 0) << c.answer;
    }
    // An empty list is emptied without a question.
    AlertAnswerer alerts;
    // The answerer stays in place here so that an unexpected question would be recorded and fail
    // the check.
    commands.RemoveAllWatermarks();
    EXPECT_TRUE(alerts.seen.isEmpty());
}
