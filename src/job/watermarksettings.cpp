#include "job/watermarksettings.h"

#include "document/copyrightfile.h"
#include "job/watermarkcontroller.h"

#include <QDebug>

WatermarkDocument documentFromController(const WatermarkController &controller)
{
    WatermarkDocument document;
    document.watermarks = controller.WatermarkList();
    document.effect = controller.GetEffect();
    // The filter counts only while the list shows its row and the row is on.
    document.selectedFilter = controller.showsFilterRow() && controller.AppliedFilter() != 0
                                  ? controller.SelectedFilter()
                                  : 0;
    // Only the presence of a record is noted here; its contents reach disk through
    // SaveCopyRightMetadata.
    document.metadata = controller.Metadata().has_value();
    return document;
}

void applyDocument(WatermarkController &controller, const WatermarkDocument &document,
                   const std::function<std::optional<CopyRightMetaData>()> &loadMetadata)
{
    for (const Watermark &watermark : document.watermarks) {
        // Each loaded record is a new entry, never an edit of the row last added.
        controller.resetCurrentWatermarkIndex();
        controller.ReflectWatermark(watermark, true);
    }
    // The reset inside the loop runs before each record, so this last one is needed to release the
    // final row added.
    controller.resetCurrentWatermarkIndex();

    // A document without an effect leaves the controller's present effect in place.
    if (document.effect)
        controller.setEffect(document.effect);
    // A set flag with an empty function skips this step, because calling an empty std::function
    // would throw.
    if (document.metadata && loadMetadata)
        controller.setMetadata(loadMetadata());
    // Choosing the filter lays the photo out again, with the new effect too.
    if (document.selectedFilter != 0)
        controller.AddFilter(document.selectedFilter);
    else if (document.effect && controller.hasCurrentPhoto())
        controller.relayoutCurrentPhoto();
    // Announced once, after rows, effect, metadata and filter are all in place, so listeners see
    // the finished state.
    controller.announceListChanged();
}

void SaveWatermarkSettings(const WatermarkController &controller, const QString &name)
{
    const WatermarkDocument document = documentFromController(controller);
    if (!document.hasContentToSave())
        return;
    QString error;
    const SettingsLibrary library = SettingsLibrary::user(&error);
    // The message is passed as an argument to "%s" because a percent sign in it would otherwise be
    // read as a format directive.
    if (!library.save(name, document, &error))
        qWarning("%s", qUtf8Printable(error));
}

std::optional<WatermarkDocument> LoadWatermarkSetting(WatermarkController &controller,
                                                      const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    const auto document = SettingsLibrary::user().load(name);
    if (!document)
        return std::nullopt;
    applyDocument(controller, *document, [&controller] { return LoadMetadata(controller); });
    return document;
}

std::optional<WatermarkDocument> LoadAutoloadSetting(WatermarkController &controller)
{
    const auto name = SettingsLibrary::user().autoloadAtStartup();
    if (!name)
        return std::nullopt;
    // This runs before the file is read, so the current row is released even when the named
    // setting then fails to load.
    controller.resetCurrentWatermarkIndex();
    return LoadWatermarkSetting(controller, *name);
}

std::optional<CopyRightMetaData> LoadMetadata(WatermarkController &controller)
{
    // The present record is handed in as the fallback. An empty result is stored too, which clears
    // the controller's record.
    const auto record = loadCopyrightFile(copyrightFilePath(), controller.Metadata());
    controller.setMetadata(record);
    return record;
}

bool SaveCopyRightMetadata(const WatermarkController &controller)
{
    // False means either no record or a failed write; only the failed write is logged.
    if (!controller.Metadata())
        return false;
    QString error;
    if (!saveCopyrightFile(copyrightFilePath(), *controller.Metadata(), &error)) {
        qWarning("%s", qUtf8Printable(error));
        return false;
    }
    return true;
}
