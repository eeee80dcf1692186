#include "batch/rowring.h"

#include <algorithm>
#include <new>

bool RowRing::start(const QSize &size, const QColorSpace &colorSpace)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        try {
            m_bytesPerLine = qsizetype(size.width()) * 4;
            m_pixels.resize(size_t(m_bytesPerLine) * kBandRows * kBands);
        } catch (const std::bad_alloc &) {
            m_finished = true;
            m_clean = false;
        }
        m_size = size;
        m_colorSpace = colorSpace;
        m_started = !m_finished;
    }
    m_changed.notify_all();
    return m_started;
}

uchar *RowRing::bandStart(int band)
{
    return m_pixels.data() + qsizetype(band % kBands) * kBandRows * m_bytesPerLine;
}

uchar *RowRing::rowForWriting(int row)
{
    const int band = row / kBandRows;
    std::unique_lock<std::mutex> lock(m_mutex);
    // The band kBands before this one shares its place.
    const int needReleased = (band - kBands + 1) * kBandRows;
    m_changed.wait(lock, [&] { return m_abandoned || m_released >= needReleased; });
    if (m_abandoned)
        return nullptr;
    return bandStart(band) + qsizetype(row % kBandRows) * m_bytesPerLine;
}

void RowRing::publish(int rows)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_rows = rows;
    }
    m_changed.notify_all();
}

void RowRing::finish(bool clean)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = true;
        m_clean = clean;
    }
    m_changed.notify_all();
}

QSize RowRing::awaitStart(QColorSpace *colorSpace)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_started || m_finished; });
    if (!m_started)
        return {};
    *colorSpace = m_colorSpace;
    return m_size;
}

bool RowRing::awaitRows(int rows)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this, rows] { return m_rows >= rows || m_finished; });
    // Rows published before a failure are no more usable than the rest.
    return m_finished ? m_clean && m_rows >= rows : true;
}

QImage RowRing::band(int row)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int band = row / kBandRows;
    const int rows = std::min(kBandRows, m_size.height() - band * kBandRows);
    // Opaque RGB32 pixels are already the premultiplied ones drawing takes.
    return QImage(bandStart(band), m_size.width(), rows, m_bytesPerLine,
                  QImage::Format_ARGB32_Premultiplied);
}

void RowRing::release(int rows)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = std::max(m_released, rows);
    }
    m_changed.notify_all();
}

void RowRing::abandon()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_abandoned = true;
    }
    m_changed.notify_all();
}

bool RowRing::awaitFinish()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_finished; });
    return m_clean;
}
