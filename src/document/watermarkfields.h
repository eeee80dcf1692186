#pragma once
// The stored fields of a watermark settings file, described once for its
// reader and its writer, each list in file order: the elements of each
// watermark kind, the elements every kind shares after them, the names only
// files of the earlier layout use, and the two groups of the photo effect.

#include "document/photoeffects.h"
#include "document/settingsfield.h"
#include "document/watermark.h"

#include <cstdint>
#include <vector>

using WatermarkField = SettingsField<Watermark>;
using WatermarkFields = SettingsFieldList<Watermark>;
using EffectsField = SettingsField<PhotoEffects>;
using EffectsFields = SettingsFieldList<PhotoEffects>;

// The kind a record is stored as: its own for text, shape and QR code, a logo
// for any other.
int32_t storedWatermarkKind(int32_t type);

// The elements of the kind a record of this type is stored as.
WatermarkFields watermarkKindFields(int32_t type);
// The elements every kind writes after its own.
WatermarkFields commonWatermarkFields();
// Names the earlier layout used for fields now written under another name;
// read, never written.
WatermarkFields earlierWatermarkNames();
// Every list above, in the order the reader looks names up: each kind's own,
// the common elements, the earlier names.
std::vector<WatermarkFields> everyWatermarkFieldList();

EffectsFields borderFields();
EffectsFields shadowFields();
