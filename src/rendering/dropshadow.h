#pragma once
// An image drawn over its own blurred, tinted shadow on a larger transparent
// canvas: the output form of a photo effect's shadow.

#include "rendering/borderedphoto.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>

// `source` drawn source-over with its top-left corner at `imageAt` on a
// transparent canvas of `canvas` pixels, over its shadow: the source's alpha
// blurred with a Gaussian of `sigma`, tinted with `color` at the colour's own
// alpha, its top-left corner at `shadowAt`. Positions are measured from the
// canvas's top-left corner. An empty source or a canvas that cannot be
// allocated gives a null image.
QImage drawWithShadow(const BorderedPhoto &source, const QSize &canvas, const QPoint &imageAt,
                      const QPoint &shadowAt, const QColor &color, double sigma);
