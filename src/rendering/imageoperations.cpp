#include "rendering/imageoperations.h"

// Placeholders until the image operations land.
QImage resizedImage(const QImage &image, const QSize &newSize)
{
    return image.scaled(newSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
QImage GetImagewithAlpha(const QImage &image, float)
{
    return image;
}
QImage replaceColor(const QImage &image, const QColor &, float)
{
    return image;
}
QImage MakeSepiaScaleImage(const QImage &image)
{
    return image;
}
QImage imageRotatedByDegrees(const QImage &image, double, float)
{
    return image;
}
QImage SetDPI(const QImage &image, double)
{
    return image;
}
