#pragma once
// A JPEG photo written as JPEG at its own size with nothing but watermarks
// keeps its coded data: only the blocks under a watermark are decoded, drawn
// on and coded anew with the source's own quantisation tables, and every
// other block is copied as it is, so the photo loses nothing outside the
// watermarks. The source's sampling, coding mode, restart interval, EXIF
// orientation and ICC profile are kept; the watermarks are drawn into the
// stored frame, in the source's colours, so that the photo as displayed
// shows them where the photo-at-a-time path places them.

#include "document/watermark.h"
#include "macros/macroexpansion.h"

#include <QList>
#include <QString>
#include <functional>

struct LosslessJpeg {
    QString sourcePath;
    QString filePath; // the output, written through a temporary file
    QList<Watermark> watermarks;
    MacroContext context; // its pixelSize must be the photo's upright size
    double dpi = 72;
    // Finishes the metadata of a JPEG file under a private name beside
    // `filePath`: the complete output before it is moved there (see
    // writeFileAtomically), or, while the coded data is still being made, a
    // file of the output's markers alone, whose markers the output then takes
    // (see EarlyMetadata). It may be called for both.
    std::function<void(const QString &temporaryPath)> beforeCommit;
};

struct LosslessJpegResult {
    enum Outcome {
        Written,
        Failed,  // the output could not be written; `message` says why
        Declined // nothing was written; `message` says why the photo cannot be
    };
    Outcome outcome = Declined;
    QString message;
    bool storageFailed = false; // Failed because the storage did (see isStorageError)
    int recodedBlocks = 0;      // blocks of all components coded anew
    // The source is a greyscale JPEG: its coding is kept, so the watermarks
    // drawn into it are grey.
    bool grey = false;
    int totalBlocks = 0;
};

// Writes the output of `job`, leaving no file behind unless it is written.
LosslessJpegResult writeLosslessJpeg(const LosslessJpeg &job);

// The EXIF orientation (1 to 8) Qt reads from the JPEG at `path`.
int storedJpegOrientation(const QString &path);
