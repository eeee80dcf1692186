#include "batch/memorybudget.h"

#include "batch/bytepath.h"
#include "batch/photodecoder.h"
#include "batch/photoformat.h"
#include "batch/regularfile.h"
#include "batch/resourcelimits.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>

namespace {

// The decoded photo, the rendered copy with its watermarks, the scaled copy
// and the encoder's buffers: about three 32-bit images of the photo's size.
constexpr int64_t kBytesPerPixel = 12;
// For files whose header gives no size (they will most likely fail early).
constexpr int64_t kUnknownPhotoBytes = int64_t(64) << 20;
constexpr int64_t kMinimumCapacity = int64_t(256) << 20;
// Developing a raw holds at once its sensor samples (2 bytes a pixel, more
// for some sensors), LibRaw's working image (8), its 16-bit bitmap (6) and
// our 8-bit copy (4): more than the rest of the pipeline needs.
constexpr int64_t kRawBytesPerPixel = 20;

} // namespace

MemoryBudget::MemoryBudget(int64_t capacityBytes) : m_capacity(std::max<int64_t>(capacityBytes, 1))
{
}

bool MemoryBudget::acquire(int64_t index, int64_t bytes)
{
    bytes = std::max<int64_t>(bytes, 0);
    std::unique_lock<std::mutex> lock(m_mutex);
    auto ticket = m_waiting.insert(index);
    m_changed.wait(lock, [&] {
        if (m_aborted)
            return true;
        if (*m_waiting.begin() != index)
            return false;
        return m_inUse == 0 || m_inUse + bytes <= m_capacity;
    });
    m_waiting.erase(ticket);
    if (m_aborted) {
        m_changed.notify_all();
        return false;
    }
    m_inUse += bytes;
    m_peak = std::max(m_peak, m_inUse);
    // The next waiter in line may fit as well.
    m_changed.notify_all();
    return true;
}

void MemoryBudget::release(int64_t bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_inUse = std::max<int64_t>(m_inUse - std::max<int64_t>(bytes, 0), 0);
    }
    m_changed.notify_all();
}

void MemoryBudget::abort()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_aborted = true;
    }
    m_changed.notify_all();
}

void MemoryBudget::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aborted = false;
    m_peak = m_inUse;
}

int64_t MemoryBudget::inUse() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_inUse;
}

int MemoryBudget::waiting() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_waiting.size());
}

int64_t MemoryBudget::peak() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_peak;
}

int64_t MemoryBudget::defaultCapacity()
{
    return capacityFor(processResourceLimits());
}

int64_t MemoryBudget::capacityFor(const ResourceLimits &limits)
{
    // The system's free memory, or what the cgroup's limit leaves if less:
    // a pod must not plan for the node's memory.
    int64_t available = limits.availableMemory();
    if (available <= 0)
        available = int64_t(4) << 30;
    return std::max(available / 2, kMinimumCapacity);
}

int64_t MemoryBudget::estimatePhotoBytes(const QString &entryPath, int reduction)
{
    const QString path = openablePath(entryPath);
    // A FIFO would block the reader; the photo's work refuses it at once.
    if (!isReadableRegularFile(path))
        return kUnknownPhotoBytes;
    // Qt's reader would give a raw's preview size, if any.
    if (detectPhotoFormat(path) == PhotoFormat::Raw) {
        const QSize size = photoPixelSize(path);
        const int64_t pixels = int64_t(size.width()) * size.height();
        return size.isEmpty() || pixels > kMaxPhotoPixels ? kUnknownPhotoBytes
                                                          : pixels * kRawBytesPerPixel;
    }
    QImageReader reader(path);
    QSize size = reader.size();
    // Qt has no reader for HEIF, AVIF or JPEG XL; the decoders' own headers
    // tell their size.
    if (!size.isValid())
        size = photoPixelSize(path);
    if (!size.isValid() || size.isEmpty())
        return kUnknownPhotoBytes;
    const int64_t pixels = int64_t(size.width()) * int64_t(size.height());
    // The decoder refuses such a photo before allocating anything; holding its
    // share would only keep other photos waiting.
    if (pixels > kMaxPhotoPixels)
        return kUnknownPhotoBytes;
    // Only the JPEG decoder scales while decoding; every other photo comes
    // whole whatever reduction was asked for. The output of a reduced photo
    // is at most its decoded size.
    if (reader.format() != "jpeg" || (reduction != 2 && reduction != 4 && reduction != 8))
        return pixels * kBytesPerPixel;
    const int64_t width = (size.width() + reduction - 1) / reduction;
    const int64_t height = (size.height() + reduction - 1) / reduction;
    return width * height * kBytesPerPixel;
}
