/*
 * Takes both densities from the cached property tree and puts 72 for either one that is missing,
 * zero or negative.
 */
#include "macros/photoresolution.h"

#include "macros/photometadatacache.h"
#include "macros/photoproperties.h"

QSizeF PhotoResolution(const QString &path)
{
    const QVariantMap properties = PhotoProperties(path);
    const double x = properties.value(kDpiWidth, 72.0).toDouble();
    const double y = properties.value(kDpiHeight, 72.0).toDouble();
    return QSizeF(x > 0.0 ? x : 72.0, y > 0.0 ? y : 72.0);
}
