#include "document/outputsettingsfile.h"
#include "outputoptionsdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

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

    OutputSettings read = OutputOptionsDialog().controls();
    ASSERT_TRUE(readOutputSettings(writeOutputSettings(dialog.controls()), read));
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
    ASSERT_TRUE(readOutputSettings(
        QByteArrayLiteral("<?xml version=\"1.0\"?><OutputSettings><OutputFormat>pdf</OutputFormat>"
                          "<RenameFormat></RenameFormat></OutputSettings>"),
        settings));
    dialog.applySettings(settings, true);
    EXPECT_EQ(dialog.controls().OutputFormat, QStringLiteral("pdf"));
    EXPECT_FALSE(child<QCheckBox>(dialog, "combine")->isHidden());
    EXPECT_TRUE(child<QSpinBox>(dialog, "quality")->isHidden());
    OutputSettings expected = before;
    expected.OutputFormat = QStringLiteral("pdf");
    EXPECT_EQ(dialog.controls(), expected);
}

TEST(OutputOptionsDialog, CombiningIntoOnePdfDropsTheFolderStructure)
{
    OutputOptionsDialog dialog;
    auto *keep = child<QCheckBox>(dialog, "keepStructure");
    keep->setChecked(true);
    child<QCheckBox>(dialog, "combine")->setChecked(true);
    EXPECT_FALSE(keep->isChecked());
    EXPECT_FALSE(keep->isEnabled());
    child<QCheckBox>(dialog, "combine")->setChecked(false);
    EXPECT_TRUE(keep->isEnabled());
}

TEST(OutputOptionsDialog, PercentageFieldsTakeWholeNumbersAndFollowEachOther)
{
    OutputOptionsDialog dialog;
    auto *width = child<QLineEdit>(dialog, "percentW");
    auto *height = child<QLineEdit>(dialog, "percentH");
    const struct {
        const char *typed;
        const char *shown;
    } cases[] = {{"-5", "100"}, {"50", "50"}, {"abc", "0"}, {"12.5", "12"}, {"", "0"}};
    for (const auto &c : cases) {
        width->setText(QString());
        width->insert(QString::fromLatin1(c.typed)); // insert() emits textEdited
        EXPECT_EQ(width->text(), QString::fromLatin1(c.shown)) << c.typed;
        // Preserve aspect ratio is on by default.
        EXPECT_EQ(height->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
}
