#include "batch/streamedresize.h"

#include "batch/imageencoder.h"
#include "batch/jpegcodec.h"
#include "batch/photodecoder.h"
#include "rendering/lanczostaps.h"
#include "rendering/photofilters.h"
#include "rendering/reducedrendering.h"
#include "rendering/watermarklayout.h"

#include <QIODevice>
#include <algorithm>
#include <vector>

namespace {

constexpr int kDecodeRows = 4; // what the row decoder hands out at a time
constexpr int kBandRows = 64;  // output rows filtered and drawn on together

// Source rows decoded and filtered across into a ring just tall enough for
// the vertical filter's taps, and output rows filtered down from it.
class RowResampler {
public:
    RowResampler(JpegRowDecoder &decoder, const QSize &source, const QSize &target)
        : m_decoder(decoder), m_source(source), m_width(target.width()),
          m_across(lanczosTaps(source.width(), target.width(),
                               double(target.width()) / source.width(), 0, true)),
          m_down(lanczosTaps(source.height(), target.height(),
                             double(target.height()) / source.height(), 0, true)),
          // Output row y needs source rows first[y] .. first[y] + count - 1;
          // decoding in groups runs up to kDecodeRows - 1 past them.
          m_ringRows(m_down.count + kDecodeRows),
          m_decoded(size_t(kDecodeRows) * size_t(source.width()) * 4),
          m_ring(size_t(m_ringRows) * size_t(m_width) * 4), m_rows(size_t(m_down.count) + 1)
    {
    }

    int64_t bytes() const { return int64_t(m_decoded.size() + m_ring.size() * sizeof(int16_t)); }

    // Output row `y`, rows in order; false when the photo cannot be decoded.
    bool row(int y, uint32_t *out)
    {
        const int first = m_down.first[size_t(y)];
        if (!filteredUpTo(first + m_down.count))
            return false;
        for (int k = 0; k < m_down.count; ++k)
            m_rows[size_t(k)] = ringRow(first + k);
        m_rows[size_t(m_down.count)] = m_rows[size_t(m_down.count) - 1];
        lanczosFilterRowDown(m_down, y, m_rows.data(), m_width, true, out);
        return true;
    }

    // Decodes the rows no output row needed, which the decoder wants read
    // before it can tell the file was sound.
    bool readRest() { return filteredUpTo(m_source.height()); }

private:
    int16_t *ringRow(int sourceRow)
    {
        return m_ring.data() + size_t(sourceRow % m_ringRows) * size_t(m_width) * 4;
    }

    bool filteredUpTo(int end)
    {
        const size_t stride = size_t(m_source.width()) * 4;
        while (m_filtered < end) {
            const int count = std::min(kDecodeRows, m_source.height() - m_filtered);
            uchar *rows[kDecodeRows];
            for (int i = 0; i < count; ++i)
                rows[i] = m_decoded.data() + size_t(i) * stride;
            if (count <= 0 || !m_decoder.read(rows, count))
                return false;
            for (int i = 0; i < count; ++i)
                lanczosFilterRowAcross(m_across, rows[i], m_width, ringRow(m_filtered + i));
            m_filtered += count;
        }
        return true;
    }

    JpegRowDecoder &m_decoder;
    const QSize m_source;
    const int m_width;
    const LanczosTaps m_across;
    const LanczosTaps m_down;
    const int m_ringRows;
    std::vector<uchar> m_decoded;
    std::vector<int16_t> m_ring;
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

StreamOutcome writeStreamedResize(const StreamedResize &job, QString *error, int64_t *heldBytes)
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

    RowResampler resampler(decoder, source, target);
    QImage band(target.width(), std::min(kBandRows, target.height()), QImage::Format_RGB32);
    if (band.isNull())
        return StreamOutcome::Declined;
    const PhotoLayout layout = layoutPlainPhoto(QSizeF(source), job.watermarks, job.context);
    const QList<ReducedMark> marks = reducedMarks(target, source, job.watermarks, layout.views);
    if (heldBytes)
        *heldBytes = resampler.bytes() + band.sizeInBytes() + marksBytes(marks);

    int produced = 0;
    int bandTop = 0;
    bool broken = false;
    JpegRowGate gate;
    gate.rowsReady = [&](int needed) {
        if (needed <= produced)
            return produced;
        bandTop = produced;
        const int end = std::min(target.height(), bandTop + kBandRows);
        for (int y = bandTop; y < end; ++y) {
            if (!resampler.row(y, reinterpret_cast<uint32_t *>(band.scanLine(y - bandTop)))) {
                broken = true;
                return -1;
            }
        }
        // The last band is shorter: the filter takes only rows of the photo.
        QImage rows(band.bits(), band.width(), end - bandTop, band.bytesPerLine(),
                    QImage::Format_RGB32);
        if (job.filterNumber != 0)
            ApplyFilterToRows(job.filterNumber, rows, bandTop, target);
        // Opaque RGB32 pixels are already the premultiplied ones drawing takes.
        rows.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
        drawReducedMarks(rows, bandTop, marks);
        produced = end;
        return end;
    };
    gate.row = [&](int row) { return band.constScanLine(row - bandTop); };
    bool declined = false;
    QString writeError;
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
                declined = !resampler.readRest() || !decoder.finish();
                return !declined;
            },
            &writeError, job.beforeCommit);
    } catch (...) {
        // The photo-at-a-time path meets the same trouble and reports it.
        return StreamOutcome::Declined;
    }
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
    return StreamOutcome::Failed;
}
