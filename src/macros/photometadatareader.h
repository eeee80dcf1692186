#pragma once
// Reads the metadata of a photo file into a property tree: "{Exif}" and
// "{IPTC}" dictionaries keyed by tag name ("ExposureTime", "Keywords"), with
// typed values (text, integer, real, list, nested dictionary, bytes), plus the
// file's resolution. Pixels are never decoded. Unreadable or damaged metadata
// gives empty dictionaries; nothing is thrown.

#include <QString>
#include <QVariantMap>

QVariantMap ReadPhotoProperties(const QString &path);
