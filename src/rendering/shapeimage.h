#pragma once
// The image of a shape watermark, sized in pixels or as a fraction of the
// photo, with its rotation and opacity inside.

#include "document/watermark.h"

#include <QImage>

QImage GetShapeImage(const Watermark &watermark, double photoWidth, double photoHeight);
