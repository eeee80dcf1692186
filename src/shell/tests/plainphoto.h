#pragma once
// Makes a photo of `size` the controller's current photo, as selecting a row
// of the image list does; the layout needs only the size.

#include "job/watermarkcontroller.h"

#include <QSize>

inline bool layOutPlainPhoto(WatermarkController &controller, const QSize &size)
{
    MacroContext context;
    context.pixelSize = size;
    return controller.layoutCurrentPhoto(size, 0, context);
}
