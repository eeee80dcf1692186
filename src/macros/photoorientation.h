#pragma once
// How a photo's stored pixels turn to show upright. Qt's JPEG reader finds
// the EXIF Orientation only when the EXIF block is the first APP1 segment;
// editors commonly write XMP first, and such a portrait would come out
// lying down. This reads the EXIF segment wherever it stands.

#include <QImage>
#include <QImageIOHandler>
#include <QString>

class QImageReader;

// The EXIF Orientation (1 to 8) of a JPEG file, from its first APP1 segment
// holding EXIF; 0 when the file is not a JPEG or states none of 1 to 8.
int jpegExifOrientation(const QString &path);

// The transformation Qt applies for an EXIF orientation value (1 to 8).
QImageIOHandler::Transformations transformationFor(int orientation);

// What QImageReader::transformation() gives, with a JPEG's EXIF Orientation
// read wherever its segment stands. Call before reading.
QImageIOHandler::Transformations uprightTransformation(QImageReader &reader);

// The pixels turned as a reader with automatic transformation turns them.
QImage oriented(QImage image, QImageIOHandler::Transformations transformation);
