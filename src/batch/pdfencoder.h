#pragma once
// PDF pages holding one photo each: the page is image.width() x
// image.height() points and the photo fills it.

#include <QImage>
#include <QString>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

// Sets the next page of `pdf` to the size of `image` in points.
void setPdfPageSize(QPagedPaintDevice *pdf, const QImage &image);
// Draws `image` over the whole current page.
void drawPdfPage(QPainter *painter, const QImage &image);

// A one-page document for `image`.
bool encodePdfPage(const QImage &image, QIODevice *device, QString *error);
