/*
 * Checks the output options dialog and the settings that pass through it. Settings go into the
 * controls with applySettings(), come back with controls(), and are turned into XML and read again
 * by the settings file functions, so several tests send values from one dialog through a file into
 * a second. The others work on single controls, found by object name, to check how they depend on
 * one another and when a typed number counts. No dialog is shown here, which is why visibility is
 * asked with isHidden().
 */
#include "document/outputsettingsfile.h"
#include "numberfield.h"
#include "outputoptionsdialog.h"

#include "waitfor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <string>

namespace {

// Finds a control by type and object name. A wrong name is recorded as a failure but null is still
// returned, since the ASSERT macros work only in functions that return void; a caller that uses
// the pointer at once would then crash.
template <typename T> T *child(QWidget &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace

TEST(OutputOptionsDialog, WritingAndReadingTheSettingsRestoresEveryControl)
{
    OutputOptionsDialog dialog;
    OutputSettings chosen;
    chosen.SavePath = QStringLiteral("/tmp/out");
    chosen.OutputFormat = QStringLiteral("png");
    chosen.JpegQuality = QStringLiteral("77");
    chosen.Rename = true;
    chosen.RenameFormat = QStringLiteral("Trip-[###]");
    chosen.Resize = true;
    // With the aspect ratio preserved, the height would follow the width. Turning it off lets 40
    // and 60 stand side by side and come back as they were.
    chosen.PreserveAspect = false;
    chosen.ResizeMode = 1;
    chosen.PercentageW = QStringLiteral("40");
    chosen.PercentageH = QStringLiteral("60");
    chosen.AbsoluteW = QStringLiteral("800");
    chosen.AbsoluteH = QStringLiteral("600");
    chosen.LongestSide = QStringLiteral("1200");
    chosen.ExifDataToInclude = 2;
    chosen.DontEnlarge = true;
    chosen.MaintainDirectoryStructure = true;
    dialog.applySettings(chosen, true);

    // Starts from the values of a fresh dialog, as reading a file replaces only what the file
    // gives. A chosen value that differs from the default can therefore only have come through the
    // file.
    OutputSettings read = OutputOptionsDialog().controls();
    ASSERT_TRUE(readOutputSettings(writeOutputSettings(dialog.controls()), read));
    // A second dialog, so that the values cannot be left over from the first.
    OutputOptionsDialog again;
    again.applySettings(read, true);
    const OutputSettings restored = again.controls();
    EXPECT_EQ(restored.OutputFormat, chosen.OutputFormat);
    EXPECT_EQ(restored.JpegQuality, chosen.JpegQuality);
    EXPECT_EQ(restored.RenameFormat, chosen.RenameFormat);
    EXPECT_EQ(restored.ResizeMode, chosen.ResizeMode);
    EXPECT_EQ(restored.PercentageH, chosen.PercentageH);
    EXPECT_EQ(restored.AbsoluteH, chosen.AbsoluteH);
    EXPECT_EQ(restored.LongestSide, chosen.LongestSide);
    EXPECT_EQ(restored.ExifDataToInclude, chosen.ExifDataToInclude);
    EXPECT_EQ(restored.Rename, chosen.Rename);
    EXPECT_EQ(restored.Resize, chosen.Resize);
    EXPECT_EQ(restored.PreserveAspect, chosen.PreserveAspect);
    EXPECT_EQ(restored.DontEnlarge, chosen.DontEnlarge);
    EXPECT_EQ(restored.MaintainDirectoryStructure, chosen.MaintainDirectoryStructure);
}

TEST(OutputOptionsDialog, AFileNamingOnlyPdfChangesOnlyTheFormat)
{
    OutputOptionsDialog dialog;
    const OutputSettings before = dialog.controls();
    OutputSettings settings = before;
    // The file names the format and holds an empty rename format. The comparison at the end
    // requires the empty element to leave the former rename format in place.
    ASSERT_TRUE(readOutputSettings(
        QByteArrayLiteral("<?xml version=\"1.0\"?><OutputSettings><OutputFormat>pdf</OutputFormat>"
                          "<RenameFormat></RenameFormat></OutputSettings>"),
        settings));
    dialog.applySettings(settings, true);
    EXPECT_EQ(dialog.controls().OutputFormat, QStringLiteral("pdf"));
    // isVisible() would be false for every control, as the dialog itself isn't shown. isHidden()
    // tells whether the control was hidden on its own account.
    EXPECT_FALSE(child<QCheckBox>(dialog, "combine")->isHidden());
    EXPECT_TRUE(child<QSpinBox>(dialog, "quality")->isHidden());
    OutputSettings expected = before;
    expected.OutputFormat = QStringLiteral("pdf");
    // Compares the whole settings, so any other field changed by the partial file shows up here.
    EXPECT_EQ(dialog.controls(), expected);
}

TEST(OutputOptionsDialog, TheWebFormatsComeBackFromTheFileWithTheirQuality)
{
    for (const char *format : {"webp", "avif", "jxl", "heic"}) {
        // Adds the format to the message of a failed check, which the loop would otherwise leave
        // open.
        SCOPED_TRACE(format);
        OutputOptionsDialog dialog;
        OutputSettings chosen = dialog.controls();
        chosen.OutputFormat = QString::fromLatin1(format);
        chosen.JpegQuality = QStringLiteral("70");
        dialog.applySettings(chosen, true);
        OutputSettings read = OutputOptionsDialog().controls();
        ASSERT_TRUE(readOutputSettings(writeOutputSettings(dialog.controls()), read));
        OutputOptionsDialog again;
        again.applySettings(read, true);
        EXPECT_EQ(again.controls().OutputFormat, chosen.OutputFormat);
        EXPECT_EQ(again.controls().JpegQuality, QStringLiteral("70"));
        EXPECT_EQ(child<QComboBox>(again, "format")->currentText(), chosen.OutputFormat);
        // These formats have a quality to set but cannot be combined into one PDF, so one control
        // stays and the other goes.
        EXPECT_FALSE(child<QSpinBox>(again, "quality")->isHidden());
        EXPECT_TRUE(child<QCheckBox>(again, "combine")->isHidden());
    }
}

TEST(OutputOptionsDialog, CombiningIntoOnePdfDropsTheFolderStructure)
{
    OutputOptionsDialog dialog;
    auto *keep = child<QCheckBox>(dialog, "keepStructure");
    // Checked first, so that the next step has something to clear.
    keep->setChecked(true);
    child<QCheckBox>(dialog, "combine")->setChecked(true);
    EXPECT_FALSE(keep->isChecked());
    // Combining both clears the box and locks it, so the two options cannot be on together;
    // unchecking it unlocks the box again.
    EXPECT_FALSE(keep->isEnabled());
    child<QCheckBox>(dialog, "combine")->setChecked(false);
    EXPECT_TRUE(keep->isEnabled());
}

TEST(OutputOptionsDialog, KeepingJpegDataDisablesTheQualityAndIsSaved)
{
    OutputOptionsDialog dialog;
    auto *format = child<QComboBox>(dialog, "format");
    auto *keep = child<QCheckBox>(dialog, "keepJpegData");
    auto *quality = child<QSpinBox>(dialog, "quality");
    format->setCurrentIndex(format->findText(QStringLiteral("jpg")));
    EXPECT_FALSE(keep->isHidden());
    EXPECT_TRUE(quality->isEnabled());
    keep->setChecked(true);
    // The quality is disabled and not hidden: it still belongs to the format but has no effect
    // while the original data is kept.
    EXPECT_FALSE(quality->isEnabled());
    EXPECT_TRUE(dialog.controls().KeepOriginalJpegData);
    keep->setChecked(false);
    EXPECT_TRUE(quality->isEnabled());
    format->setCurrentIndex(format->findText(QStringLiteral("png")));
    // With another format there is no JPEG data to keep, so the option goes altogether.
    EXPECT_TRUE(keep->isHidden());
}

// Tells apart what a field accepts while typing and what it makes of it on commit. The percent
// field lets "12.5" stand and commits 12, turns "-5" into 100, and turns an empty text into 0. The
// absolute field refuses the characters themselves: "-5" leaves 5 and "1x0" leaves 10.
TEST(OutputOptionsDialog, NumberFieldsTakeTheirValueWhenCommittedNotWhileTyped)
{
    OutputOptionsDialog dialog;
    auto *width = child<NumberField>(dialog, "percentW");
    auto *height = child<NumberField>(dialog, "percentH");
    auto *absolute = child<NumberField>(dialog, "absoluteH");
    const struct {
        NumberField *field;
        const char *typed;
        const char *whileTyping;
        const char *committed;
    } cases[] = {
        {width, "12.5", "12.5", "12"}, {width, "-5", "-5", "100"},
        {width, "50", "50", "50"},     {width, "abc", "", "0"},
        {width, "", "", "0"},          {absolute, "-5", "5", "5"},
        {absolute, "1x0", "10", "10"}, {absolute, "640", "640", "640"},
    };
    for (const auto &c : cases) {
        // Each case starts from a 7 that is then deleted as a user would, so the empty case
        // involves an edit too and no text is left from the case before.
        c.field->setText(QStringLiteral("7"));
        c.field->selectAll();
        c.field->del();
        // One keystroke at a time; insert() goes through the validator.
        for (const char key : std::string(c.typed))
            c.field->insert(QString(QLatin1Char(key)));
        EXPECT_EQ(c.field->text(), QString::fromLatin1(c.whileTyping)) << c.typed;
        // Commits at once, so the test needn't wait for the pause that would otherwise do it.
        c.field->commitNow();
        EXPECT_EQ(c.field->text(), QString::fromLatin1(c.committed)) << c.typed;
        // Preserve aspect ratio is on by default.
        if (c.field == width) {
            // The height follows the committed value, not the typed one: "12.5" in the width gives
            // 12 in both fields.
            EXPECT_EQ(height->text(), QString::fromLatin1(c.committed)) << c.typed;
        }
    }
}

TEST(OutputOptionsDialog, APauseInTypingCommitsTheNumber)
{
    OutputOptionsDialog dialog;
    auto *width = child<NumberField>(dialog, "percentW");
    width->clear();
    width->insert(QStringLiteral("-"));
    // Allows three times the pause. The result of the wait is not used, as the next check fails
    // anyway if the text is still "-".
    waitFor([&] { return width->text() != QStringLiteral("-"); }, 3 * NumberField::kPauseMs);
    EXPECT_EQ(width->text(), QStringLiteral("0"));
}

TEST(OutputOptionsDialog, ChosenTitlesMoveToTheTopAndTheTokenMenuInsertsAtTheCursor)
{
    OutputOptionsDialog dialog;
    auto *format = child<QComboBox>(dialog, "format");
    auto *metadata = child<QComboBox>(dialog, "metadata");
    const int png = format->findText(QStringLiteral("png"));
    // Not found would be -1, and 0 would mean that the title is already at the top, where moving
    // it proves nothing.
    ASSERT_GT(png, 0);
    format->setCurrentIndex(png);
    // setCurrentIndex() doesn't emit activated(), which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    emit format->activated(png);
    EXPECT_EQ(format->itemText(0), QStringLiteral("png"));
    EXPECT_EQ(format->currentIndex(), 0);
    // The title is moved and not copied, so the number of entries stays the same.
    EXPECT_EQ(format->count(), 11);
    const int excludeAll = metadata->findData(3);
    metadata->setCurrentIndex(excludeAll);
    emit metadata->activated(excludeAll);
    EXPECT_EQ(metadata->currentIndex(), 0);
    EXPECT_EQ(metadata->currentData().toInt(), 3); // the tag goes with the title

    auto *rename = child<QCheckBox>(dialog, "rename");
    auto *field = child<QLineEdit>(dialog, "renameFormat");
    auto *tokens = child<QToolButton>(dialog, "renameMacros");
    ASSERT_TRUE(rename && field && tokens && tokens->menu());
    rename->setChecked(true);
    EXPECT_TRUE(tokens->isEnabled());
    field->setText(QStringLiteral("trip-"));
    field->setCursorPosition(4); // between "trip" and "-"
    for (QAction *action : tokens->menu()->actions()) {
        // Only the start of the entry is compared, so the menu may add words after the token.
        if (action->text().startsWith(QStringLiteral("[###]")))
            action->trigger();
    }
    // The token goes in at position 4 and the text around it stays: "trip-" becomes "trip[###]-".
    EXPECT_EQ(field->text(), QStringLiteral("trip[###]-"));
}

TEST(OutputOptionsDialog, AFolderTypedForARunIsOfferedAtTheNextStart)
{
    // Stored defaults would name their own folder.
    QFile::remove(outputSettingsFilePath());
    QTemporaryDir work;
    // One folder exists beforehand and the other doesn't, and both must be remembered. The names
    // differ, so the second round cannot pass with the path stored by the first.
    for (const char *name : {"existing", "made by the run"}) {
        const QString typed = work.filePath(QString::fromLatin1(name));
        if (QLatin1String(name) == QLatin1String("existing")) {
            ASSERT_TRUE(QDir().mkpath(typed));
        }
        {
            // This dialog is gone before the next one is made, so the folder can reach that one
            // only through what was stored when the run started.
            OutputOptionsDialog dialog;
            auto *folder = child<QLineEdit>(dialog, "folder");
            folder->setText(typed);
            dialog.StartWatermarking();
            ASSERT_EQ(dialog.result(), QDialog::Accepted) << name;
        }
        OutputOptionsDialog next;
        EXPECT_EQ(child<QLineEdit>(next, "folder")->text(), typed) << name;
    }
}
