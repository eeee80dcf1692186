#pragma once
// Border and drop shadow of a photo. Rectangles are in the result image's
// pixels with the origin at its lower-left corner and y up.

#include "rendering/photoeffects.h"

#include <QImage>
#include <QRectF>
#include <optional>

QImage ImagewithBorderEffect(const QImage &photo, const PhotoEffects &effect);

// The photo with its border and, when `withShadow`, its shadow. `imageRect` is
// where the photo lies in the result, `borderRect` where the bordered photo lies.
QImage imagewithEffects(const QImage &photo, const std::optional<PhotoEffects> &effect,
                        QRectF *imageRect, QRectF *borderRect, bool withShadow);
