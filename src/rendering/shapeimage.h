#pragma once
// The image of a shape watermark, sized in pixels or as a fraction of the
// photo, with its rotation and opacity inside.

#include "document/watermark.h"

#include <QImage>
#include <QPoint>
#include <QVector>

// The shape image for a photo of `photoWidth` x `photoHeight` pixels; a null
// image when the size is zero, negative or too large to allocate.
QImage GetShapeImage(const Watermark &watermark, double photoWidth, double photoHeight);

// Corners of the regular polygon of `sides` corners in a `width` x `height`
// box, y up, counter-clockwise from the middle of the right edge, computed
// with the single-precision truncating arithmetic shapes have always used.
// Empty when `sides` is below 1 or beyond 2^22 (see polygonDrawnAsEllipse).
QVector<QPoint> polygonCorners(int64_t sides, float width, float height);

// Whether a polygon of `sides` corners in that box is drawn as the ellipse it
// approaches: it has more corners than the ellipse has pixels along its edge.
bool polygonDrawnAsEllipse(int64_t sides, float width, float height);
