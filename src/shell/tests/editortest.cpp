/*
 * Drives the watermark editors as a user would, by finding their fields by object name and
 * changing them, and then reads the result from the controller's watermark list. The tests cover
 * when a new record enters or leaves that list, how position, tiling, size and presets depend on
 * each other, and when the editor shows a warning. The auto-number dialog is tested alone, without
 * a controller. Where Qt sends a signal only for a user's own action, the tests emit it themselves
 * after setting the value.
 */
#include "autonumberdialog.h"
#include "document/watermark.h"
#include "job/watermarkcontroller.h"
#include "specialcharacterwindow.h"
#include "watermarkeditor.h"

#include "plainphoto.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A controller with a laid-out 1000 x 500 photo, as the editors find it.
struct EditorFixture : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so no test sees the watermarks of another.
    WatermarkController controller;

    // A fatal failure here keeps the test body from running, so the tests can rely on the photo
    // being laid out.
    void SetUp() override
    {
        ASSERT_TRUE(layOutPlainPhoto(controller, QSize(1000, 500)));
        controller.resetCurrentWatermarkIndex();
    }

    // Looks through the whole tree below the editor, not just its direct children. A function that
    // returns a value cannot use ASSERT_NE, so a wrong name or type is recorded as a failure and
    // the caller gets null.
    template <typename T> static T *child(QWidget &editor, const char *name)
    {
        T *found = editor.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

} // namespace

// Follows one record through its life in the list: absent while it has no text, added with the
// first character, edited in place, and removed together with its view when the text is cleared.
TEST_F(EditorFixture, ANewTextWatermarkJoinsTheListWithItsFirstTextAndLeavesWhenEmptied)
{
    Watermark text = Watermark::newTextWatermark();
    WatermarkEditor editor(text, &controller, QString(), 1000);
    EXPECT_TRUE(controller.WatermarkList().isEmpty());

    auto *field = child<QPlainTextEdit>(editor, "text");
    field->setPlainText(QStringLiteral("©"));
    ASSERT_EQ(controller.WatermarkList().size(), 1);
    field->setPlainText(QStringLiteral("© Jane"));
    // Later keystrokes edit the same entry.
    ASSERT_EQ(controller.WatermarkList().size(), 1);
    EXPECT_EQ(controller.WatermarkList().at(0).Text, QStringLiteral("© Jane"));
    EXPECT_EQ(controller.views().size(), 1);

    field->setPlainText(QString());
    EXPECT_TRUE(controller.WatermarkList().isEmpty());
    EXPECT_TRUE(controller.views().isEmpty());
}

// Covers the two kinds that need content before they count, a text without characters and an image
// without a file.
TEST_F(EditorFixture, ClosingANewEditorWithoutTextAddsNothing)
{
    Watermark text = Watermark::newTextWatermark();
    {
        WatermarkEditor editor(text, &controller, QString(), 1000);
        editor.reject();
    }
    Watermark logo = Watermark::newImageWatermark();
    {
        WatermarkEditor editor(logo, &controller, QString(), 1000);
        editor.reject();
    }
    EXPECT_TRUE(controller.WatermarkList().isEmpty());
}

TEST_F(EditorFixture, TheBottomRightCellSetsPositionNineAndRightAlignment)
{
    Watermark text = Watermark::newTextWatermark();
    text.Text = QStringLiteral("corner");
    WatermarkEditor editor(text, &controller, QString(), 1000);
    child<QToolButton>(editor, "cell9")->click();
    // Asserted, not just expected, because at(0) on an empty list would bring the whole test
    // program down.
    ASSERT_EQ(controller.WatermarkList().size(), 1);
    EXPECT_EQ(controller.WatermarkList().at(0).Position, PositionBottomRight);
    EXPECT_EQ(controller.WatermarkList().at(0).Alignment, uint64_t(AlignmentRight));
    // Cells are counted by rows from the top left, so cell 9 ends the bottom row and cell 2 is the
    // middle of the top one. The alignment follows the column alone.
    child<QToolButton>(editor, "cell2")->click();
    EXPECT_EQ(controller.WatermarkList().at(0).Alignment, uint64_t(AlignmentCenter));
}

TEST_F(EditorFixture, OpeningAnEditorChangesNothing)
{
    // A horizontally tiled watermark on the bottom row keeps Position 8, and
    // an opacity that is not a whole percentage survives.
    Watermark text = Watermark::newTextWatermark();
    text.Text = QStringLiteral("row");
    text.HorizontalTiling = true;
    text.Position = PositionBottomCenter;
    text.Transparency = 0.333f;
    const Watermark before = text;
    WatermarkEditor editor(text, &controller, QString(), 1000);
    EXPECT_EQ(text, before);
    // The opacity 0.333 is a transparency of 66.7 %, shown as 66. Writing the shown value back
    // would turn the opacity into 0.34, which the comparison above would catch.
    EXPECT_EQ(child<QSlider>(editor, "transparency")->value(), 66);
    // Tiling allows only the middle column.
    EXPECT_TRUE(child<QToolButton>(editor, "cell8")->isEnabled());
    EXPECT_FALSE(child<QToolButton>(editor, "cell9")->isEnabled());
}

// Horizontal tiling allows only the middle column, so position 9 cannot stay. The watermark goes
// to the top row, not to the middle of the bottom row it was in.
TEST_F(EditorFixture, SwitchingHorizontalTilingOnMovesToTheTopCentre)
{
    Watermark text = Watermark::newTextWatermark();
    text.Text = QStringLiteral("row");
    text.Position = PositionBottomRight;
    WatermarkEditor editor(text, &controller, QString(), 1000);
    child<QCheckBox>(editor, "horizontalTiling")->setChecked(true);
    ASSERT_EQ(controller.WatermarkList().size(), 1);
    EXPECT_TRUE(controller.WatermarkList().at(0).HorizontalTiling);
    EXPECT_EQ(controller.WatermarkList().at(0).Position, PositionTopCenter);
}

TEST_F(EditorFixture, ALogoTakesItsSizeAndAShareOfThePhoto)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    QImage logo(400, 200, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(path));

    Watermark image = Watermark::newImageWatermark();
    WatermarkEditor editor(image, &controller, QString(), 1000);
    auto *field = child<QLineEdit>(editor, "logoPath");
    field->setText(path);
    // QLineEdit sends editingFinished when the user presses Return or leaves the field, not after
    // setText(), so the test has to send it for the path to be taken up.
    emit field->editingFinished();

    ASSERT_EQ(controller.WatermarkList().size(), 1);
    const Watermark &added = controller.WatermarkList().at(0);
    EXPECT_EQ(added.ImagePath, path);
    EXPECT_FLOAT_EQ(added.Width, 400);
    EXPECT_FLOAT_EQ(added.Height, 200);
    // A new record is proportional (ResizeFormat 1): 400 of 1000 is 40 %.
    EXPECT_FLOAT_EQ(added.ResizeWidth, 0.4f);
    EXPECT_EQ(child<QSpinBox>(editor, "percent")->value(), 40);
    EXPECT_EQ(child<QSpinBox>(editor, "logoWidth")->value(), 400);

    // A percentage of 0 is refused: the size stays.
    child<QSpinBox>(editor, "percent")->setValue(0);
    EXPECT_FLOAT_EQ(controller.WatermarkList().at(0).ResizeWidth, 0.4f);
}

// Unlike a text or an image, a shape has something to draw from the start, so it does not wait for
// any input.
TEST_F(EditorFixture, ANewShapeJoinsTheListAsSoonAsItsEditorOpens)
{
    Watermark shape = Watermark::newShapeWatermark();
    WatermarkEditor editor(shape, &controller, QString(), 1000);
    ASSERT_EQ(controller.WatermarkList().size(), 1);
    EXPECT_EQ(controller.WatermarkList().at(0).listTitle(), QStringLiteral("Shape - Rectangle"));
}

TEST_F(EditorFixture, APercentShapeShowsItsStoredWidth)
{
    Watermark shape = Watermark::newShapeWatermark();
    shape.ResizeWidthByPercent = shape.ResizeHeightByPercent = true;
    // 0.29 is 28.99999... once multiplied back in single precision.
    shape.Width = 29.0f;
    shape.ResizeWidth = 0.29f;
    shape.Height = 57.9f;
    shape.ResizeHeight = 0.579f;
    WatermarkEditor editor(shape, &controller, QString(), 1000);
    EXPECT_EQ(child<QSpinBox>(editor, "shapeWidth")->value(), 29);
    // The fraction is cut off, not rounded: 57.9 shows as 57. The same cut on a width worked out
    // again from 0.29 would show 28, so the 29 above shows that the stored width is used.
    EXPECT_EQ(child<QSpinBox>(editor, "shapeHeight")->value(), 57);
}

TEST(AutoNumberDialog, FieldsBelowOneShowOneAgain)
{
    AutoNumberDialog dialog;
    auto *start = dialog.findChild<QLineEdit *>(QStringLiteral("start"));
    auto *digits = dialog.findChild<QLineEdit *>(QStringLiteral("digits"));
    ASSERT_NE(start, nullptr);
    ASSERT_NE(digits, nullptr);
    for (const char *typed : {"", "0", "-4", "x"}) {
        // Starting each round from 7 makes sure that the 1 found afterwards was put there by this
        // input and is not left from the round before.
        start->setText(QStringLiteral("7"));
        start->setText(QString::fromLatin1(typed));
        EXPECT_EQ(start->text(), QStringLiteral("1")) << typed;
    }
    start->setText(QStringLiteral("25"));
    digits->setText(QStringLiteral("0"));
    EXPECT_EQ(digits->text(), QStringLiteral("1"));
    // The token holds the start number and then the digits, here 25 and the 1 that replaced the
    // refused 0.
    EXPECT_EQ(dialog.token(), QStringLiteral("<<AUTO:25+1>>"));
}

TEST_F(EditorFixture, PresetPopUpsFollowTheirFields)
{
    Watermark text = Watermark::newTextWatermark();
    text.Text = QStringLiteral("©");
    WatermarkEditor editor(text, &controller, QString(), 1000);
    auto *size = child<QSpinBox>(editor, "fontSize");
    auto *sizes = child<QComboBox>(editor, "fontSizePresets");
    auto *rotation = child<QSpinBox>(editor, "rotation");
    auto *rotations = child<QComboBox>(editor, "rotationPresets");
    ASSERT_TRUE(size && sizes && rotation && rotations);
    EXPECT_EQ(sizes->currentText(), QStringLiteral("7")); // a new text's size

    // Choosing a preset sets the field; a field value without a preset
    // leaves the pop-up on no preset.
    sizes->setCurrentIndex(sizes->findText(QStringLiteral("24")));
    // setCurrentIndex() does not send `activated`, which Qt keeps for a choice made by the user,
    // so the test sends it.
    emit sizes->activated(sizes->currentIndex());
    EXPECT_EQ(size->value(), 24);
    EXPECT_EQ(controller.WatermarkList().at(0).FontSize, 24);
    size->setValue(25);
    // 25 is not among the presets, and an item without a number reads as 0 through toInt().
    EXPECT_EQ(sizes->currentData().toInt(), 0);

    const int fortyFive = rotations->findData(45);
    // findData() gives -1 when there is no such item, and selecting index -1 would merely clear
    // the pop-up.
    ASSERT_GE(fortyFive, 0);
    rotations->setCurrentIndex(fortyFive);
    emit rotations->activated(fortyFive);
    EXPECT_EQ(rotation->value(), 45);
    rotation->setValue(0);
    // Text is compared here, not data: a 0 from toInt() could mean the preset of 0° or an item
    // that carries no number.
    EXPECT_EQ(rotations->currentText(), QStringLiteral("0°"));
    rotation->setValue(10);
    EXPECT_EQ(rotations->currentIndex(), 0); // no preset
}

// Picks a character in the separate window, which must only arm the button for inserting it again,
// and then presses that button twice.
TEST_F(EditorFixture, TheSpecialCharacterPickedLastCanBeInsertedAgain)
{
    Watermark text = Watermark::newTextWatermark();
    WatermarkEditor editor(text, &controller, QString(), 1000);
    auto *field = child<QPlainTextEdit>(editor, "text");
    auto *again = child<QToolButton>(editor, "insertSpecialAgain");
    ASSERT_TRUE(field && again);
    EXPECT_FALSE(again->isEnabled());

    // The separate window hands back what its field holds when "Select" is
    // pressed; cancelling hands back nothing.
    QTimer::singleShot(0, &editor, [] {
        // The timer is started before the menu entry is triggered and fires once events are
        // processed, when the window is already the active modal one.
        auto *window = qobject_cast<SpecialCharacterWindow *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        QToolButton *euro = nullptr;
        // The cells are told apart by the character they show. Clicking one only fills the
        // window's field; the character counts as chosen after "Select".
        for (QToolButton *cell : window->findChildren<QToolButton *>()) {
            if (cell->text() == QStringLiteral("€"))
                euro = cell;
        }
        ASSERT_NE(euro, nullptr) << "code 128 is in the window";
        euro->click();
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("Select"))
                button->click();
        }
    });
    QMenu *symbols = nullptr;
    for (QToolButton *button : editor.findChildren<QToolButton *>()) {
        if (button->text() == QStringLiteral("Insert Symbol"))
            symbols = button->menu();
    }
    ASSERT_NE(symbols, nullptr);
    // The timer's callback has to run within this call, because the lines below already expect the
    // chosen character to be available.
    symbols->actions().last()->trigger(); // "More Characters..."
    EXPECT_TRUE(field->toPlainText().isEmpty()) << "choosing does not insert";
    ASSERT_TRUE(again->isEnabled());
    again->click();
    again->click();
    EXPECT_EQ(field->toPlainText(), QStringLiteral("€€"));
    EXPECT_EQ(controller.WatermarkList().at(0).Text, QStringLiteral("€€"));
}

TEST_F(EditorFixture, TheQrEditorWarnsWhenTheCodeIsTooSmallToScan)
{
    struct Case {
        int64_t format; // 0 share of the photo width, 1 pixels
        float size;
        bool warned;
    };
    // On the photo 1000 px wide, a share of 0.05 is 50 px and is warned about like the 60 px code;
    // 0.4 is 400 px and passes like the 400 px one. Both formats are therefore tried on either
    // side of the limit.
    const Case cases[] = {{0, 0.05f, true}, {1, 60, true}, {1, 400, false}, {0, 0.4f, false}};
    for (const Case &c : cases) {
        Watermark qr = Watermark::newQRCodeWatermark();
        qr.Text = QStringLiteral("https://example.com/photos/2024/portfolio");
        qr.ResizeFormat = c.format;
        qr.ResizeWidth = c.size;
        controller.resetCurrentWatermarkIndex();
        WatermarkEditor editor(qr, &controller, QString(), 1000);
        auto *warning = child<QLabel>(editor, "qrTooSmall");
        ASSERT_NE(warning, nullptr);
        // This editor is not shown, so isVisible() would be false in each case; isHidden() tells
        // whether the label itself was hidden.
        EXPECT_EQ(!warning->isHidden(), c.warned) << c.size;
    }
}

TEST_F(EditorFixture, ATextWiderThanThePhotoIsWarnedAbout)
{
    // 7 % of the 500 px height: about 35 px letters on a 1000 px wide photo.
    struct Case {
        const char *text;
        bool tiled;
        bool warned;
    };
    // The long line appears twice, to show that horizontal tiling alone makes the difference
    // between a warning and none.
    const Case cases[] = {
        {"© Jane", false, false},
        {"© Jane Doe Photography 2026 - all rights reserved - do not copy or print this photo",
         false, true},
        {"© Jane Doe Photography 2026 - all rights reserved - do not copy or print this photo",
         true, false},
    };
    for (const Case &c : cases) {
        // The text of the round before is still in the controller's list, so it is cleared to let
        // each case start alike.
        controller.setWatermarkList({});
        controller.resetCurrentWatermarkIndex();
        Watermark text = Watermark::newTextWatermark();
        WatermarkEditor editor(text, &controller, QString(), 1000);
        editor.show();
        if (c.tiled)
            child<QCheckBox>(editor, "horizontalTiling")->setChecked(true);
        // The literals are UTF-8, where © takes two bytes; fromLatin1() would make two characters
        // of it and lengthen the text.
        child<QPlainTextEdit>(editor, "text")->setPlainText(QString::fromUtf8(c.text));
        auto *warning = child<QLabel>(editor, "textDoesNotFit");
        ASSERT_NE(warning, nullptr);
        // isVisible() works here because the editor was shown above; it is true only if the label
        // and its parents are all on show.
        EXPECT_EQ(warning->isVisible(), c.warned) << c.text << (c.tiled ? " tiled" : "");
        if (c.warned) {
            EXPECT_TRUE(warning->text().contains(QStringLiteral("1000 px")))
                << warning->text().toStdString();
        }
        editor.hide();
    }
    controller.setWatermarkList({});
}
