/*
 * Pads with leading zeros: "7" at width 3 becomes "007".
 */
#include "macros/adjustlength.h"

QString AdjustLength(const QString &digits, qsizetype width)
{
    if (digits.size() >= width)
        return digits;
    return QString(width - digits.size(), u'0') + digits;
}
