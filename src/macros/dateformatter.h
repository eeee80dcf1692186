#pragma once
// Date formatting in the user's locale with Unicode date patterns and the
// locale's short date style, and reading the date forms stored in EXIF and
// IPTC values. Safe on any thread.

#include <QDateTime>
#include <QString>
#include <optional>

// The date in the locale's short numeric date style, without a time.
QString FormatShortDate(const QDateTime &date);

// The date formatted with a Unicode date pattern ("yyyy-MM-dd", "EEEE").
// A pattern the formatter cannot use gives empty text.
QString FormatDateWithPattern(const QDateTime &date, const QString &pattern);

// Reads EXIF's date-time form "2019:07:04 15:22:10".
std::optional<QDateTime> ParseExifDateTime(const QString &text);

// Reads IPTC's eight-digit date form "20190704".
std::optional<QDateTime> ParseIptcDate(const QString &text);
