#include "rendering/qrcodeimage.h"

// Placeholder until QR codes land.
QImage qrImageForString(const QString &, double, const QColor &)
{
    return QImage();
}
