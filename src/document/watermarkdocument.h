#pragma once
// The content of one watermark settings file as plain data: what a reader
// produced or what a writer will store. Applying it to the watermark list (or
// taking it from the list) is a separate step.

#include "document/photoeffects.h"
#include "document/watermark.h"

#include <QList>
#include <cstdint>
#include <optional>

struct WatermarkDocument {
    QList<Watermark> watermarks; // file order, which is drawing order
    std::optional<PhotoEffects> effect;
    int32_t selectedFilter = 0; // 0: no filter
    bool metadata = false;      // copyright metadata attached to the job
    bool earlierLayout = false; // read from a file of the earlier layout

    // Saving writes nothing at all for a document without watermarks and
    // without an effect, whatever its filter and metadata flag say.
    bool hasContentToSave() const { return !watermarks.isEmpty() || effect.has_value(); }
};
