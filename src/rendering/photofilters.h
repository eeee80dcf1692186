#pragma once
// The thirteen named colour presets applied to a photo before its border,
// shadow and watermarks. 0, 10 ("None") and unknown numbers are no filter.

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

// The filtered photo, of the same size and pixel format (formats other than
// RGB32, ARGB32 and ARGB32_Premultiplied come back as one of those). No filter
// returns the image itself; a null image, or one too large to allocate a copy
// of, gives a null image.
QImage ApplyFilter(int32_t number, const QImage &image);
// The same filter applied in place to `rows`, opaque Format_RGB32 rows of a
// photo of `photo` pixels from row `top` on: rows filtered this way, band by
// band, get the pixels ApplyFilter gives the whole photo.
void ApplyFilterToRows(int32_t number, QImage &rows, int top, const QSize &photo);
// "Bubblegum" ... "Haze"; "None" for 10 and for every number without a preset.
QString GetFilterName(int32_t number);
// Whether `number` names a preset that changes pixels.
bool HasFilterPreset(int32_t number);
