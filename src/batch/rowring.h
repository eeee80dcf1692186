#pragma once
// The rows of a photo between its decoding and the drawing and encoding that
// follow, kept in a ring of a few bands: a photo in flight holds a few
// megabytes, still in cache when they are read again, instead of its whole
// decoded size. Both sides may run on one thread, in turn, or on two, where
// the waits keep the decoder at most a ring ahead of the encoder.

#include <QImage>
#include <QSize>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class RowRing {
public:
    static constexpr int kBandRows = 64;

    RowRing() = default;
    ~RowRing();
    RowRing(const RowRing &) = delete;
    RowRing &operator=(const RowRing &) = delete;

    // Before either side uses it: room for rows of `width` pixels; false
    // when the memory cannot be had.
    bool start(int width, int height);
    // The memory the ring holds.
    int64_t bytes() const { return int64_t(m_pixelBytes); }

    // Decoding side. rowForWriting() for every row in order, publish() after
    // each band's last row, finish() always, last: `clean` says whether the
    // rows were good. rowForWriting() waits for the band's place to be free
    // and gives null when the other side has stopped.
    uchar *rowForWriting(int row);
    void publish(int rows);
    void finish(bool clean);

    // Other side. Each await blocks until it can answer.
    // Whether rows [0, rows) are decoded; false when decoding failed first.
    bool awaitRows(int rows);
    // The band holding `row` as an image of kBandRows rows (fewer for the last
    // band), whose first row is the band's first row.
    QImage band(int row);
    // Rows [0, rows) are no longer needed; their places may be reused.
    void release(int rows);
    // Stops the decoding side; nothing more will be read.
    void abandon();
    // Whether decoding ended clean.
    bool awaitFinish();

private:
    uchar *bandStart(int band);

    static constexpr int kBands = 3;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    uchar *m_pixels = nullptr;
    size_t m_pixelBytes = 0;
    QSize m_size;
    qsizetype m_bytesPerLine = 0;
    int m_rows = 0;     // decoded
    int m_released = 0; // done with
    bool m_abandoned = false;
    bool m_finished = false;
    bool m_clean = false;
};
