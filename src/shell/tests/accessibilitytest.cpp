/*
 * Opens the application's windows one after another and looks through their child widgets for
 * trouble with screen readers and the keyboard. barriers() collects its complaints as text, so one
 * run can list several for a window instead of stopping at the first. Two more tests cover the
 * glyph icons, which must follow the palette, and the watermark editors, where no two controls may
 * share a name. AccessibleNames::apply() runs before the names are read, because the checks judge
 * the names as it leaves them.
 */
#include "accessiblenames.h"
#include "addfolderdialog.h"
#include "copyrighteditor.h"
#include "document/watermark.h"
#include "effectseditor.h"
#include "filterwindow.h"
#include "job/watermarkcontroller.h"
#include "mainwindow.h"
#include "outputoptionsdialog.h"
#include "shellicons.h"
#include "watermarkeditor.h"

#include "plainphoto.h"
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <functional>

#include <gtest/gtest.h>
#include <memory>

namespace {

// What a screen-reader or keyboard user cannot do with one window: controls
// without a name to say, icon-only buttons without a tooltip, and controls
// that Tab never reaches.
QStringList barriers(QWidget &window)
{
    window.show();
    AccessibleNames::apply(&window);
    QStringList found;
    const QList<QWidget *> widgets = window.findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // isVisibleTo() asks whether the widget would show along with the window, so parts hidden
        // inside the window are skipped. Disabled controls are skipped too, since Tab passes over
        // them.
        if (!widget->isVisibleTo(&window) || !widget->isEnabled())
            continue;
        // Line edits inside spin boxes and combo boxes belong to them.
        if (qobject_cast<QAbstractSpinBox *>(widget->parentWidget()) ||
            qobject_cast<QComboBox *>(widget->parentWidget()))
            continue;
        auto *button = qobject_cast<QAbstractButton *>(widget);
        // Text fields, spin boxes, combo boxes and sliders have no caption of their own, so they
        // need an accessible name in each case; a button needs one only when it shows no text.
        const bool input =
            qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget) ||
            qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSlider *>(widget) ||
            qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QTextEdit *>(widget);
        if (!input && !button)
            continue;
        // Qt's own parts, and tool bars, whose buttons repeat menu commands
        // that have shortcuts, are not in the Tab chain on any desktop.
        if (widget->objectName().startsWith(QLatin1String("qt_")) ||
            qobject_cast<QToolBar *>(widget->parentWidget()))
            continue;
        if (qobject_cast<QAbstractSlider *>(widget) && widget->parentWidget() &&
            widget->parentWidget()->inherits("QAbstractScrollArea"))
            continue; // scroll bars
        // Class, object name and button text together identify the control in the failure message,
        // even when one of them is empty.
        const QString what = QString::fromLatin1(widget->metaObject()->className()) +
                             QLatin1Char(' ') + widget->objectName() + QLatin1Char(' ') +
                             (button ? button->text() : QString());
        const bool iconOnly = button && button->text().isEmpty();
        if ((input || iconOnly) && widget->accessibleName().isEmpty())
            found.append(what + QStringLiteral(": no accessible name"));
        if (iconOnly && widget->toolTip().isEmpty())
            found.append(what + QStringLiteral(": no tooltip"));
        // The policy is a set of bits: Qt::StrongFocus contains the TabFocus bit and passes, while
        // Qt::ClickFocus alone does not and is reported. Sliders are exempt from this check but
        // not from the one for a name.
        if (!(widget->focusPolicy() & Qt::TabFocus) && !qobject_cast<QAbstractSlider *>(widget))
            found.append(what + QStringLiteral(": not reached by Tab"));
    }
    window.hide();
    return found;
}

// One window to check. `make` is given the caller's controller and record instead of making its
// own, so that both outlive the window it returns.
struct Case {
    const char *name;
    std::function<std::unique_ptr<QWidget>(WatermarkController &, Watermark &)> make;
};

} // namespace

TEST(Accessibility, EveryControlOfEveryWindowHasANameAndIsReachedByTab)
{
    // A watermark editor on a new record that `make` gives.
    auto editorOf = [](Watermark (*make)()) {
        // The function pointer is captured by value, because editorOf() has already returned when
        // this runs. The new record goes into the caller's `w`; a local one would end with this
        // call while the editor lives on.
        return [make](WatermarkController &c, Watermark &w) -> std::unique_ptr<QWidget> {
            w = make();
            return std::make_unique<WatermarkEditor>(w, &c, QString(), 1000);
        };
    };
    const Case cases[] = {
        {"main window",
         [](WatermarkController &, Watermark &) { return std::make_unique<MainWindow>(); }},
        {"text editor", editorOf(&Watermark::newTextWatermark)},
        {"image editor", editorOf(&Watermark::newImageWatermark)},
        {"shape editor", editorOf(&Watermark::newShapeWatermark)},
        {"QR code editor", editorOf(&Watermark::newQRCodeWatermark)},
        {"border and shadow",
         [](WatermarkController &c, Watermark &) {
             return std::make_unique<EffectsEditor>(PhotoEffects(), &c);
         }},
        {"copyright", [](WatermarkController &,
                         Watermark &) { return std::make_unique<CopyrightEditor>(std::nullopt); }},
        {"filters",
         [](WatermarkController &c, Watermark &) {
             QImage photo(60, 40, QImage::Format_RGB32);
             photo.fill(Qt::gray);
             return std::make_unique<FilterWindow>(0, photo, &c);
         }},
        {"output options", [](WatermarkController &,
                              Watermark &) { return std::make_unique<OutputOptionsDialog>(); }},
        {"add folder",
         [](WatermarkController &, Watermark &) { return std::make_unique<AddFolderDialog>(); }},
    };
    // Each case has its own controller, so nothing carries over from the window before. The order
    // of declaration matters: locals are destroyed in reverse, so the window goes before the
    // record and the controller it was given.
    for (const Case &c : cases) {
        WatermarkController controller;
        ASSERT_TRUE(layOutPlainPhoto(controller, QSize(1000, 500)));
        controller.resetCurrentWatermarkIndex();
        Watermark watermark;
        std::unique_ptr<QWidget> window = c.make(controller, watermark);
        const QStringList found = barriers(*window);
        // An expectation, not an assertion: the remaining windows are still checked after one has
        // failed.
        EXPECT_TRUE(found.isEmpty()) << c.name << ":\n"
                                     << found.join(QLatin1Char('\n')).toStdString();
    }
}

// Draws three icons under a white and then a nearly black text colour and counts the pixels that
// took it. An icon with a fixed colour could match one of the two inks but not both.
TEST(Accessibility, GlyphIconsTakeThePaletteTextColour)
{
    const QPalette original = QApplication::palette();
    for (const QColor &ink : {QColor(Qt::white), QColor(20, 20, 20)}) {
        QPalette palette = original;
        palette.setColor(QPalette::WindowText, ink);
        QApplication::setPalette(palette);
        for (const char *name : {"Normal", "qr_icon", "copyright"}) {
            const QImage image =
                ShellIcons::icon(QString::fromLatin1(name)).pixmap(64, 64).toImage();
            int inked = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    // Half-transparent pixels at the edges of a glyph are left out. The lightness
                    // may differ by up to 9, so ink of lightness 20 accepts 11 to 29.
                    if (pixel.alpha() == 255 && qAbs(pixel.lightness() - ink.lightness()) < 10)
                        ++inked;
                }
            // A 64 by 64 picture has 4096 pixels, so 41 of them, about 1 %, are enough: a thin
            // glyph passes, a blank or wrongly coloured one fails.
            EXPECT_GT(inked, 40) << name << " with ink " << ink.name().toStdString();
        }
    }
    // The palette belongs to the whole application, so tests that run later would otherwise
    // inherit the last ink.
    QApplication::setPalette(original);
}

// Gathers the controls of each editor under the name a screen reader would say, then looks for
// names that are shared, too short or, in the text editor, absent.
TEST(Accessibility, EveryControlOfAnEditorHasANameOfItsOwnThatSaysWhatItSets)
{
    const std::pair<const char *, Watermark (*)()> kinds[] = {
        {"text", &Watermark::newTextWatermark},
        {"image", &Watermark::newImageWatermark},
        {"shape", &Watermark::newShapeWatermark},
        {"QR code", &Watermark::newQRCodeWatermark},
    };
    for (const auto &[kind, make] : kinds) {
        WatermarkController controller;
        ASSERT_TRUE(layOutPlainPhoto(controller, QSize(1000, 500)));
        controller.resetCurrentWatermarkIndex();
        Watermark watermark = make();
        WatermarkEditor editor(watermark, &controller, QString(), 1000);
        editor.show();
        AccessibleNames::apply(&editor);
        QMap<QString, QStringList> byName; // name -> the controls that have it
        const QList<QWidget *> widgets = editor.findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            // A button without a name of its own is announced by its text.
            auto *button = qobject_cast<QAbstractButton *>(widget);
            // The ampersand in a button's text marks its shortcut letter and is not spoken, so
            // "&Bold" counts as "Bold".
            const QString name = widget->accessibleName().isEmpty() && button
                                     ? button->text().remove(QLatin1Char('&'))
                                     : widget->accessibleName();
            // Controls without a name are passed over here, because otherwise they would all meet
            // under the empty key; finding them is the job of barriers().
            if (!widget->isVisibleTo(&editor) || name.isEmpty() ||
                qobject_cast<QAbstractSpinBox *>(widget->parentWidget()) ||
                qobject_cast<QComboBox *>(widget->parentWidget()))
                continue;
            if (!qobject_cast<QAbstractButton *>(widget) &&
                !qobject_cast<QAbstractSpinBox *>(widget) && !qobject_cast<QComboBox *>(widget) &&
                !qobject_cast<QLineEdit *>(widget) && !qobject_cast<QAbstractSlider *>(widget))
                continue;
            byName[name].append(QString::fromLatin1(widget->metaObject()->className()) +
                                QLatin1Char(' ') + widget->objectName());
        }
        for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
            EXPECT_EQ(it.value().size(), 1)
                << kind << ": \"" << it.key().toStdString() << "\" names "
                << it.value().join(QStringLiteral(", ")).toStdString();
            // Names of one or two characters, such as "W" or "px", fail; three are enough.
            EXPECT_GT(it.key().size(), 2)
                << kind << ": \"" << it.key().toStdString()
                << "\" says nothing: " << it.value().join(QStringLiteral(", ")).toStdString();
        }
        if (watermark.Type == WatermarkTypeText) {
            // These names must match a key exactly, including case. When one is absent, the
            // message lists the names that were found.
            for (const char *expected :
                 {"Bold", "Italic", "Underline", "Strikethrough", "Shadow colour", "Text colour",
                  "Font size kind", "Font size presets", "Rotation presets"})
                EXPECT_TRUE(byName.contains(QString::fromLatin1(expected)))
                    << "no control named " << expected << " in "
                    << QStringList(byName.keys()).join(QStringLiteral(" | ")).toStdString();
        }
        editor.hide();
    }
}
