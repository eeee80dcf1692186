#pragma once
// Turning metadata values of a photo into the text a watermark shows: finding a
// key in nested dictionaries, writing lists and numbers as text and naming
// enumerated EXIF and TIFF values. Pure functions, safe on any thread.

#include <QString>
#include <QVariant>
#include <optional>

// A metadata dictionary ("{Exif}", "{IPTC}"): values are QString, qlonglong,
// double, bool, QVariantList, a nested QVariantMap or QByteArray (raw bytes).
using MetadataDictionary = QVariantMap;

// Searches the dictionaries nested in `dictionary` (and its own plain entries)
// for `key`; empty text when nothing is found.
QVariant GetValueFromDictionary(const MetadataDictionary &dictionary, const QString &key);

// The text form of a value; nothing for a value that has none (a nested
// dictionary, raw bytes). List elements are joined with "." under keys whose
// name contains "Version", with ", " otherwise.
std::optional<QString> GetStringValue(const QVariant &value, const QString &key);

// The name of an enumerated value, an exposure time as a fraction ("1/125"),
// or `text` unchanged.
QString GetExifValue(const QString &text, const QString &key);
