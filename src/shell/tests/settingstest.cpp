/*
 * Tests saved settings end to end: export, import, loading into the watermark list, and the
 * dialogs that list them. The fixture stores a setting named Exported in the user's library before
 * each test; the tests then run a command or open a dialog and compare the alert text, the files
 * on disk or the controller's list. The library and its autoload mark outlive a single test, so
 * tests that add further settings take them out again at the end.
 */
#include "document/settingslibrary.h"
#include "imagelistcontroller.h"
#include "importexportdialog.h"
#include "job/watermarkcontroller.h"
#include "savedsettingsdialog.h"
#include "settingscommands.h"

#include "alertanswerer.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Answers the alert shown by `action` with its first button and returns
// "message|informative text".
QString alertOf(const std::function<void()> &action)
{
    // The answerer has to exist before the action runs, because the alert comes up and is answered
    // while the action is still in progress.
    AlertAnswerer alerts;
    action();
    return alerts.last();
}

// Member order matters: the controllers and commands hold pointers to members declared above them,
// and destruction runs in reverse. The window goes last and deletes the table, which is its child.
struct SettingsFixture : ::testing::Test {
    QWidget window;
    QTableView *table = new QTableView(&window);
    WatermarkController watermarks;
    ImageListController images{&watermarks, table, &window};
    SettingsCommands commands{&watermarks, &images, &window};
    QTemporaryDir folder;

    void SetUp() override
    {
        WatermarkDocument document;
        Watermark text = Watermark::newTextWatermark();
        text.Text = QStringLiteral("kept");
        document.watermarks = {text};
        // Exported stays in the library between tests, so saving over an existing name must
        // succeed too. A fatal failure here makes gtest skip the test body.
        ASSERT_TRUE(SettingsLibrary::user().save(QStringLiteral("Exported"), document));
    }
};

} // namespace

TEST_F(SettingsFixture, ExportCopiesTheLibraryAndSaysSo)
{
    // Mode 2 exports into the folder; mode 1, used by the next test, imports from it.
    const QString said = alertOf([&] { commands.ImportExportWatermarks(2, folder.path()); });
    EXPECT_EQ(said, QStringLiteral("Export Settings|Settings have been exported"));
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("Exported.ors"))));
    // A second export never overwrites: the copy gets a number.
    alertOf([&] { commands.ImportExportWatermarks(2, folder.path()); });
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("Exported1.ors"))));
}

TEST_F(SettingsFixture, ImportFromAFolderThatCannotBeReadReportsTheError)
{
    // The subfolder is never created, so the import has nothing to read.
    const QString said = alertOf(
        [&] { commands.ImportExportWatermarks(1, folder.filePath(QStringLiteral("missing"))); });
    EXPECT_EQ(said,
              QStringLiteral("Import Error|Error in importing settings. Please try again later."));
}

TEST_F(SettingsFixture, LoadingASettingAppendsItsWatermarks)
{
    commands.load(QStringLiteral("Exported"));
    ASSERT_EQ(watermarks.WatermarkList().size(), 1);
    EXPECT_EQ(watermarks.WatermarkList().at(0).Text, QStringLiteral("kept"));
    // An unknown name must raise an alert and add nothing: the list holds one watermark from the
    // load above and still one afterwards.
    const QString said = alertOf([&] { commands.load(QStringLiteral("No such setting")); });
    EXPECT_TRUE(said.startsWith(QStringLiteral("Setting Load Error|"))) << said.toStdString();
    EXPECT_EQ(watermarks.WatermarkList().size(), 1);
}

TEST_F(SettingsFixture, SavedSettingsRowsAreThirteenPointsAndTheAutoloadRowBold)
{
    // With Exported from the fixture this makes at least two rows, one that must be bold and one
    // that must not.
    WatermarkDocument second;
    second.watermarks = {Watermark::newShapeWatermark()};
    ASSERT_TRUE(SettingsLibrary::user().save(QStringLiteral("Second"), second));
    SettingsLibrary::setAutoload(QStringLiteral("Second"));
    SavedSettingsDialog dialog;
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("settings"));
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->count(), 2);
    int bold = 0;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem *item = list->item(row);
        EXPECT_EQ(item->font().pointSizeF(), 13.0) << item->text().toStdString();
        EXPECT_EQ(item->font().bold(), item->text() == QLatin1String("Second"))
            << item->text().toStdString();
        bold += item->font().bold() ? 1 : 0;
    }
    // The comparison in the loop would also pass if no row were called Second and none were bold;
    // the count rules that out.
    EXPECT_EQ(bold, 1);
    SettingsLibrary::removeAutoload(QStringLiteral("Second"));
    SettingsLibrary::user().remove(QStringLiteral("Second"));
}

TEST_F(SettingsFixture, TheSavedSettingsWindowOpensOnTheAutoloadSettingElseTheFirst)
{
    WatermarkDocument document;
    Watermark text = Watermark::newTextWatermark();
    text.Text = QStringLiteral("t");
    document.watermarks = {text};
    ASSERT_TRUE(SettingsLibrary::user().save(QStringLiteral("Marked"), document));
    // Read after Marked is saved, so the list matches what the dialog finds when it opens.
    const QStringList names = *SettingsLibrary::user().list();

    for (const QString &marked : {QString(), QStringLiteral("Marked")}) {
        if (marked.isEmpty())
            SettingsLibrary::removeAutoload(QStringLiteral("Marked"));
        else
            SettingsLibrary::setAutoload(marked);
        // A new dialog for each pass, since the row it starts on is chosen while it opens.
        SavedSettingsDialog dialog;
        // The button is found by its text; a null result stops the test at the assertion before
        // the click.
        auto *load = [&]() -> QPushButton * {
            for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
                if (button->text() == QStringLiteral("Load"))
                    return button;
            }
            return nullptr;
        }();
        ASSERT_NE(load, nullptr);
        load->click(); // with nothing else done
        EXPECT_EQ(dialog.SettingName(), marked.isEmpty() ? names.first() : marked);
    }
    SettingsLibrary::removeAutoload(QStringLiteral("Marked"));
    SettingsLibrary::user().remove(QStringLiteral("Marked"));
}

TEST_F(SettingsFixture, ImportTakesChosenSettingsFilesToo)
{
    // A copy of a stored setting under a new name gives a valid settings file whose import can be
    // told apart from Exported.
    const QString portrait = folder.filePath(QStringLiteral("Portrait.ors"));
    ASSERT_TRUE(
        QFile::copy(SettingsLibrary::user().filePath(QStringLiteral("Exported")), portrait));
    const QString notes = folder.filePath(QStringLiteral("notes.txt"));
    {
        // The inner scope closes the file, leaving an empty notes.txt on disk for the import to
        // refuse.
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Clears a Portrait left by an interrupted run, so that finding it later proves this import
    // put it there.
    SettingsLibrary::user().remove(QStringLiteral("Portrait"));
    struct Case {
        QStringList files;
        QString said;
        bool imported;
    };
    // The refused file comes first: Portrait must still be absent after it and present after the
    // second case.
    const Case cases[] = {
        {{notes},
         QStringLiteral("Import Error|\"") + notes + QStringLiteral("\" is not a settings file."),
         false},
        {{portrait},
         QStringLiteral("Import Settings|Settings have been imported into Orlisk"),
         true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(alertOf([&] { commands.importSettingsFiles(c.files); }), c.said);
        EXPECT_EQ(SettingsLibrary::user().exists(QStringLiteral("Portrait")), c.imported);
    }
    SettingsLibrary::user().remove(QStringLiteral("Portrait"));

    // The import window offers files as well as a folder; export only a folder.
    for (int mode : {1, 2}) {
        ImportExportDialog dialog(mode);
        bool offersFiles = false;
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            offersFiles |= button->text() == QStringLiteral("Choose Files...");
        EXPECT_EQ(offersFiles, mode == 1) << mode;
    }
}
