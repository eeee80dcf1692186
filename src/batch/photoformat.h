#pragma once
// The format of a photo file as its content declares it. File extensions lie
// (phones and mail programs rename freely), so every decision about how to
// read a photo, and which format "Same as source image" writes, is made from
// the first bytes of the file.

#include <QByteArray>
#include <QString>
#include <QStringList>

enum class PhotoFormat {
    Unknown,
    Jpeg,
    Png,
    Gif,
    Bmp,
    Tiff,
    Webp,
    Heic, // HEIF holding HEVC-coded images: the phones' format
    Heif, // any other HEIF (for example JPEG- or uncompressed-coded items)
    Avif,
    Jxl, // codestream or ISO BMFF container
    Raw, // a camera's raw sensor data
};

// How many leading bytes detectPhotoFormat(QByteArray) looks at at most.
constexpr int kPhotoFormatHeadBytes = 4096;

// The format the leading bytes `head` of a file declare.
PhotoFormat detectPhotoFormat(const QByteArray &head);

// The format of the file at `path`; Unknown for anything that is not a
// regular file (a FIFO or a device is never opened) or cannot be read.
PhotoFormat detectPhotoFormat(const QString &path);

// The extension, without the dot and in lower case, that a new file of the
// format gets ("jpg", "heic", ...); empty for Unknown and Raw.
QString canonicalExtension(PhotoFormat format);

// Every extension, without the dot and in lower case, that names files of
// the format; for Raw, the camera raw extensions.
QStringList formatExtensions(PhotoFormat format);

// A short name of the format for messages ("JPEG", "HEIC", "camera raw").
QString formatName(PhotoFormat format);
