#pragma once
// Checks for photos whose decoder fills in what the file lacks. Qt's BMP and
// GIF readers decode a file cut short without a word, with the missing rows
// left as noise or black; these checks read the file's own structure to tell
// whether all of the first image's data is there.

#include <QByteArray>
#include <QString>

class QIODevice;

// Why the photo at `path`, in the Qt image format `format` ("bmp", "gif"),
// lacks data its decoder needs; empty when its data is complete, when it
// cannot be told, or when the format is not one checked here.
QString lostImageData(const QString &path, const QByteArray &format);

// The same for a BMP or a GIF file open for reading at its start.
QString lostBmpData(QIODevice &file);
QString lostGifData(QIODevice &file);
