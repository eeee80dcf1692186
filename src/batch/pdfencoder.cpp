/*
 * Writes a photo as one borderless PDF page with a point for every pixel. encodePdfPage sets the
 * page size, begins painting, draws and ends; a failed begin or end fills the error text and
 * returns false.
 */
#include "batch/pdfencoder.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

void setPdfPageSize(QPagedPaintDevice *pdf, const QImage &image)
{
    // Exact match: a photo close to a paper size must not be snapped to it.
    pdf->setPageSize(QPageSize(QSizeF(image.width(), image.height()), QPageSize::Point, QString(),
                               QPageSize::ExactMatch));
    pdf->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

void drawPdfPage(QPainter *painter, const QImage &image)
{
    painter->drawImage(QRectF(0, 0, image.width(), image.height()), image);
}

bool encodePdfPage(const QImage &image, QIODevice *device, QString *error)
{
    QPdfWriter writer(device);
    // At 72 dpi one painter unit is one point, so drawPdfPage's rectangle in pixels covers the
    // page exactly.
    writer.setResolution(72);
    writer.setCreator(QStringLiteral("Orlisk"));
    // Must precede begin(), which opens the first page with the layout set by then.
    setPdfPageSize(&writer, image);
    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = QCoreApplication::translate("PdfEncoder", "The PDF page could not be started.");
        return false;
    }
    drawPdfPage(&painter, image);
    if (!painter.end()) {
        *error = QCoreApplication::translate("PdfEncoder", "The PDF page could not be written.");
        return false;
    }
    return true;
}
