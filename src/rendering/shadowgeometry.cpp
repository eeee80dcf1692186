/*
 * Turns a shadow's direction, blur and distance into canvas growth, photo position and shadow
 * offset. One function computes the geometry whether or not the shadow is enabled; the other
 * checks that switch and repackages the result for drawing. With y up, a shadow falling left or
 * down pushes the photo right or up to make room.
 */
#include "rendering/shadowgeometry.h"

#include <algorithm>

ShadowGeometry shadowGeometry(const PhotoEffects &effect)
{
    // Typed values have no bound; beyond this no canvas could be allocated, and
    // the bound keeps the sums below from overflowing.
    constexpr int64_t limit = int64_t(1) << 20;
    const int b = int(std::clamp(effect.BlurRadius, -limit, limit));
    // Diagonals use h on both axes, straight directions use the full reach on one. With blur 5 and
    // distance 4, reach is 9 and h is 4.
    const int d = int(std::clamp(effect.Distance, -limit, limit));
    // Integer halves truncate toward zero, as C++ division does.
    const int h = (b + d) / 2;
    const int reach = b + d;
    ShadowGeometry g;
    g.blurRadius = b;
    switch (effect.Direction) {
    // Zero means a centred shadow with no offset, unlike 360, which casts to the right. Blur 5
    // grows the canvas by 5 and puts the photo at 2, leaving 3 on the far side.
    case 0:
        g.extra = QSize(b, b);
        g.photoAt = QPoint(b / 2, b / 2);
        break;
    case 45:
        g.extra = QSize(h, h);
        g.offset = QPoint(h, h);
        break;
    case 90:
        g.extra = QSize(0, reach);
        g.offset = QPoint(0, d);
        break;
    case 135:
        g.extra = QSize(h, h);
        g.photoAt = QPoint(h, 0);
        g.offset = QPoint(-h, h);
        break;
    case 180:
        g.extra = QSize(reach, 0);
        g.photoAt = QPoint(reach, 0);
        g.offset = QPoint(-d, 0);
        break;
    case 225:
        g.extra = QSize(h, h);
        g.photoAt = QPoint(h, h);
        g.offset = QPoint(-h, -h);
        break;
    case 270:
        g.extra = QSize(0, reach);
        g.photoAt = QPoint(0, reach);
        g.offset = QPoint(0, -d);
        break;
    case 315:
        g.extra = QSize(h, h);
        g.photoAt = QPoint(0, h);
        g.offset = QPoint(h, -h);
        break;
    case 360:
        g.extra = QSize(reach, 0);
        g.offset = QPoint(d, 0);
        break;
    // Any other angle adds no room and no offset; only the blur radius is set.
    default:
        break;
    }
    return g;
}

std::optional<EffectShadow> GetShadowFromEffect(const std::optional<PhotoEffects> &effect,
                                                QRectF *rect)
{
    if (!effect || !effect->EnableShadow) {
        if (rect)
            *rect = QRectF(0, 0, 0, 0);
        return std::nullopt;
    }
    const ShadowGeometry g = shadowGeometry(*effect);
    if (rect)
        *rect = QRectF(g.photoAt.x(), g.photoAt.y(), g.extra.width(), g.extra.height());
    return EffectShadow{effect->ShadowColor, QPointF(g.offset), double(effect->BlurRadius)};
}
