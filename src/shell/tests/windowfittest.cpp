/*
 * Tests that windows open where they fit. The placement of editors beside the preview and the
 * frame of the main window are checked as plain geometry with fixed rectangles. The other tests
 * show real dialogs and process events before measuring, so that layouts and moves have taken
 * effect. The size limit for the editors is a 1366 x 768 screen, whatever screen the tests run on.
 */
#include "copyrighteditor.h"
#include "document/watermark.h"
#include "editorplacement.h"
#include "effectseditor.h"
#include "filterwindow.h"
#include "job/watermarkcontroller.h"
#include "mainwindow.h"
#include "watermarkeditor.h"

#include "plainphoto.h"
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <functional>

#include <gtest/gtest.h>
#include <memory>

namespace {

const QRect kLaptop(0, 0, 1366, 768);
// What a window manager adds around a window: a title bar and thin edges.
const QSize kFrameExtra(8, 32);

} // namespace

TEST(EditorPlacement, OpensBesideThePreviewWhenThereIsRoomAndStaysOnTheScreen)
{
    struct Case {
        const char *what;
        QSize frame;
        QRect preview;
        QRect expected;
        QRect photo = {}; // the whole preview when not given
    };
    // On the left, x is the preview's left minus the frame width: 460 - 400 = 60. On the right it
    // is the preview's far edge, 100 + 700 = 800. If neither side has room, the frame goes to a
    // screen edge: 0, or 1366 - 500 = 866 when the photo lies on the left. The top follows the
    // preview unless the frame would run off the screen: 700 high from 200 would end at 900, so it
    // moves up to 768 - 700 = 68. Without a preview it takes the top right corner.
    const Case cases[] = {
        {"room on the left of the preview", {400, 500}, {460, 60, 900, 640}, {60, 60, 400, 500}},
        {"room only on the right", {400, 500}, {100, 60, 700, 640}, {800, 60, 400, 500}},
        {"no room beside it: over the photo list, beside the preview's top",
         {500, 500},
         {300, 60, 900, 640},
         {0, 60, 500, 500}},
        {"a narrower photo in a full-width preview: over the list, off the photo",
         {500, 500},
         {300, 60, 1066, 708},
         {0, 60, 500, 500},
         {500, 100, 666, 600}},
        {"a photo on the preview's left: at the right edge, off the photo",
         {500, 500},
         {300, 60, 1066, 708},
         {866, 60, 500, 500},
         {300, 60, 400, 600}},
        {"taller than the space under the preview's top",
         {400, 700},
         {460, 200, 900, 540},
         {60, 68, 400, 700}},
        {"no preview", {400, 300}, {}, {966, 0, 400, 300}},
    };
    for (const Case &c : cases) {
        const QRect placed = EditorPlacement::place(c.frame, kLaptop, c.preview, c.photo);
        EXPECT_EQ(placed, c.expected) << c.what;
        EXPECT_TRUE(kLaptop.contains(placed)) << c.what;
    }
}

TEST(EditorPlacement, AGrownEditorMovesBackOntoItsScreen)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();

    QDialog editor;
    auto *content = new QWidget;
    content->setFixedSize(200, 150);
    auto *layout = new QVBoxLayout(&editor);
    layout->addWidget(content);
    // Makes the dialog follow the size of its content, so resizing the content below is enough to
    // make the editor grow.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Called before show(), so that the first showing is already placed; a null preview means
    // there is nothing to keep clear of.
    EditorPlacement::manage(&editor, nullptr);
    editor.show();
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(editor.frameGeometry())) << "placed on the screen";

    // At the right edge the editor grows, as the shape editor does when a
    // gradient is chosen.
    editor.move(area.right() - editor.frameGeometry().width() + 1, area.top());
    // The move put the editor flush with the right edge; the + 1 is there because QRect::right()
    // is x + width - 1. Growing to half the screen's width would now push it past that edge.
    content->setFixedSize(area.width() / 2, 150);
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(editor.frameGeometry()))
        << editor.frameGeometry().x() << "," << editor.frameGeometry().width();
}

// Every editor, with the content that makes it largest, fits a 1366 x 768
// screen with its frame.
TEST(EditorPlacement, EveryEditorFitsALaptopScreen)
{
    WatermarkController controller;
    QImage photo(1000, 500, QImage::Format_RGB32);
    photo.fill(Qt::gray);
    ASSERT_TRUE(layOutPlainPhoto(controller, photo.size()));

    Watermark text = Watermark::newTextWatermark();
    text.Text = QStringLiteral("A long line of watermark text, to see that the field does not "
                               "stretch the editor");
    Watermark logo = Watermark::newImageWatermark();
    Watermark gradient = Watermark::newShapeWatermark();
    gradient.SolidBackground = false;
    gradient.GradeintType = 5;
    Watermark qr = Watermark::newQRCodeWatermark();
    qr.Text = QStringLiteral("https://example.com/a/rather/long/address/for/a/code");
    PhotoEffects effect;
    effect.EnableShadow = true;

    struct Editor {
        const char *what;
        std::function<std::unique_ptr<QDialog>()> make;
    };
    // Each watermark editor opens on a record of its own, as a new watermark.
    auto editorOf = [&controller](Watermark &watermark) {
        // Holds the controller and the watermark by reference, so both must outlive the editors
        // made from it. Nothing is built until the loop calls it.
        return [&controller, &watermark]() -> std::unique_ptr<QDialog> {
            controller.resetCurrentWatermarkIndex();
            return std::make_unique<WatermarkEditor>(watermark, &controller, QString(), 1000);
        };
    };
    const Editor editors[] = {
        {"text", editorOf(text)},
        {"image", editorOf(logo)},
        {"shape with a gradient", editorOf(gradient)},
        {"QR code", editorOf(qr)},
        {"border and shadow",
         [&] { return std::make_unique<EffectsEditor>(effect, &controller, nullptr); }},
        {"copyright", [&] { return std::make_unique<CopyrightEditor>(std::nullopt, nullptr); }},
        {"filters", [&] { return std::make_unique<FilterWindow>(0, photo, &controller, nullptr); }},
    };
    for (const Editor &e : editors) {
        std::unique_ptr<QDialog> dialog = e.make();
        dialog->show();
        QApplication::processEvents();
        // size() leaves out the window frame, so an assumed one is added. The dialog itself may
        // thus be at most 1358 x 736.
        const QSize frame = dialog->size() + kFrameExtra;
        EXPECT_LE(frame.width(), kLaptop.width()) << e.what;
        EXPECT_LE(frame.height(), kLaptop.height()) << e.what;
        dialog->hide();
    }
}

TEST(MainWindowPlacement, TheWindowFitsTheScreenItOpensOn)
{
    struct Case {
        QRect available;
        QRect expected;
    };
    // The two smaller areas are filled completely. The larger ones get 85 percent, centred: 1920 x
    // 0.85 = 1632, with (1920 - 1632) / 2 = 144 left on each side. The last screen does not start
    // at zero, so its origin is added: 1920 + 192 = 2112 and 24 + 106 = 130. Its height of 1203.6
    // is rounded to 1204.
    const Case cases[] = {
        {{0, 0, 1366, 740}, {0, 0, 1366, 740}},
        {{0, 0, 1024, 600}, {0, 0, 1024, 600}},
        {{0, 0, 1920, 1080}, {144, 81, 1632, 918}},
        {{1920, 24, 2560, 1416}, {2112, 130, 2176, 1204}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MainWindow::fittedFrame(c.available), c.expected) << c.available.width();
}
