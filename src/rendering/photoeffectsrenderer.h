#pragma once
// Border and drop shadow of a photo. Rectangles are in the result image's
// pixels with the origin at its lower-left corner and y up.

#include "document/photoeffects.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <optional>

// Where imagewithEffects puts things, known before any pixel is drawn.
struct EffectsGeometry {
    QSize canvas;     // the result's size; empty when it could not be made
    QRectF imageRect; // the photo on the canvas (y up)
    QRectF borderRect;
};

// The photo on a canvas grown by the four thicknesses (negative ones shrink
// it) and filled with `BorderColor`; transparent photo pixels show the border.
// A canvas that would be empty or too large gives a null image.
QImage ImagewithBorderEffect(const QImage &photo, const PhotoEffects &effect);

// The photo with its border (when a thickness is above 0) and, when
// `withShadow` and the effect's shadow is on, its shadow. `imageRect` is where
// the photo lies in the result, `borderRect` where the bordered photo lies. No
// effect gives the photo itself. A result that cannot be allocated is a null
// image.
QImage imagewithEffects(const QImage &photo, const std::optional<PhotoEffects> &effect,
                        QRectF *imageRect, QRectF *borderRect, bool withShadow);

// The geometry imagewithEffects gives a photo of `photo` pixels.
EffectsGeometry effectsGeometry(const QSize &photo, const std::optional<PhotoEffects> &effect,
                                bool withShadow);
