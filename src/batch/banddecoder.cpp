/*
 * Reads JPEG rows straight into the ring's own memory, publishing each band once it is complete,
 * and closes the ring with a verdict at the end or on failure.
 */
#include "batch/banddecoder.h"

#include <algorithm>

bool BandDecoder::next()
{
    const int end = std::min(height, decoded + RowRing::kBandRows);
    // The last group may be short: 10 rows left in a band go as 4, 4 and 2.
    for (int y = decoded; y < end; y += 4) {
        uchar *rows[4];
        const int count = std::min(4, end - y);
        for (int i = 0; i < count; ++i) {
            rows[i] = ring.rowForWriting(y + i);
            if (!rows[i])
                return false;
        }
        if (!decoder.read(rows, count))
            return false;
    }
    decoded = end;
    ring.publish(end);
    return true;
}

void BandDecoder::all()
{
    bool ok = true;
    while (ok && decoded < height)
        ok = next();
    ring.finish(ok && decoder.finish());
}

bool BandDecoder::decodeUpTo(int end)
{
    // The verdict is given once, by the call that decodes the last band.
    const bool wasDecoded = decoded == height;
    while (decoded < end) {
        if (!next()) {
            ring.finish(false);
            return false;
        }
    }
    if (decoded == height && !wasDecoded)
        ring.finish(decoder.finish());
    return true;
}
