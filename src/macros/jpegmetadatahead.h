#pragma once
// The metadata of a JPEG in a form exiv2 reads whole. exiv2 gives up on
// every value of a file whose ICC profile it cannot parse, and reads only the
// first segment of an EXIF block too large for one (ExifTool continues such a
// block in further APP1 segments), which leaves out every value stored past
// it, the resolution among them.

#include <QByteArray>
#include <QString>

struct JpegMetadataHead {
    // The file's segments up to its image data, without its ICC profile and
    // without the continuation segments of its EXIF block, then an end of
    // image: a JPEG exiv2 reads the rest of the metadata from.
    QByteArray head;
    // With more than one EXIF segment, the whole EXIF block (TIFF data,
    // without the "Exif" header); empty otherwise.
    QByteArray joinedExif;
    bool hadIccProfile = false;
};

// Empty `head` when the file is not a JPEG or cannot be read.
JpegMetadataHead readJpegMetadataHead(const QString &path);
