#pragma once
// The date format letters of watermark macros (Y, M, MM, D, DD, H, N, S) and
// their translation into a Unicode date pattern.

#include <QString>

// Translates a macro date format ("DD, MM D Y") into a Unicode date pattern
// ("EEEE, MMMM dd yyyy"). The whole format is upper-cased first, so letters
// of either case are format letters; other characters pass through.
QString GetDateFormatFromMacro(const QString &format);
