#include "batch/rowring.h"

#include <QThread>
#include <algorithm>
#include <sys/mman.h>
#include <vector>

namespace {

// Ring memory is mapped apart from the heap and kept for the next photo:
// rings of megabytes mixed with the heap's small blocks left holes that
// made a long batch's memory creep up.
struct Block {
    uchar *data = nullptr;
    size_t size = 0;
};

std::mutex keptMutex;
std::vector<Block> kept;

void unmap(const Block &block)
{
    munmap(block.data, block.size);
}

Block takeBlock(size_t size)
{
    {
        std::lock_guard<std::mutex> lock(keptMutex);
        auto best = kept.end();
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if (it->size >= size && it->size - size <= size / 2 &&
                (best == kept.end() || it->size < best->size))
                best = it;
        }
        if (best != kept.end()) {
            const Block block = *best;
            kept.erase(best);
            return block;
        }
        // Blocks no photo of this size can use would only pile up.
        const auto small = std::partition(kept.begin(), kept.end(),
                                          [size](const Block &b) { return b.size >= size; });
        std::for_each(small, kept.end(), unmap);
        kept.erase(small, kept.end());
    }
    void *data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return data == MAP_FAILED ? Block() : Block{static_cast<uchar *>(data), size};
}

void keepBlock(const Block &block)
{
    std::lock_guard<std::mutex> lock(keptMutex);
    // No more than photos run at once, with room to spare.
    const size_t limit = size_t(std::max(16, 2 * QThread::idealThreadCount()));
    if (kept.size() >= limit) {
        unmap(kept.front());
        kept.erase(kept.begin());
    }
    kept.push_back(block);
}

} // namespace

RowRing::~RowRing()
{
    if (m_pixels)
        keepBlock({m_pixels, m_pixelBytes});
}

bool RowRing::start(int width, int height)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bytesPerLine = qsizetype(width) * 4;
    const Block block = takeBlock(size_t(m_bytesPerLine) * kBandRows * kBands);
    m_pixels = block.data;
    m_pixelBytes = block.size;
    m_size = QSize(width, height);
    return m_pixels != nullptr;
}

uchar *RowRing::bandStart(int band)
{
    return m_pixels + qsizetype(band % kBands) * kBandRows * m_bytesPerLine;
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
