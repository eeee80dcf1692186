#pragma once
// Saving and loading watermark settings against the watermark list
// controller: the current list, effect, filter row and attached copyright
// record become a document and the other way round. The file work itself is
// done by SettingsLibrary; these functions only take and apply.

#include "document/copyrightmetadata.h"
#include "document/settingslibrary.h"
#include "document/watermarkdocument.h"

#include <QString>
#include <functional>
#include <optional>

class WatermarkController;

// The controller's current state as a document. Call on the UI thread; the
// document may then be written from any thread.
WatermarkDocument documentFromController(const WatermarkController &controller);

// Adds a loaded document to the controller: its watermarks are appended in
// file order (records with an empty text or logo path are dropped by the
// list), its effect replaces the current one, a non-zero filter becomes the
// selected one with its row shown, and a set metadata flag attaches the
// record `loadMetadata` returns.
void applyDocument(WatermarkController &controller, const WatermarkDocument &document,
                   const std::function<std::optional<CopyRightMetaData>()> &loadMetadata);

// Writes the controller's state under `name` in the user's settings library.
// Nothing is written for an empty list without an effect. Failures go to the
// diagnostic log only.
void SaveWatermarkSettings(const WatermarkController &controller, const QString &name);

// Reads the setting `name` of the user's library into the controller. An
// empty name, a missing or unreadable file loads nothing. Returns the
// document that was applied, so the caller can hand its filter and copyright
// record on to the image list.
std::optional<WatermarkDocument> LoadWatermarkSetting(WatermarkController &controller,
                                                      const QString &name);

// The start-up load: the setting marked for automatic loading, when its file
// exists.
std::optional<WatermarkDocument> LoadAutoloadSetting(WatermarkController &controller);

// Reads Copyright.xml into the controller's `Metadata` and returns it: none
// when the file does not exist, the current record when it does not parse.
std::optional<CopyRightMetaData> LoadMetadata(WatermarkController &controller);
// Writes the controller's `Metadata` to Copyright.xml; nothing when none.
bool SaveCopyRightMetadata(const WatermarkController &controller);
