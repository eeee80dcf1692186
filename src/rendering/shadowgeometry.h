#pragma once
// Where a photo effect's drop shadow falls and how much room it needs. Shared
// by the output composition and the preview, which sizes its shadow view from
// the same numbers. All values are in pixels with y up.

#include "document/photoeffects.h"

#include <QColor>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <optional>

struct ShadowGeometry {
    QSize extra{0, 0}; // how much the canvas grows beyond the bordered photo
    QPoint photoAt;    // lower-left corner of the bordered photo on the canvas
    QPoint offset;     // shadow displacement from the bordered photo
    int64_t blurRadius = 0;

    bool operator==(const ShadowGeometry &o) const
    {
        return extra == o.extra && photoAt == o.photoAt && offset == o.offset &&
               blurRadius == o.blurRadius;
    }
};

// The shadow a drawing layer should cast: colour (with its own alpha), offset
// and blur radius.
struct EffectShadow {
    QColor color;
    QPointF offset;
    double blurRadius = 0;
};

// The geometry of the effect's `Direction`, `BlurRadius` and `Distance`,
// whether or not the shadow is enabled.
ShadowGeometry shadowGeometry(const PhotoEffects &effect);

// The shadow of an enabled effect and, in `rect`, (photo x, photo y, extra
// width, extra height); none and an empty rectangle when the shadow is off.
std::optional<EffectShadow> GetShadowFromEffect(const std::optional<PhotoEffects> &effect,
                                                QRectF *rect);
