#pragma once
// GIF output: the photo is reduced to a 256-colour palette with dithering
// (libimagequant), so smooth gradients such as skies do not band, and written
// with giflib. Every pixel under half opacity uses the transparent index, every
// other one is opaque.

#include <QImage>
#include <QString>

class QIODevice;

bool encodeGif(const QImage &image, QIODevice *device, QString *error);
