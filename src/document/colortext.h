#pragma once
// Colours as they appear in settings files. Current files write a calibrated
// colour text, "NSCalibratedRGBColorSpace r g b a" with components 0 to 1;
// files of the earlier layout hold hexadecimal texts such as "#ff0000" or
// "#80ff0000" (AARRGGBB). Readers never look outside the text they are given.

#include <QColor>
#include <QString>

// Tokens 2 to 5 of the space-separated text as red, green, blue and alpha; the
// first token and the colour-space argument are not used. A missing colour
// component reads as 0 and a missing alpha as 1; components are clamped to 0..1.
QColor colorFromString(const QString &text, const QString &colorSpace);

// A hexadecimal colour text: RGB, ARGB, RRGGBB or AARRGGBB, "#" optional,
// short texts padded with leading zeros. Empty text is opaque black; a pair
// that is not hexadecimal reads as 0.
QColor colorWithCSS(const QString &text);

// Dispatches on the number of space-separated tokens: two or more is a
// calibrated colour text, otherwise hexadecimal. `fromHex` tells which.
QColor readColorText(const QString &text, bool *fromHex = nullptr);

// The calibrated colour text, each component in its shortest form with at most
// six significant digits ("... 1 0 0 1" for opaque red); empty for an invalid
// colour.
QString writeColorText(const QColor &color);
