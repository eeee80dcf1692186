#pragma once
// Rendering a photo that was decoded at a fraction of its size. The
// watermarks are laid out for the full-size photo, exactly as the full-size
// rendering lays them out, and each is resampled down to the reduced photo's
// scale as it is drawn: the result looks like the full-size rendering
// reduced, without the full-size pixels ever existing.

#include "document/photoeffects.h"
#include "document/watermark.h"
#include "macros/macroexpansion.h"
#include "rendering/watermarkview.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <optional>

// Whether renderReducedWatermarkedPhoto can render a photo with `effect` and
// `list`: no border or shadow (their sizes are whole pixels of the full
// photo), and no enabled text or logo that is tiled or rotated (a tile
// pattern is anchored to full-size pixels).
bool rendersReduced(const std::optional<PhotoEffects> &effect, const QList<Watermark> &list);

// Draws every enabled view, laid out on a photo of `fullSize` pixels, into
// `output`, which holds that photo at a smaller size. `output` is converted
// to premultiplied ARGB if it is not.
void addWatermarkToReduced(QImage &output, const QSize &fullSize, const QList<Watermark> &list,
                           const QList<WatermarkView> &views);

// A watermark resampled to a reduced photo's scale, ready to be drawn: its
// premultiplied pixels and where their first one lands on the reduced photo.
struct ReducedMark {
    QImage image;
    QPoint topLeft;
};

// What addWatermarkToReduced draws on a photo of `output` pixels, the views
// laid out on the photo at `fullSize`, each mark resampled once.
QList<ReducedMark> reducedMarks(const QSize &output, const QSize &fullSize,
                                const QList<Watermark> &list, const QList<WatermarkView> &views);

// Draws `marks` on `band`, premultiplied ARGB rows of the reduced photo from
// row `top` down: drawn band by band they give the pixels drawn whole.
void drawReducedMarks(QImage &band, int top, const QList<ReducedMark> &marks);

// The rendering of a photo of `fullSize` pixels from `reduced`, the same photo
// decoded smaller: filter `filter`, then the watermarks (see rendersReduced).
QImage renderReducedWatermarkedPhoto(QImage reduced, const QSize &fullSize, int32_t filter,
                                     const QList<Watermark> &list, const MacroContext &context);
