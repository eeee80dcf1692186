#include "batch/streamedjpeg.h"

#include "batch/imageencoder.h"
#include "batch/jpegcodec.h"
#include "batch/photodecoder.h"
#include "batch/rowring.h"
#include "rendering/compositor.h"
#include "rendering/watermarklayout.h"

#include <QIODevice>
#include <algorithm>
#include <exception>
#include <thread>

namespace {

// Runs while another thread decodes: lays out the watermarks, then draws on
// each band once it is decoded and encodes it.
bool drawAndEncode(const StreamedJpeg &job, const QSize &size, RowRing &rows, QString *error,
                   bool *declined)
{
    const PhotoLayout layout = layoutPlainPhoto(QSizeF(size), job.watermarks, job.context);
    JpegFrame frame;
    frame.size = rows.awaitStart(&frame.colorSpace);
    if (frame.size != size) {
        *declined = true;
        return false;
    }
    frame.dotsPerMeterX = dotsPerMeterForDpi(job.dpi);
    frame.dotsPerMeterY = frame.dotsPerMeterX;

    int drawn = 0;
    QImage band;
    JpegRowGate gate;
    gate.rowsReady = [&](int needed) {
        rows.release(needed - 1);
        const int end = std::min(size.height(), drawn + RowRing::kBandRows);
        if (!rows.awaitRows(end))
            return -1;
        band = rows.band(drawn);
        addWatermarkToBand(band, drawn, size.height(), job.watermarks, layout.views);
        drawn = end;
        return end;
    };
    gate.row = [&](int row) { return band.constScanLine(row % RowRing::kBandRows); };
    const bool written = writeFileAtomically(
        job.filePath,
        [&](QIODevice *device, QString *encodeError) {
            if (!encodeJpegRows(frame, job.quality, device, encodeError, gate)) {
                *declined = encodeError->isEmpty();
                return false;
            }
            // The rows are only usable once the whole file decoded clean.
            *declined = !rows.awaitFinish();
            return !*declined;
        },
        error);
    rows.abandon(); // lets the decoder go when the encoder stopped early
    return written;
}

} // namespace

bool canStreamJpeg(const QString &sourcePath, QSize *size)
{
    return decodesAsStoredJpeg(sourcePath, size);
}

StreamOutcome writeStreamedJpeg(const StreamedJpeg &job, QString *error)
{
    const QSize size = job.context.pixelSize;
    if (!(job.dpi > 0) || size.isEmpty())
        return StreamOutcome::Declined;
    RowRing rows;
    // Decoding needs nothing of Qt's, so it gets the fresh thread; drawing
    // stays on the caller's, whose font caches outlive the photo.
    bool clean = false;
    std::thread decoder([&] {
        try {
            clean = decodeJpegDirectInto(job.sourcePath, rows);
        } catch (...) {
            rows.finish(false);
        }
    });
    bool written = false;
    bool declined = false;
    QString writeError;
    try {
        written = drawAndEncode(job, size, rows, &writeError, &declined);
    } catch (...) {
        // The photo-at-a-time path meets the same trouble and reports it.
        written = false;
        declined = true;
        rows.abandon();
    }
    decoder.join();
    if (written)
        return StreamOutcome::Written;
    // A file that could not be written is the one failure of its own; the
    // photo-at-a-time path would meet it too.
    if (declined || (writeError.isEmpty() && !clean))
        return StreamOutcome::Declined;
    *error = writeError;
    return StreamOutcome::Failed;
}
