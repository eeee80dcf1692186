#pragma once
// A JPEG photo that needs nothing but its filter and watermarks, written to a
// JPEG of the same size, goes through decoding, filtering, drawing and
// encoding band by band, holding a few bands instead of the whole photo.
// With a core to spare one thread decodes while another filters, draws and
// encodes the rows already decoded, so the photo costs about its slower half
// instead of the sum of both. The output is byte for byte what the
// photo-at-a-time path writes.

#include "document/watermark.h"
#include "macros/macroexpansion.h"

#include <QList>
#include <QString>
#include <functional>

struct StreamedJpeg {
    QString sourcePath;
    QString filePath; // the output, written through a temporary file
    QList<Watermark> watermarks;
    int32_t filterNumber = 0; // the colour filter, applied before the watermarks
    MacroContext context;     // its pixelSize must be the photo's
    int quality = 90;
    double dpi = 72;
    // The invisible mark's text, put on each band after its watermarks;
    // empty for none. The photo must be able to carry it (see
    // InvisibleMarkBands::status).
    QString invisibleMark;
    // Finishes the complete output under its private name, before it is
    // moved to `filePath` (see writeFileAtomically).
    std::function<void(const QString &temporaryPath)> beforeCommit;
};

enum class StreamOutcome {
    Written,
    Failed,  // the output could not be written; `error` says why
    Declined // nothing was written: the photo needs the photo-at-a-time path
};

// Whether decoding `sourcePath` gives its stored JPEG pixels unchanged (see
// decodesAsStoredJpeg), so that streaming can apply; `size` gets its size.
bool canStreamJpeg(const QString &sourcePath, QSize *size);

// Whether the rows of a photo of `size` can be marked as they stream: the
// rows still waiting for the texture below them must fit in a band.
bool canStreamMark(const QSize &size, const QString &text);

// Writes the output of `job`. Declines, leaving no file behind, when the
// photo turns out not decodable directly; fails, leaving no file behind, with
// the decoder's reason when its data is damaged. A failure sets
// `storageFailed`, when given, to whether the storage caused it.
StreamOutcome writeStreamedJpeg(const StreamedJpeg &job, QString *error,
                                bool *storageFailed = nullptr);
