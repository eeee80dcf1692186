#include "rendering/shapeimage.h"

// Placeholder until shapes land.
QImage GetShapeImage(const Watermark &, double, double)
{
    return QImage();
}
