/*
 * A JPEG's markers are closed off as a small file, handed to a callback on another thread and read
 * back when it is done. The constructor sets `finished` only once that file is completely written,
 * and markers() takes a valid future as the sign that there is something to read.
 */
#include "batch/earlymetadata.h"

#include "batch/outputfile.h"

#include <QFile>
#include <cstring>

// Hops over segments by their big-endian lengths, which count their own two bytes: a segment at 2
// with length 16 puts the next at 20.
size_t scanHeaderOffset(const unsigned char *data, size_t size)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return 0;
    for (size_t i = 2; i + 4 <= size;) {
        if (data[i] != 0xFF)
            return 0;
        if (data[i + 1] == 0xFF) { // fill byte
            ++i;
            continue;
        }
        if (data[i + 1] == 0xDA)
            return i;
        const size_t length = size_t(data[i + 2]) << 8 | data[i + 3];
        if (length < 2)
            return 0;
        i += 2 + length;
    }
    return 0;
}

namespace {

size_t segmentEnd(const unsigned char *data, size_t size, size_t at)
{
    if (at + 4 > size)
        return 0;
    const size_t end = at + 2 + (size_t(data[at + 2]) << 8 | data[at + 3]);
    return end <= size ? end : 0;
}

} // namespace

EarlyMetadata::EarlyMetadata(const QString &finalPath, const std::vector<unsigned char> &header,
                             const std::function<void(const QString &path)> &finish)
    : file(std::make_unique<OutputFile>(finalPath))
{
    scanHeaderAt = scanHeaderOffset(header.data(), header.size());
    const size_t end = segmentEnd(header.data(), header.size(), scanHeaderAt);
    QString error;
    // A scan header that is cut short or not the last segment leaves `finished` unset, so
    // markers() returns an empty array.
    if (scanHeaderAt == 0 || end != header.size() || !file->open(&error))
        return;
    scanHeader.assign(header.begin() + std::ptrdiff_t(scanHeaderAt), header.end());
    std::vector<unsigned char> bytes = header;
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    const auto size = qint64(bytes.size());
    if (file->device()->write(reinterpret_cast<const char *>(bytes.data()), size) != size ||
        !file->finishWriting(&error)) {
        scanHeader.clear();
        return;
    }
    finished = std::async(std::launch::async, finish, file->temporaryPath());
}

EarlyMetadata::~EarlyMetadata()
{
    // Waiting here, before the members are destroyed, keeps the file in place while `finish` works
    // on it.
    if (finished.valid())
        finished.wait();
}

QByteArray EarlyMetadata::markers()
{
    if (!finished.valid())
        return QByteArray();
    // get() rethrows what `finish` threw and invalidates the future, so a second call returns an
    // empty array.
    finished.get();
    QFile back(file->temporaryPath());
    if (!back.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray markers = back.readAll();
    const auto *data = reinterpret_cast<const unsigned char *>(markers.constData());
    const size_t size = size_t(markers.size());
    const size_t at = scanHeaderOffset(data, size);
    const size_t end = segmentEnd(data, size, at);
    // The coded data depends on its scan header, so that must return byte for byte; comparing
    // sizes first keeps memcmp in bounds.
    if (at == 0 || end == 0 || end - at != scanHeader.size() ||
        std::memcmp(data + at, scanHeader.data(), scanHeader.size()) != 0)
        return QByteArray();
    return markers.left(qsizetype(at));
}
