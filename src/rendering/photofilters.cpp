#include "rendering/photofilters.h"

// Placeholder until the presets land.
QImage ApplyFilter(int32_t, const QImage &image)
{
    return image;
}
QString GetFilterName(int32_t)
{
    return QString();
}
