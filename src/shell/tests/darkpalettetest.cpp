/*
 * Checks that a checked button can be told from an unchecked one on a dark palette. The test
 * paints each usable toggle of a text editor in both states, reduces each picture to its mean
 * colour and compares the two. The palette is set before the editor is made, so the editor is
 * built under the dark colours.
 */
#include "job/watermarkcontroller.h"
#include "watermarkeditor.h"

#include "plainphoto.h"
#include <QApplication>
#include <QButtonGroup>
#include <QPalette>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The mean colour of a button's picture.
QColor meanColour(QWidget *widget)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The sums are 64 bits wide because a 32-bit one would overflow after about 8.4 million pixels
    // of value 255.
    qint64 r = 0, g = 0, b = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            r += qRed(pixel);
            g += qGreen(pixel);
            b += qBlue(pixel);
        }
    }
    const qint64 n = qint64(image.width()) * image.height();
    // An empty picture gives an invalid colour instead of a division by zero.
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

// Adds up the differences of the three channels, from 0 for equal colours to 765 for black against
// white. The dark palette's button (53, 53, 53) and highlight (42, 130, 218) are 11 + 77 + 165 =
// 253 apart.
int distance(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(220, 220, 220));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, QColor(220, 220, 220));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Light, QColor(70, 70, 70));
    dark.setColor(QPalette::Midlight, QColor(60, 60, 60));
    dark.setColor(QPalette::Mid, QColor(40, 40, 40));
    dark.setColor(QPalette::Dark, QColor(25, 25, 25));
    dark.setColor(QPalette::Shadow, Qt::black);
    return dark;
}

} // namespace

// On a dark palette a checked style, alignment or position button differs
// clearly from an unchecked one.
TEST(DarkPalette, CheckedTogglesOfTheTextEditorStandOut)
{
    const QPalette original = QApplication::palette();
    QApplication::setPalette(darkPalette());
    {
        // The inner block ends the editor and its controller before the original palette is put
        // back.
        WatermarkController controller;
        ASSERT_TRUE(layOutPlainPhoto(controller, QSize(800, 600)));
        controller.resetCurrentWatermarkIndex();
        Watermark watermark = Watermark::newTextWatermark();
        WatermarkEditor editor(watermark, &controller, QString(), 800);
        editor.show();
        int compared = 0;
        for (QToolButton *button : editor.findChildren<QToolButton *>()) {
            if (!button->isCheckable() || !button->isVisible() || !button->isEnabled())
                continue;
            // An exclusive group would not let its checked button go.
            QButtonGroup *group = button->group();
            const bool exclusive = group && group->exclusive();
            if (group)
                group->setExclusive(false);
            const bool was = button->isChecked();
            button->setChecked(false);
            const QColor off = meanColour(button);
            button->setChecked(true);
            const QColor on = meanColour(button);
            // The old state goes back before the group becomes exclusive again, since an exclusive
            // group would refuse to uncheck this button.
            button->setChecked(was);
            if (group)
                group->setExclusive(exclusive);
            EXPECT_GT(distance(on, off), 60)
                << button->toolTip().toStdString() << ": " << on.name().toStdString() << " vs "
                << off.name().toStdString();
            ++compared;
        }
        // B, I, U, S, three alignments and nine position cells.
        EXPECT_GE(compared, 16);
    }
    QApplication::setPalette(original);
}
