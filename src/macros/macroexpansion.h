#pragma once
// Expansion of macros ("<<IMGNAME>>", "<<EXIF:...>>", ...) in watermark text for
// one photo. Everything the expansion reads is passed in, so a batch can
// expand texts for any photo on any thread.

#include <QDateTime>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <cstdint>

struct MacroContext {
    QString photoPath; // full path of the photo file
    // The path the name and folder macros show, when photoPath is a stand-in
    // for a file whose own name cannot be opened; empty: photoPath.
    QString shownPath;
    QSize pixelSize;       // the photo's first decoded image, in pixels; invalid:
                           // read from the file's header
    QSizeF pointSize;      // the same image in points (1/72 inch); empty: derived
                           // from the resolution the file states
    int64_t listIndex = 0; // row of the photo in the image list
    int64_t listCount = 0; // number of photos in the image list
    bool batchRunning = false;
    QDateTime now; // invalid: the current time
};

// Returns `text` with every macro replaced by its value for the photo. Text
// without "<<" comes back as it is, without touching the photo's file. During
// a batch run the photo in the last row stores its auto number as the
// "LastAutoNumber" preference.
QString ParseMacros(const QString &text, const MacroContext &context);
