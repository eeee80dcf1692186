#pragma once
// The texts that tell why a photo was not written, for the causes that
// several stages of the batch share. Every failure names its cause; a bare
// "Watermarking failed." tells the photographer nothing to act on.

#include <QSize>
#include <QString>

// An output whose format (`extension`, without the dot) no encoder writes,
// such as a WebP photo kept in "Same as source image".
QString unsupportedOutputFormatText(const QString &extension);

// An image of `size` pixels that could not be allocated while `step` ("draw
// the watermarks", "scale the photo" ...).
QString outOfMemoryText(const QString &step, const QSize &size);

// A run started without an output folder.
QString noOutputFolderText();

// An exception without a message, or any other unforeseen stop.
QString unexpectedFailureText();
