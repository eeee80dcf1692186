/*
 * Checks that the main window and the watermark editor can be used from the keyboard: Tab gets out
 * of text fields and lists, and Return, Enter, Space and F2 do what is expected of them. Each test
 * gives a widget the focus, sends it key events directly, and then looks at the focus, the data or
 * the dialogs that came up. Dialogs would block the test, so a timer closes them and notes what
 * they were.
 */
#include "imagelistcontroller.h"
#include "job/watermarkcontroller.h"
#include "mainwindow.h"
#include "watermarkeditor.h"

#include "plainphoto.h"
#include "waitfor.h"
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Sends the press and the release straight to the widget. If the key opens a modal dialog, the
// call returns only once that dialog is closed, so a ModalCloser has to exist beforehand.
void press(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &up);
}

// A widget has the focus only while its window is the active one, and the offscreen platform has
// no user or window manager to activate it. The window is therefore shown and made active first,
// and pending events are run before the caller checks hasFocus().
void focus(QWidget *widget)
{
    widget->window()->show();
    widget->window()->activateWindow();
    QApplication::setActiveWindow(widget->window());
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// The window titles of the modal windows that come up, each closed at once.
struct ModalCloser {
    QStringList seen;
    QTimer timer;
    // The timer also runs inside the event loop of a dialog's exec(). That is how a dialog opened
    // by press() gets closed while press() is still waiting.
    ModalCloser()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            // Most ticks may find no dialog open; they leave the list as it is.
            if (!modal)
                return;
            // What is stored is the widget's class name, such as WatermarkEditor, and the tests
            // compare against that.
            seen.append(QString::fromLatin1(modal->metaObject()->className()));
            modal->close();
        });
        timer.start(10);
    }
};

} // namespace

TEST(Keyboard, TabLeavesTheWatermarkTextFields)
{
    // Both kinds have a multi-line text field, in which Tab would by default insert a character
    // and not move the focus.
    const std::pair<const char *, Watermark (*)()> kinds[] = {
        {"text", &Watermark::newTextWatermark},
        {"QR code", &Watermark::newQRCodeWatermark},
    };
    for (const auto &[name, make] : kinds) {
        WatermarkController controller;
        ASSERT_TRUE(layOutPlainPhoto(controller, QSize(800, 600)));
        controller.resetCurrentWatermarkIndex();
        // The editor writes its changes into this object, so it has to outlive the editor and can
        // be checked directly for a stray tab.
        Watermark watermark = make();
        WatermarkEditor editor(watermark, &controller, QString(), 800);
        auto *text = editor.findChild<QPlainTextEdit *>(QStringLiteral("text"));
        ASSERT_NE(text, nullptr) << name;
        const QString before = text->toPlainText();
        focus(text);
        ASSERT_TRUE(text->hasFocus()) << name;
        press(text, Qt::Key_Tab);
        EXPECT_FALSE(text->hasFocus()) << name;
        EXPECT_EQ(text->toPlainText(), before) << name;
        EXPECT_FALSE(watermark.Text.value_or(QString()).contains(QLatin1Char('\t'))) << name;
        editor.hide();
    }
}

TEST(Keyboard, TabLeavesThePhotoAndWatermarkLists)
{
    MainWindow window;
    const QDir photos(QStringLiteral(ORLISK_PHOTOS_DIR));
    window.images()->addPaths({photos.filePath(QStringLiteral("DSCN0010.jpg")),
                               photos.filePath(QStringLiteral("DSCN0012.jpg"))});
    ASSERT_TRUE(waitFor([&] { return window.watermarks()->hasCurrentPhoto(); }));
    Watermark text = Watermark::newTextWatermark();
    text.Text = QStringLiteral("one");
    window.watermarks()->setWatermarkList({text, text});
    const QList<QTableView *> tables = window.findChildren<QTableView *>();
    // The photo list and the watermark list; both have rows by now, so Tab has cells to move
    // through.
    ASSERT_EQ(tables.size(), 2);
    for (QTableView *table : tables) {
        focus(table);
        table->setCurrentIndex(table->model()->index(0, 0));
        ASSERT_TRUE(table->hasFocus());
        // Once through the columns of a row at the most, then out.
        for (int i = 0; i <= table->model()->columnCount() && table->hasFocus(); ++i)
            press(table, Qt::Key_Tab);
        // The loop sends at most one press more than there are columns, 4 for three columns, so a
        // table that holds on to Tab fails here and doesn't hang the test.
        EXPECT_FALSE(table->hasFocus()) << table->model()->metaObject()->className();
    }
    window.watermarks()->setWatermarkList({});
}

TEST(Keyboard, ReturnSpaceAndF2OnAWatermarkRowOpenItsEditor)
{
    MainWindow window;
    window.images()->addPaths(
        {QDir(QStringLiteral(ORLISK_PHOTOS_DIR)).filePath(QStringLiteral("DSCN0010.jpg"))});
    ASSERT_TRUE(waitFor([&] { return window.watermarks()->hasCurrentPhoto(); }));
    Watermark text = Watermark::newTextWatermark();
    text.Text = QStringLiteral("© Jane");
    window.watermarks()->setWatermarkList({text});
    QTableView *table = nullptr;
    for (QTableView *candidate : window.findChildren<QTableView *>()) {
        if (candidate->model()->inherits("WatermarkTableModel"))
            table = candidate;
    }
    ASSERT_NE(table, nullptr);
    // The title is taken to be the last column.
    const int title = table->model()->columnCount() - 1;
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Space), int(Qt::Key_F2)}) {
        focus(table);
        table->setCurrentIndex(table->model()->index(0, title));
        // Made anew for each key and before the press, which would otherwise wait for ever on the
        // open editor.
        ModalCloser closer;
        press(table, key);
        // The whole list is compared, so an editor that opens twice for one key fails as well as
        // one that doesn't open.
        EXPECT_EQ(closer.seen, QStringList{QStringLiteral("WatermarkEditor")}) << key;
    }
    window.watermarks()->setWatermarkList({});
}

TEST(Keyboard, EnterInTheLogoPathTakesThePathWithoutOpeningTheChooser)
{
    WatermarkController controller;
    ASSERT_TRUE(layOutPlainPhoto(controller, QSize(800, 600)));
    controller.resetCurrentWatermarkIndex();
    Watermark watermark = Watermark::newImageWatermark();
    WatermarkEditor editor(watermark, &controller, QString(), 800);
    auto *path = editor.findChild<QLineEdit *>(QStringLiteral("logoPath"));
    ASSERT_NE(path, nullptr);
    focus(path);
    const QString logo =
        QDir(QStringLiteral(ORLISK_PHOTOS_DIR)).filePath(QStringLiteral("DSCN0012.jpg"));
    path->setText(logo);
    ModalCloser closer;
    press(path, Qt::Key_Return);
    // A chooser opened through a queued call would come up only now, while the closer is still
    // there to catch it.
    QApplication::processEvents();
    EXPECT_TRUE(closer.seen.isEmpty()) << closer.seen.join(QLatin1Char(' ')).toStdString();
    // The path has to reach the watermark itself and not merely stay in the field.
    EXPECT_EQ(watermark.ImagePath.value_or(QString()), logo);
    editor.hide();
}
