#pragma once
// The rules of the date format builder: the format it starts with, its
// preview, its legend and the token it hands back.

#include <QDateTime>
#include <QList>
#include <QString>

struct DateLegendEntry {
    QString letters; // "Y", "MM", ...
    QString text;    // "Y : 2026"
};

class DateFormatBuilder {
public:
    // The format last used ("LastDateFormat"), else "Y-M-D H:N:S".
    static QString InitialFormat();

    // `now` formatted with the format (date format letters); empty or partial
    // for a format the formatter cannot use.
    static QString Preview(const QString &format, const QDateTime &now);

    // One entry per format letter in the order year, month, month name, day,
    // day name, hour, minute, second, each showing `now` in that letter.
    static QList<DateLegendEntry> Legend(const QDateTime &now);

    // The token with the format in brackets before its closing ">>":
    // "<<TODAYDATE>>" and "Y-M-D" give "<<TODAYDATE[Y-M-D]>>".
    static QString TokenWithFormat(const QString &token, const QString &format);

    // Remembers the format for the next builder, written out at once.
    static void RememberFormat(const QString &format);
};
