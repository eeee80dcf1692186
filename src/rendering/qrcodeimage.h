#pragma once
// QR code symbols for QR code watermarks.

#include <QColor>
#include <QImage>
#include <QString>

// The symbol encoding `text` as a `size` x `size` image on `background`
// (invalid colour: transparent), or a null image when nothing can be encoded.
QImage qrImageForString(const QString &text, double size, const QColor &background);
