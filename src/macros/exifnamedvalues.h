#pragma once
// Names of the enumerated EXIF and TIFF values ("Flash did not fire" for
// Flash 0). The names are data: one table row per key, looked up by exact key.

#include <QString>
#include <cstdint>
#include <optional>

// The name that `value` has under `key`, or nothing when the key has no table
// or the table lists neither the value nor a name for unlisted values.
std::optional<QString> ExifNamedValue(const QString &key, uint64_t value);

// Whether `key` has a table of names at all.
bool HasExifNamedValues(const QString &key);
