#pragma once
// How numbers and flags are read from and written to the settings files.
// Reading is lenient in the way those files have always been read: leading
// white space is skipped, the longest number at the start is taken and the rest
// ignored, and text without a number reads as 0. Writing is always in the C
// locale, whatever the user's locale ("0.500000", never "0,500000").

#include <QByteArray>
#include <QString>
#include <cstdint>

// True when the text, after leading white space, an optional sign and leading
// zeros, starts with 'Y', 'y', 'T', 't' or a digit 1 to 9.
bool readFlag(const QString &text);

// Saturate at the bounds of the type instead of wrapping.
int32_t readInt32(const QString &text);
int64_t readInt64(const QString &text);

// A decimal number with optional fraction and exponent; clamped to the float
// range, never NaN or infinite.
float readFloat(const QString &text);
double readDouble(const QString &text);

QString formatFlag(bool value);     // "1" or "0"
QString formatFloat(double value);  // "%f": six decimals, C locale
QString formatInt(int64_t value);   // "%d" / "%ld"
QString formatUInt(uint64_t value); // "%lu"
