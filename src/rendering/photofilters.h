#pragma once
// The thirteen named colour presets applied to a photo before its border,
// shadow and watermarks. 0 and unknown numbers are no filter.

#include <QImage>
#include <QString>
#include <cstdint>

QImage ApplyFilter(int32_t number, const QImage &image);
QString GetFilterName(int32_t number);
