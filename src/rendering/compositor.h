#pragma once
// Drawing placed watermarks into an output image. The views come from the
// layout (watermarklayout.h) of the same photo; they pair with the watermark
// list by index, and only entries whose `IsEnabled` is on are drawn.

#include "document/photoeffects.h"
#include "document/watermark.h"
#include "macros/macroexpansion.h"
#include "rendering/photoeffectsrenderer.h"
#include "rendering/watermarkview.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <optional>

// Converts `image` in place to premultiplied ARGB, the format views are drawn
// on; an opaque RGB32 photo is only relabelled, without a pass over it.
void makeDrawable(QImage &image);

// Draws every enabled view into `output` (converted to premultiplied ARGB if
// it is not). `imageRect` and `borderRect` are where the photo and the
// bordered photo lie in `output` (y up, as imagewithEffects returns them):
// the views are offset by the border's origin when the effect puts
// watermarks on the border, by the photo's origin otherwise, and not at all
// without an effect.
void addWatermarkTo(QImage &output, const std::optional<PhotoEffects> &effect,
                    const QRectF &imageRect, const QRectF &borderRect, const QList<Watermark> &list,
                    const QList<WatermarkView> &views);

// What addWatermarkTo draws without an effect on a photo `photoHeight` rows
// high, limited to `band`: premultiplied ARGB rows of the photo from row
// `top` down. Drawing a photo band by band, as its rows arrive, gives the
// pixels drawing it whole gives.
void addWatermarkToBand(QImage &band, int top, int photoHeight, const QList<Watermark> &list,
                        const QList<WatermarkView> &views);

// The same for any rectangle of the photo: `region` holds the premultiplied
// ARGB pixels of the photo whose top-left corner is at `topLeft`.
void addWatermarkToRegion(QImage &region, const QPoint &topLeft, int photoHeight,
                          const QList<Watermark> &list, const QList<WatermarkView> &views);

// The whole rendering of one photo: filter, layout, border and shadow, then
// the watermarks. A null photo gives a null image. A photo moved in is drawn
// on in place when nothing else shares it.
QImage renderWatermarkedPhoto(QImage decoded, int32_t filter,
                              const std::optional<PhotoEffects> &effect,
                              const QList<Watermark> &list, const MacroContext &context);

// The preview's picture is this composition drawn at `scale` of its size,
// from a filtered photo decoded at any resolution. The background is the
// photo with its border and shadow; the effect's lengths are scaled with it.
struct ScaledBackground {
    QImage image;
    // Where things lie in the full-size composition: the views' space.
    EffectsGeometry full;
};
ScaledBackground scaledBackground(const QImage &photo, const QSize &fullPhoto, double scale,
                                  const std::optional<PhotoEffects> &effect);
// Draws the enabled views, laid out on the full-size photo, into `picture`, a
// copy of a scaled background `scaledSize` large, or of the part of it at
// `offset` (an empty size: the picture is all of it), scaled by its ratio to
// the full composition.
void addWatermarkScaled(QImage &picture, const EffectsGeometry &full,
                        const std::optional<PhotoEffects> &effect, const QList<Watermark> &list,
                        const QList<WatermarkView> &views, const QPoint &offset = QPoint(),
                        QSize scaledSize = QSize());
