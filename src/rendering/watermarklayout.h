#pragma once
// The one layout computation shared by the preview and the batch: a decoded
// photo and a watermark list become the image the watermarks are placed on
// and one placed view per watermark. Everything here is a pure function over
// its arguments, safe to call from any thread while a QGuiApplication exists.
//
// A batch renders one photo with:
//   QImage filtered = ApplyFilter(filter, decoded);          // photofilters.h
//   QRectF imageRect, borderRect;
//   QImage out = imagewithEffects(filtered, effect, &imageRect, &borderRect,
//                                 true);                      // photoeffectsrenderer.h
//   PhotoLayout layout = layoutSizedPhoto(filtered.size(), effect, list, context);
//   addWatermarkTo(out, effect, imageRect, borderRect, list, layout.views);
// renderWatermarkedPhoto (compositor.h) runs exactly that sequence.

#include "document/photoeffects.h"
#include "document/watermark.h"
#include "macros/macroexpansion.h"
#include "rendering/watermarkview.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <optional>

struct PhotoLayout {
    // What the watermarks are placed on: the filtered photo, with its border
    // (without shadow) when the effect puts watermarks on the border.
    QImage image;
    QSizeF size; // W x H, the coordinate space of the views
    // One view per list entry, in list order; a watermark without content on
    // this photo keeps an empty view so that indices stay paired.
    QList<WatermarkView> views;
};

// The placed view of one watermark on a photo of `photo` pixels (W x H).
// Text and QR code watermarks expand their macros with `context`. Logos write
// their own pixel size into the view's `wmark` (Width, Height).
// With `deferText`, a text view gets its frame and box but no pixels, which
// are the expensive part: an interactive layout places it at once and has
// its pixels drawn elsewhere with completeTextView.
WatermarkView GetWatermarkViewfromWatermark(const Watermark &watermark, const QSizeF &photo,
                                            const MacroContext &context, bool deferText = false);
// Draws the pixels of a text view laid out with `deferText` on a photo of
// `photo` pixels, as GetWatermarkViewfromWatermark would have; the frame
// stays as it is (it may have been dragged). Other views are left alone.
void completeTextView(WatermarkView &view, const QSizeF &photo);

// Lays out a decoded photo: filter `filter` (0 none), the border when the
// effect puts watermarks on it, then every view. A null photo gives an empty
// layout.
PhotoLayout layoutPhoto(const QImage &decoded, int32_t filter,
                        const std::optional<PhotoEffects> &effect, const QList<Watermark> &list,
                        const MacroContext &context);
// The same for a photo that is already filtered.
PhotoLayout layoutFilteredPhoto(const QImage &filtered, const std::optional<PhotoEffects> &effect,
                                const QList<Watermark> &list, const MacroContext &context);
// The views of `list` on a photo of `photo` pixels with `effect`, known
// without the photo's pixels: what layoutFilteredPhoto gives such a photo,
// with no `image`. An effect whose canvas cannot be made gives an empty
// layout.
PhotoLayout layoutSizedPhoto(const QSize &photo, const std::optional<PhotoEffects> &effect,
                             const QList<Watermark> &list, const MacroContext &context);
// The views of `list` on a photo of `photo` pixels without filter or effect,
// before its pixels exist: what layoutFilteredPhoto gives such a photo, with
// no `image`.
PhotoLayout layoutPlainPhoto(const QSizeF &photo, const QList<Watermark> &list,
                             const MacroContext &context);
