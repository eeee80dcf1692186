#pragma once
// Image watermarks: the logo file read and prepared for one photo, in a fixed
// order: one colour made transparent, black and white, the opacity baked in,
// then the size relative to the photo.

#include "document/watermark.h"

#include <QImage>
#include <QSizeF>
#include <QString>

struct PreparedLogo {
    QImage image;   // null when the logo cannot be read or resizes to nothing
    QSizeF ownSize; // the logo's own pixel size before resizing, (0, 0) if unread
};

namespace LogoLoader {

// The file the logo is read from: the stored reference when it names a
// readable file, otherwise `ImagePath`. Empty when neither does.
QString logoFile(const Watermark &watermark);
// The logo decoded upright as premultiplied ARGB in sRGB, or a null image.
QImage readLogo(const QString &path);
// The size the logo is drawn at on a photo of `photo` pixels; `logo` is the
// logo's own pixel size. (0, 0) draws nothing.
QSizeF targetSize(const Watermark &watermark, const QSizeF &logo, const QSizeF &photo);
// Reads the logo of `watermark` now and, for the rest of the process, draws
// it from what was read here instead of its file: a batch program keeps its
// logos as they were when the run started, even if a file is edited or
// removed meanwhile.
void keepLogoOf(const Watermark &watermark);
// The logo of an image watermark ready to place on a photo of `photo` pixels.
PreparedLogo prepareLogo(const Watermark &watermark, const QSizeF &photo);
// The same steps on an already decoded logo.
PreparedLogo prepareLogo(const Watermark &watermark, const QImage &logo, const QSizeF &photo);

} // namespace LogoLoader
