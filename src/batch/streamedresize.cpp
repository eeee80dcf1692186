#include "batch/streamedresize.h"

#include "batch/banddecoder.h"
#include "batch/imageencoder.h"
#include "batch/jpegcodec.h"
#include "batch/photodecoder.h"
#include "rendering/corebudget.h"
#include "rendering/invisiblemark.h"
#include "rendering/lanczostaps.h"
#include "rendering/photofilters.h"
#include "rendering/reducedrendering.h"
#include "rendering/watermarklayout.h"

#include <QIODevice>
#include <algorithm>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kBandRows = 64; // output rows filtered and drawn on together

// Source rows decoded and filtered across into a ring just tall enough for
// the vertical filter's taps, and output rows filtered down from it.
class RowResampler {
public:
    // `decodedUpTo(end)` makes rows [0, end) of `ring` decoded, or fails.
    RowResampler(RowRing &ring, std::function<bool(int end)> decodedUpTo, const QSize &source,
                 const QSize &target)
        : m_ring(ring), m_decodedUpTo(std::move(decodedUpTo)), m_source(source),
          m_width(target.width()),
          m_across(lanczosTaps(source.width(), target.width(),
                               double(target.width()) / source.width(), 0, true)),
          m_down(lanczosTaps(source.height(), target.height(),
                             double(target.height()) / source.height(), 0, true)),
          // Output row y needs source rows first[y] .. first[y] + count - 1.
          m_ringRows(m_down.count + 1), m_filteredRows(size_t(m_ringRows) * size_t(m_width) * 4),
          m_rows(size_t(m_down.count) + 1)
    {
    }

    int64_t bytes() const { return int64_t(m_filteredRows.size() * sizeof(int16_t)); }

    // Output row `y`, rows in order; false when the photo cannot be decoded.
    bool row(int y, uint32_t *out)
    {
        const int first = m_down.first[size_t(y)];
        if (!filteredUpTo(first + m_down.count))
            return false;
        for (int k = 0; k < m_down.count; ++k)
            m_rows[size_t(k)] = filteredRow(first + k);
        m_rows[size_t(m_down.count)] = m_rows[size_t(m_down.count) - 1];
        lanczosFilterRowDown(m_down, y, m_rows.data(), m_width, true, out);
        return true;
    }

    // Waits for the rows no output row needed, which the decoder reads
    // before it can tell whether the file was sound.
    bool readRest()
    {
        m_ring.release(m_source.height());
        return m_decodedUpTo(m_source.height());
    }

private:
    int16_t *filteredRow(int sourceRow)
    {
        return m_filteredRows.data() + size_t(sourceRow % m_ringRows) * size_t(m_width) * 4;
    }

    // Decoded rows are filtered across as the output rows need them; a band
    // of decoded rows goes back to the ring once all of it is filtered.
    bool filteredUpTo(int end)
    {
        while (m_filtered < end) {
            const int bandTop = m_filtered / RowRing::kBandRows * RowRing::kBandRows;
            const int bandEnd = std::min(m_source.height(), bandTop + RowRing::kBandRows);
            if (!m_decodedUpTo(bandEnd))
                return false;
            const QImage band = m_ring.band(m_filtered);
            const int stop = std::min(bandEnd, end);
            for (; m_filtered < stop; ++m_filtered)
                lanczosFilterRowAcross(m_across, band.constScanLine(m_filtered - bandTop), m_width,
                                       filteredRow(m_filtered));
            if (m_filtered == bandEnd)
                m_ring.release(bandEnd);
        }
        return true;
    }

    RowRing &m_ring;
    const std::function<bool(int end)> m_decodedUpTo;
    const QSize m_source;
    const int m_width;
    const LanczosTaps m_across;
    const LanczosTaps m_down;
    const int m_ringRows;
    std::vector<int16_t> m_filteredRows;
    std::vector<const int16_t *> m_rows;
    int m_filtered = 0;
};

int64_t marksBytes(const QList<ReducedMark> &marks)
{
    int64_t bytes = 0;
    for (const ReducedMark &mark : marks)
        bytes += mark.image.sizeInBytes();
    return bytes;
}

} // namespace

StreamOutcome writeStreamedResize(const StreamedResize &job, QString *error, int64_t *heldBytes,
                                  double *threads, bool *storageFailed)
{
    const QSize source = job.context.pixelSize;
    const QSize &target = job.target;
    if (!(job.dpi > 0) || source.isEmpty() || target.isEmpty() || target.width() > source.width() ||
        target.height() > source.height())
        return StreamOutcome::Declined;
    JpegRowDecoder decoder(job.sourcePath);
    if (!decoder.start() || decoder.size() != source) {
        if (decoder.damage().isEmpty())
            return StreamOutcome::Declined;
        *error = damagedPhotoError(decoder.damage());
        return StreamOutcome::Failed;
    }
    JpegFrame frame;
    frame.size = target;
    frame.colorSpace = decoder.colorSpace();
    frame.dotsPerMeterX = dotsPerMeterForDpi(job.dpi);
    frame.dotsPerMeterY = frame.dotsPerMeterX;

    // With a mark, rows reach the encoder only once marked, a few cells
    // behind the drawing, so the bands take turns in a ring of three.
    const bool marking = !job.invisibleMark.isEmpty();
    if (marking && !canStreamMark(target, job.invisibleMark))
        return StreamOutcome::Declined;
    InvisibleMarkBands marker(target, job.invisibleMark);
    const int bandsHeld = marking ? 3 : 1;
    QImage band(target.width(), std::min(bandsHeld * kBandRows, target.height()),
                QImage::Format_RGB32);
    if (band.isNull())
        return StreamOutcome::Declined;
    const auto bandRow = [&band](int row) {
        return (row % (3 * kBandRows)) % std::max(1, band.height());
    };
    const PhotoLayout layout = layoutPlainPhoto(QSizeF(source), job.watermarks, job.context);
    const QList<ReducedMark> marks = reducedMarks(target, source, job.watermarks, layout.views);
    RowRing decodedRows;
    if (!decodedRows.start(source.width(), source.height()))
        return StreamOutcome::Declined;
    BandDecoder bands{decoder, decodedRows, source.height()};
    std::function<bool(int)> decodedUpTo;
    // Everything that may throw is made before the decoding thread starts.
    RowResampler resampler(
        decodedRows, [&decodedUpTo](int end) { return decodedUpTo(end); }, source, target);
    if (heldBytes)
        *heldBytes =
            decodedRows.bytes() + resampler.bytes() + band.sizeInBytes() + marksBytes(marks);

    int produced = 0;
    int marked = 0;
    bool broken = false;
    JpegRowGate gate;
    gate.rowsReady = [&](int needed) {
        while ((marking ? marked : produced) < needed) {
            const int bandTop = produced;
            const int end = std::min(target.height(), bandTop + kBandRows);
            uchar *top = band.scanLine(bandRow(bandTop));
            for (int y = bandTop; y < end; ++y) {
                if (!resampler.row(y, reinterpret_cast<uint32_t *>(band.scanLine(bandRow(y))))) {
                    broken = true;
                    return -1;
                }
            }
            // The last band is shorter: the filter takes only rows of the photo.
            QImage rows(top, band.width(), end - bandTop, band.bytesPerLine(),
                        QImage::Format_RGB32);
            if (job.filterNumber != 0)
                ApplyFilterToRows(job.filterNumber, rows, bandTop, target);
            // Opaque RGB32 pixels are already the premultiplied ones drawing takes.
            rows.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
            drawReducedMarks(rows, bandTop, marks);
            produced = end;
            if (marking) {
                marker.measure(rows, bandTop);
                // The rows now marked may start in the band before.
                for (const int stop = marker.markableEnd(); marked < stop;) {
                    const int first = bandRow(marked);
                    const int count = std::min(stop - marked, kBandRows - first % kBandRows);
                    QImage part(band.scanLine(first), band.width(), count, band.bytesPerLine(),
                                QImage::Format_ARGB32_Premultiplied);
                    marker.mark(part, marked);
                    marked += count;
                }
            }
        }
        return marking ? marked : produced;
    };
    gate.row = [&](int row) { return band.constScanLine(bandRow(row)); };
    // With a core to spare, decoding runs beside the filtering, drawing and
    // encoding, which takes the photo's time from the sum of both to about
    // the larger.
    std::thread decoding;
    CoreBudget *budget = CoreBudget::current();
    if (!budget || budget->takeSpare()) {
        decoding = std::thread([&bands, budget] {
            bands.all();
            if (budget)
                budget->giveBack();
        });
        decodedUpTo = [&decodedRows](int end) { return decodedRows.awaitRows(end); };
        if (threads)
            *threads = 2;
    } else {
        decodedUpTo = [&bands](int end) { return bands.decodeUpTo(end); };
    }
    // Lets the decoding thread go when drawing or encoding stopped first.
    const auto stopDecoding = [&decodedRows, &decoding] {
        decodedRows.abandon();
        if (decoding.joinable())
            decoding.join();
    };
    bool declined = false;
    QString writeError;
    bool storage = false;
    bool written = false;
    try {
        written = writeFileAtomically(
            job.filePath,
            [&](QIODevice *device, QString *encodeError) {
                if (!encodeJpegRows(frame, job.quality, device, encodeError, gate)) {
                    declined = encodeError->isEmpty();
                    return false;
                }
                // The rows are only usable once the whole file decoded clean.
                declined = !resampler.readRest() || !decodedRows.awaitFinish();
                return !declined;
            },
            &writeError, job.beforeCommit, &storage);
    } catch (...) {
        // The photo-at-a-time path meets the same trouble and reports it.
        stopDecoding();
        return StreamOutcome::Declined;
    }
    stopDecoding();
    if (written)
        return StreamOutcome::Written;
    const QString damage = decoder.damage();
    if (!damage.isEmpty()) {
        *error = damagedPhotoError(damage);
        return StreamOutcome::Failed;
    }
    if (broken || declined || writeError.isEmpty())
        return StreamOutcome::Declined;
    *error = writeError;
    if (storageFailed)
        *storageFailed = storage;
    return StreamOutcome::Failed;
}
