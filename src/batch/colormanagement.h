#pragma once
// Conversion of decoded photos to sRGB. Outputs are written without an ICC
// profile, so pixels described by any other embedded profile are converted
// with Little CMS before they are drawn on.

#include <QByteArray>
#include <QImage>

// The embedded ICC profile of the photo file at `path` (JPEG, TIFF, PNG ...),
// or an empty array when it has none or cannot be read.
QByteArray embeddedIccProfile(const QString &path);

// `image` (any format) converted from the colour space described by `icc` to
// sRGB, in Format_RGB32 or Format_ARGB32; a grey profile maps the tones of a
// greyscale photo. An empty, unreadable, CMYK or sRGB profile leaves the
// pixels as they are.
QImage convertToSrgb(QImage image, const QByteArray &icc);

// `image` (Format_ARGB32, sRGB) converted into the RGB colour space described
// by `icc`, alpha kept; a null image when the profile cannot be used.
QImage convertFromSrgb(QImage image, const QByteArray &icc);

// Whether `icc` describes CMYK inks.
bool isCmykProfile(const QByteArray &icc);

// Ink values as decodeJpegCmyk gives them, converted through the CMYK
// profile `icc` to sRGB pixels in Format_RGB32; a null image when the profile
// cannot be used.
QImage convertCmykToSrgb(QImage inks, bool inverted, const QByteArray &icc);

// Whether convertToSrgb(image, icc) certainly leaves RGB32 pixels as they are:
// no profile, or one Qt recognises as sRGB.
bool convertsToSrgbUnchanged(const QByteArray &icc);
