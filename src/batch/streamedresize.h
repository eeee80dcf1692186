#pragma once
// A JPEG photo reduced to a JPEG output, with nothing but its filter and
// watermarks that can be drawn reduced, goes from decoder to encoder a few
// rows at a time: each decoded row is filtered across into a small ring of
// rows at the output's width, each output row is filtered down from the
// ring, and each band of output rows gets its filter and its watermarks
// (laid out on the full-size photo, resampled once) before it is encoded.
// The photo holds a few hundred kilobytes instead of its decoded size, and
// the output is byte for byte what the photo-at-a-time path writes.

#include "batch/streamedjpeg.h"

#include <QSize>
#include <cstdint>

struct StreamedResize {
    QString sourcePath;
    QString filePath; // the output, written through a temporary file
    QList<Watermark> watermarks;
    int32_t filterNumber = 0;
    MacroContext context; // its pixelSize must be the full photo's
    QSize target;         // the output's size, at most the photo's each way
    int quality = 90;
    double dpi = 72;
    QString invisibleMark; // as for StreamedJpeg, at the output's size
    std::function<void(const QString &temporaryPath)> beforeCommit;
};

// Writes the output of `job`, as writeStreamedJpeg does (the same outcomes,
// no file left behind unless written). `heldBytes`, when given, gets the
// most the photo's rows, bands and marks held at once; `threads` the threads
// it kept busy (2 when it decoded on a spare core beside the rest);
// `storageFailed` whether the storage caused a failure.
StreamOutcome writeStreamedResize(const StreamedResize &job, QString *error,
                                  int64_t *heldBytes = nullptr, double *threads = nullptr,
                                  bool *storageFailed = nullptr);
