#pragma once
// The ExifTool command line that replaces the metadata of a written output
// photo: everything is removed, then the source's metadata is copied back in
// full, without location, only its copyright tags, or not at all; the
// copyright record is written and the resolution is set.

#include "document/copyrightmetadata.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// What the written file is, as far as its metadata must describe it.
struct ExifToolOutput {
    QSize pixelSize;   // the written pixels; invalid when not known
    bool tiff = false; // a TIFF keeps its resolution in IFD0, a JPEG in JFIF
    // WebP, HEIF, AVIF and JPEG XL have no JFIF: their resolution lives in
    // the EXIF IFD0 alone, which is written even when nothing is copied.
    bool exifResolution = false;
    QString mediaType; // the XMP media type; empty: image/jpeg or image/tiff
    // The encoder wrote no metadata, so there is nothing to remove first.
    // ExifTool 12.57 removes a JPEG XL file's XMP box with -all= and then
    // refuses to create a new one ("Not recreating XMP"): the XMP copy and
    // the rights statement would be lost.
    bool bare = false;
    // The orientation the written pixels need shown with: 1 when they are
    // upright, the source's own when its stored frame was kept.
    int orientation = 1;
    // The written pixels are in the source's colour space, described by the
    // ICC profile the file carries already.
    bool keepsIccProfile = false;
};

// The ExifToolOutput for an output of `format` (an extension without its
// dot, any case) of `pixelSize` pixels.
ExifToolOutput exifToolOutputFor(const QString &format, const QSize &pixelSize);

// Whether an output of `format` (an extension without its dot, any case)
// receives the metadata copy: JPEG, TIFF, WebP, AVIF, HEIC/HEIF and JPEG XL
// files do.
bool formatTakesMetadata(const QString &format);

// `choice` is ExifDataToInclude; `resolution` the source's DPI for both axes.
// `copyright` is written only when present and Enabled.
QStringList exifToolArguments(const QString &destination, const QString &source, int64_t choice,
                              double resolution, const std::optional<CopyRightMetaData> &copyright,
                              const ExifToolOutput &output = {});

// The PLUS copyright status code that a record's status is written as:
// "CS-PRO" for "Copyrighted", "CS-PUB" for "Public Domain", "CS-UNK" for
// "Unknown" and any other word. The argument lists carry -n, so ExifTool
// stores the value as given, and only these codes are read back as a status.
QString copyrightStatusCode(const QString &status);

// The copyright assignments alone, in the order they are written.
QStringList copyrightAssignments(const CopyRightMetaData &copyright);

// True when ExifTool would read `path`, given after -tagsFromFile, as a
// file-name pattern (%d, %f, %e ...) instead of a file name.
bool isExifToolFileNamePattern(const QString &path);
