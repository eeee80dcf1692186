#pragma once
// Resampling with a separable Lanczos-3 filter. For reductions the kernel is
// widened by the reduction factor, so every source pixel contributes to the
// output instead of a few sampled ones (fine detail averages out instead of
// turning into moiré); enlargements interpolate with the plain kernel.
// Pixels are filtered as premultiplied values in the photo's own encoding,
// band by band on all cores. Linear light was measured too: on a camera
// photo reduced from 6000 to 2048 px it lands further from the usual
// encoded-domain Lanczos-3 reduction (54.8 against 56.1 dB PSNR) and needs
// more than 8 bits a channel between the passes; what it would keep is the
// brightness of fine high-contrast detail, which the encoding darkens.

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QSize>

// `image` resampled to `size`, its edges extended outward. An image without
// alpha comes back as Format_RGB32, any other as
// Format_ARGB32_Premultiplied. Null for a null image or an empty size.
QImage lanczosResized(const QImage &image, const QSize &size);

// `image` stretched into `target` (painter coordinates, fractional) of a
// transparent canvas: the premultiplied pixels that cover the whole pixels
// `target` touches, the first of them at `topLeft`. What drawing `image`
// into `target` at a higher resolution and reducing the canvas would give.
QImage lanczosPlaced(const QImage &image, const QRectF &target, QPoint *topLeft);
