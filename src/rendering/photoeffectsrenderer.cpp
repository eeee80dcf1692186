#include "rendering/photoeffectsrenderer.h"

// Placeholders until border and shadow land.
QImage ImagewithBorderEffect(const QImage &photo, const PhotoEffects &)
{
    return photo;
}

QImage imagewithEffects(const QImage &photo, const std::optional<PhotoEffects> &, QRectF *imageRect,
                        QRectF *borderRect, bool)
{
    const QRectF whole(0, 0, photo.width(), photo.height());
    if (imageRect)
        *imageRect = whole;
    if (borderRect)
        *borderRect = whole;
    return photo;
}
