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
    // The orientation the written pixels need shown with: 1 when they are
    // upright, the source's own when its stored frame was kept.
    int orientation = 1;
    // The written pixels are in the source's colour space, described by the
    // ICC profile the file carries already.
    bool keepsIccProfile = false;
};

// Whether an output of `format` (an extension without its dot, any case)
// receives the metadata copy: JPEG and TIFF files do.
bool formatTakesMetadata(const QString &format);

// `choice` is ExifDataToInclude; `resolution` the source's DPI for both axes.
// `copyright` is written only when present and Enabled.
QStringList exifToolArguments(const QString &destination, const QString &source, int64_t choice,
                              double resolution, const std::optional<CopyRightMetaData> &copyright,
                              const ExifToolOutput &output = {});

// The copyright assignments alone, in the order they are written.
QStringList copyrightAssignments(const CopyRightMetaData &copyright);

// True when ExifTool would read `path`, given after -tagsFromFile, as a
// file-name pattern (%d, %f, %e ...) instead of a file name.
bool isExifToolFileNamePattern(const QString &path);
