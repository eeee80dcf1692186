#include "batch/streamedjpeg.h"

#include "batch/banddecoder.h"
#include "batch/imageencoder.h"
#include "batch/jpegcodec.h"
#include "batch/photodecoder.h"
#include "batch/rowring.h"
#include "rendering/compositor.h"
#include "rendering/corebudget.h"
#include "rendering/invisiblemark.h"
#include "rendering/photofilters.h"
#include "rendering/watermarklayout.h"

#include <QIODevice>
#include <algorithm>
#include <exception>
#include <functional>
#include <thread>

namespace {

// Lays out the watermarks, then draws on each band once `ready` says its
// rows are decoded, and encodes it.
bool drawAndEncode(const StreamedJpeg &job, const JpegFrame &frame, RowRing &rows,
                   const std::function<bool(int rows)> &ready, QString *error, bool *declined,
                   bool *storageFailed)
{
    const int height = frame.size.height();
    const PhotoLayout layout = layoutPlainPhoto(QSizeF(frame.size), job.watermarks, job.context);
    int drawn = 0;
    QImage band;
    // With a mark, rows go to the encoder only once marked, a few cells
    // behind the drawing; they stay in the ring until then.
    InvisibleMarkBands marker(frame.size, job.invisibleMark);
    const bool marking = !job.invisibleMark.isEmpty();
    int marked = 0;
    JpegRowGate gate;
    gate.rowsReady = [&](int needed) {
        // Rows waiting for their mark keep their places.
        rows.release(marking ? std::min(needed - 1, marked) : needed - 1);
        while ((marking ? marked : drawn) < needed) {
            const int end = std::min(height, drawn + RowRing::kBandRows);
            if (!ready(end))
                return -1;
            band = rows.band(drawn);
            if (job.filterNumber != 0) {
                // The filter sees opaque pixels as the photo-at-a-time path gives them.
                band.reinterpretAsFormat(QImage::Format_RGB32);
                ApplyFilterToRows(job.filterNumber, band, drawn, frame.size);
                band.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
            }
            addWatermarkToBand(band, drawn, height, job.watermarks, layout.views);
            if (marking) {
                marker.measure(band, drawn);
                // The rows now marked may start in the band before.
                for (const int stop = marker.markableEnd(); marked < stop;) {
                    QImage part = rows.band(marked);
                    const int top = marked - marked % RowRing::kBandRows;
                    const int count = std::min(stop, top + part.height()) - marked;
                    QImage slice(part.scanLine(marked - top), part.width(), count,
                                 part.bytesPerLine(), part.format());
                    marker.mark(slice, marked);
                    marked += count;
                }
            }
            drawn = end;
        }
        return marking ? marked : drawn;
    };
    // The encoder reads the rows in order, so the band image rarely changes.
    QImage reading;
    int readingBand = -1;
    gate.row = [&](int row) {
        if (row / RowRing::kBandRows != readingBand) {
            readingBand = row / RowRing::kBandRows;
            reading = rows.band(row);
        }
        return reading.constScanLine(row % RowRing::kBandRows);
    };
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
        error, job.beforeCommit, storageFailed);
    rows.abandon(); // lets a decoding thread go when the encoder stopped early
    return written;
}

} // namespace

bool canStreamMark(const QSize &size, const QString &text)
{
    const InvisibleMarkBands marker(size, text);
    // The encoder may still read the MCU row before the one it asks for.
    constexpr int kEncoderRows = 16;
    return marker.status() == MarkEmbedding::Marked &&
           marker.lookahead() + kEncoderRows <= RowRing::kBandRows;
}

bool canStreamJpeg(const QString &sourcePath, QSize *size)
{
    return decodesAsStoredJpeg(sourcePath, size);
}

StreamOutcome writeStreamedJpeg(const StreamedJpeg &job, QString *error, bool *storageFailed)
{
    JpegRowDecoder decoder(job.sourcePath);
    JpegFrame frame;
    frame.size = job.context.pixelSize;
    if (!(job.dpi > 0) || frame.size.isEmpty() ||
        (!job.invisibleMark.isEmpty() && !canStreamMark(frame.size, job.invisibleMark)))
        return StreamOutcome::Declined;
    if (!decoder.start() || decoder.size() != frame.size) {
        if (decoder.damage().isEmpty())
            return StreamOutcome::Declined;
        *error = damagedPhotoError(decoder.damage());
        return StreamOutcome::Failed;
    }
    frame.colorSpace = decoder.colorSpace();
    frame.dotsPerMeterX = dotsPerMeterForDpi(job.dpi);
    frame.dotsPerMeterY = frame.dotsPerMeterX;
    RowRing rows;
    if (!rows.start(frame.size.width(), frame.size.height()))
        return StreamOutcome::Declined;
    BandDecoder bands{decoder, rows, frame.size.height()};

    // With a core to spare, decoding runs beside drawing and encoding, which
    // takes the photo's time from the sum of both to about the larger.
    // Decoding needs nothing of Qt's, so it gets the fresh thread; drawing
    // stays on the caller's, whose font caches outlive the photo.
    std::thread decoding;
    std::function<bool(int)> ready;
    CoreBudget *budget = CoreBudget::current();
    if (!budget || budget->takeSpare()) {
        decoding = std::thread([&bands, budget] {
            bands.all();
            if (budget)
                budget->giveBack();
        });
        ready = [&rows](int end) { return rows.awaitRows(end); };
    } else {
        ready = [&bands](int end) { return bands.decodeUpTo(end); };
    }
    bool written = false;
    bool declined = false;
    QString writeError;
    bool storage = false;
    try {
        written = drawAndEncode(job, frame, rows, ready, &writeError, &declined, &storage);
    } catch (...) {
        // The photo-at-a-time path meets the same trouble and reports it.
        written = false;
        declined = true;
        rows.abandon();
    }
    if (decoding.joinable())
        decoding.join();
    if (written)
        return StreamOutcome::Written;
    // Damage fails the photo here as it would on the photo-at-a-time path,
    // without decoding it a second time.
    const QString damage = decoder.damage();
    if (!damage.isEmpty()) {
        *error = damagedPhotoError(damage);
        return StreamOutcome::Failed;
    }
    // A file that could not be written is the one failure of its own; the
    // photo-at-a-time path would meet it too.
    if (declined || writeError.isEmpty())
        return StreamOutcome::Declined;
    *error = writeError;
    if (storageFailed)
        *storageFailed = storage;
    return StreamOutcome::Failed;
}
