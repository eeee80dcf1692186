#pragma once
// Where a watermark box goes on the photo: the rotated box size, the area a
// tiled watermark fills and the origin of a placed box. All values are photo
// pixels with the origin at the lower-left corner and y up; nothing here draws.

#include "document/watermark.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace WatermarkPlacement {

// Either tiling flag is on.
bool isTiled(const Watermark &watermark);
// Text and logo watermarks that are tiled or rotated go through a tiling
// container; shapes carry their rotation inside their image and QR codes are
// never turned, so they are always placed as one plain box.
bool usesTilingContainer(const Watermark &watermark);
// The bounding box of a w x h box turned by the watermark's `Rotation`.
QSizeF rotatedBox(const Watermark &watermark, const QSizeF &box);
// The area a tiled watermark fills (tiling flags on), or (0, 0, w, h) for a
// rotation-only container that placementOrigin moves later. Values are used
// as computed: paddings larger than the photo give an empty area.
QRectF tilingArea(const Watermark &watermark, const QSizeF &box, const QSizeF &photo);
// The lower-left corner of a placed (untiled) box by `Position`, paddings and
// custom position, in whole pixels and never negative. `previewHeight` is the
// height of the view holding the boxes, which equals the photo height.
QPointF placementOrigin(const Watermark &watermark, const QSizeF &box, const QSizeF &photo,
                        double previewHeight);

} // namespace WatermarkPlacement
