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
};

// Whether an output of `format` (an extension without its dot, any case)
// receives the metadata copy: JPEG and TIFF files do.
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
