#pragma once
// Decodes a JPEG into a row ring (rowring.h) a band at a time, on whichever
// thread asks: a thread of its own that runs ahead of the rows' reader, or
// the reader itself, band by band, when no core is spare.

#include "batch/jpegcodec.h"
#include "batch/rowring.h"

struct BandDecoder {
    JpegRowDecoder &decoder;
    RowRing &ring;
    int height = 0;
    int decoded = 0;

    // The next band, published; false when the data is broken or the other
    // side stopped.
    bool next();
    // Every band, then the verdict.
    void all();
    // For a reader that decodes itself: rows [0, end) decoded, the verdict
    // given once the last band is; false when decoding failed.
    bool decodeUpTo(int end);
};
