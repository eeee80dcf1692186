#include "job/watermarksettings.h"

#include "document/copyrightfile.h"
#include "job/watermarkcontroller.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Passing QString() gives a watermark whose text is present but empty, the kind the controller's
// list drops.
Watermark text(const QString &value)
{
    Watermark w = Watermark::newTextWatermark();
    w.Text = value;
    return w;
}

// Works on the real per-user locations that the tested functions find for themselves, which is why
// nothing here passes a directory to them.
class ControllerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        library.emplace(SettingsLibrary::user());
        // Checked before any test writes, as an empty directory would leave the documents without
        // a place to go.
        ASSERT_FALSE(library->directory().isEmpty());
        // A record left on disk would make the "no file yet" checks fail, so it is removed before
        // the test as well as after it.
        QFile::remove(copyrightFilePath());
    }
    void TearDown() override
    {
        // Empties the whole library and not just the names a test used. value_or returns the list
        // by value, so the loop keeps it alive after the temporary from list() is gone, and a
        // failed listing simply means no rounds.
        for (const QString &name : library->list().value_or(QStringList()))
            library->remove(name);
        QFile::remove(copyrightFilePath());
    }

    // Empty until SetUp fills it, so it may be dereferenced only from there on.
    std::optional<SettingsLibrary> library;
};

} // namespace

// Loading adds to the list instead of replacing it: two stored watermarks loaded twice make four,
// with entries 2 and 3 repeating 0 and 1.
TEST_F(ControllerSettingsTest, LoadingTwiceDoublesTheList)
{
    WatermarkController source;
    source.ReflectWatermark(text(QStringLiteral("first")), true);
    // Lets the shape become a second entry; with index 0 still current it would overwrite "first".
    source.resetCurrentWatermarkIndex();
    source.ReflectWatermark(Watermark::newShapeWatermark(), true);
    SaveWatermarkSettings(source, QStringLiteral("Pair"));
    ASSERT_TRUE(library->exists(QStringLiteral("Pair")));

    WatermarkController target;
    ASSERT_TRUE(LoadWatermarkSetting(target, QStringLiteral("Pair")).has_value());
    ASSERT_TRUE(LoadWatermarkSetting(target, QStringLiteral("Pair")).has_value());
    ASSERT_EQ(target.WatermarkList().size(), 4);
    // An unset logo size reference is stored as "Width"; everything else as is.
    for (qsizetype i = 0; i < 2; ++i) {
        // A copy of the source entry, so that adjusting the one field that changes on saving
        // leaves the source alone.
        Watermark expected = source.WatermarkList()[i];
        expected.ImageProportionalResize = QStringLiteral("Width");
        EXPECT_EQ(target.WatermarkList()[i], expected) << i;
        EXPECT_EQ(target.WatermarkList()[i + 2], expected) << i;
    }
    // With -1 the next commit adds an entry and does not overwrite one that was just loaded.
    EXPECT_EQ(target.CurrentWatermark(), -1); // no row is being edited afterwards

    // An empty name and an unknown name both report failure and leave the four entries as they
    // are.
    EXPECT_FALSE(LoadWatermarkSetting(target, QString()).has_value());
    EXPECT_FALSE(LoadWatermarkSetting(target, QStringLiteral("Missing")).has_value());
    EXPECT_EQ(target.WatermarkList().size(), 4);
}

TEST_F(ControllerSettingsTest, EmptyListWithoutEffectSavesNothing)
{
    WatermarkController controller;
    controller.AddFilter(3);
    controller.setMetadata(CopyRightMetaData());
    SaveWatermarkSettings(controller, QStringLiteral("Nothing"));
    EXPECT_FALSE(library->exists(QStringLiteral("Nothing")));

    // A default effect is enough: what counts is that one is set, not that its border has any
    // thickness.
    controller.setEffect(PhotoEffects());
    SaveWatermarkSettings(controller, QStringLiteral("Border"));
    const auto saved = library->load(QStringLiteral("Border"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->watermarks.isEmpty());
    EXPECT_TRUE(saved->effect.has_value());
    EXPECT_EQ(saved->selectedFilter, 3);
    EXPECT_TRUE(saved->metadata);
}

TEST_F(ControllerSettingsTest, ApplyingReplacesEffectFilterAndMetadata)
{
    WatermarkController controller;
    PhotoEffects current;
    current.TopThickness = 1;
    controller.setEffect(current);
    controller.setSelectedFilter(2);
    controller.setShowsFilterRow(true);

    WatermarkDocument withoutEffect;
    withoutEffect.watermarks = {text(QString()), text(QStringLiteral("kept")),
                                Watermark::newImageWatermark()};
    applyDocument(controller, withoutEffect, [] { return std::optional<CopyRightMetaData>(); });
    // Records with an empty text or logo path are dropped by the list.
    ASSERT_EQ(controller.WatermarkList().size(), 1);
    EXPECT_EQ(controller.WatermarkList()[0].Text, QStringLiteral("kept"));
    EXPECT_EQ(controller.GetEffect(), current); // no effect in the file: unchanged
    EXPECT_EQ(controller.SelectedFilter(), 2);  // filter 0: unchanged
    EXPECT_FALSE(controller.Metadata().has_value());

    CopyRightMetaData stored;
    stored.Enabled = true;
    stored.Creator = QStringLiteral("Jane");
    // Must be on disk before the load below, because the document stores only the flag and the
    // record is read from this file.
    ASSERT_TRUE(saveCopyrightFile(copyrightFilePath(), stored));
    WatermarkDocument full;
    PhotoEffects loaded;
    loaded.TopThickness = 9;
    full.effect = loaded;
    full.selectedFilter = 7;
    full.metadata = true;
    library->save(QStringLiteral("Full"), full);
    ASSERT_TRUE(LoadWatermarkSetting(controller, QStringLiteral("Full")).has_value());
    EXPECT_EQ(controller.GetEffect(), loaded);
    EXPECT_EQ(controller.SelectedFilter(), 7);
    EXPECT_TRUE(controller.showsFilterRow());
    EXPECT_EQ(controller.Metadata(), stored);

    // Taken back from the controller, the state is the same document.
    const WatermarkDocument taken = documentFromController(controller);
    // Reading the state back shows that nothing set by the load is lost on the way to the next
    // save.
    EXPECT_EQ(taken.watermarks, controller.WatermarkList());
    EXPECT_EQ(taken.effect, loaded);
    EXPECT_EQ(taken.selectedFilter, 7);
    EXPECT_TRUE(taken.metadata);
}

// An autoload name whose document does not exist yields nothing and leaves the list empty, so
// startup goes on with a blank controller.
TEST_F(ControllerSettingsTest, AutoloadAtStartup)
{
    WatermarkController source;
    source.ReflectWatermark(text(QStringLiteral("auto")), true);
    SaveWatermarkSettings(source, QStringLiteral("Start"));
    WatermarkController controller;
    SettingsLibrary::setAutoload(QStringLiteral("Deleted"));
    EXPECT_FALSE(LoadAutoloadSetting(controller).has_value());
    EXPECT_TRUE(controller.WatermarkList().isEmpty());

    SettingsLibrary::setAutoload(QStringLiteral("Start"));
    ASSERT_TRUE(LoadAutoloadSetting(controller).has_value());
    ASSERT_EQ(controller.WatermarkList().size(), 1);
    // The autoload choice is set through static calls, apart from the fixture's library object, so
    // the test takes it back itself.
    SettingsLibrary::removeAutoload(QStringLiteral("Start"));
}

TEST_F(ControllerSettingsTest, CopyrightRecordThroughTheController)
{
    WatermarkController controller;
    EXPECT_FALSE(LoadMetadata(controller).has_value()); // no file yet
    // Without a record in the controller there is nothing to write, and saving reports false.
    EXPECT_FALSE(SaveCopyRightMetadata(controller));

    CopyRightMetaData record;
    record.Creator = QStringLiteral("Jane");
    controller.setMetadata(record);
    ASSERT_TRUE(SaveCopyRightMetadata(controller));
    // Clearing the controller first proves that the record comes back from the file and was not
    // just still there.
    controller.setMetadata(std::nullopt);
    EXPECT_EQ(LoadMetadata(controller), record);
    EXPECT_EQ(controller.Metadata(), record);
}

// An effect applied after the photo was laid out must update the measured space at once: 100 + 10
// + 10 = 120 wide and 80 + 5 + 5 = 90 high.
TEST_F(ControllerSettingsTest, LoadedEffectReachesTheLaidOutPhoto)
{
    WatermarkController controller;
    QImage photo(100, 80, QImage::Format_ARGB32_Premultiplied);
    photo.fill(Qt::gray);
    ASSERT_TRUE(controller.layoutCurrentPhoto(photo, 0, MacroContext()));
    // The width before the border, so that the 120 below is known to come from the effect.
    ASSERT_FLOAT_EQ(controller.ActualWIdth(), 100);

    WatermarkDocument document;
    PhotoEffects border;
    border.TopThickness = border.BottomThickness = 5;
    border.LeftThickness = border.RightThickness = 10;
    border.ApplyWatermarkOnBorder = true; // the watermarks' space grows by the border
    document.effect = border;
    applyDocument(controller, document, nullptr);
    EXPECT_FLOAT_EQ(controller.ActualWIdth(), 120);
    EXPECT_FLOAT_EQ(controller.ActualHeight(), 90);
}

TEST_F(ControllerSettingsTest, SwitchedOffFilterIsSavedAsNone)
{
    // Run both ways because without a photo a chosen filter is named but never applied, so the
    // saved number cannot rely on the applied one alone.
    for (const bool withPhoto : {false, true}) {
        WatermarkController controller;
        if (withPhoto) {
            QImage photo(60, 40, QImage::Format_ARGB32_Premultiplied);
            photo.fill(Qt::gray);
            ASSERT_TRUE(controller.layoutCurrentPhoto(photo, 0, MacroContext()));
        }
        controller.ReflectWatermark(text(QStringLiteral("kept")), true);
        controller.AddFilter(4);
        EXPECT_EQ(documentFromController(controller).selectedFilter, 4) << withPhoto;

        // Unticking the filter row leaves the row naming filter 4, switched off.
        controller.MakeFilterImage(0);
        EXPECT_EQ(controller.SelectedFilter(), 4);
        EXPECT_EQ(documentFromController(controller).selectedFilter, 0) << withPhoto;
        SaveWatermarkSettings(controller, QStringLiteral("Off"));
        // A fresh controller has no filter of its own, so what it shows after loading comes from
        // the saved document.
        WatermarkController reloaded;
        ASSERT_TRUE(LoadWatermarkSetting(reloaded, QStringLiteral("Off")).has_value());
        EXPECT_FALSE(reloaded.showsFilterRow()) << withPhoto;
        EXPECT_EQ(reloaded.SelectedFilter(), 0) << withPhoto;

        // Ticking the row again passes the remembered number 4, which is why switching off must
        // not clear the selection.
        controller.MakeFilterImage(controller.SelectedFilter());
        EXPECT_EQ(documentFromController(controller).selectedFilter, 4) << withPhoto;
    }
}
