/*
 * Looks for signs of camera raw data in a TIFF's directories and stops at the first one.
 * DirectoryWalk takes the byte order from the file header, then works through a queue of directory
 * offsets with their nesting depth. Reading one directory either settles the answer or appends its
 * subdirectories and its successor to that queue. number() depends on the byte order found in the
 * header, so the header has to be read before anything else is decoded. Limits on directories,
 * entries and nesting bound the work for a damaged file.
 */
#include "batch/tiffrawcheck.h"

#include <QIODevice>
#include <QList>
#include <QSet>
#include <cstdint>

namespace {

constexpr uint16_t kCompressionTag = 259;
constexpr uint16_t kPhotometricTag = 262;
constexpr uint16_t kSubIfdsTag = 330;
constexpr uint16_t kDngVersionTag = 50706;

constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;
constexpr uint16_t kTypeIfd = 13;

// Bounds that no real file comes near but that keep a hostile one (loops,
// millions of entries) cheap.
constexpr int kMostDirectories = 64;
// At 12 bytes an entry, this caps the read of one directory at 1024 * 12 + 4 = 12292 bytes.
constexpr int kMostEntries = 1024;
constexpr int kMostSubDirectories = 16;
constexpr int kDeepestSubDirectory = 2;

bool isRawPhotometric(uint32_t value)
{
    return value == 32803     // colour filter array
           || value == 34892; // linear raw
}

// Compression codes that only camera makers' raw formats use.
bool isRawCompression(uint32_t value)
{
    switch (value) {
    case 32767: // Sony ARW
    case 32769: // Nikon and Epson packed
    case 32770: // Samsung SRW
    case 34713: // Nikon NEF compressed
    case 65000: // Kodak DC
    case 65535: // Pentax PEF
        return true;
    default:
        return false;
    }
}

class DirectoryWalk {
public:
    explicit DirectoryWalk(QIODevice &device) : m_device(device) {}

    bool holdsRaw()
    {
        QByteArray header = readAt(0, 8);
        if (header.size() < 8)
            return false;
        // The big-endian mark has a NUL in its middle, so it is built with an explicit length of
        // 4; as a plain literal it would end after "MM".
        if (header.startsWith("II*\0"))
            m_littleEndian = true;
        else if (header.startsWith(QByteArray("MM\0*", 4)))
            m_littleEndian = false;
        else
            return false;
        QList<std::pair<uint32_t, int>> pending{{number(header, 4, 4), 0}};
        QSet<uint32_t> seen;
        // Each distinct offset is visited once, so directories that point back at each other end
        // the walk instead of repeating it.
        while (!pending.isEmpty() && seen.size() < kMostDirectories) {
            const auto [offset, depth] = pending.takeFirst();
            // Offset 0 marks the end of a directory chain, and 1 to 7 would lie inside the 8-byte
            // header.
            if (offset < 8 || seen.contains(offset))
                continue;
            seen.insert(offset);
            if (directoryHoldsRaw(offset, depth, &pending))
                return true;
        }
        return false;
    }

private:
    QByteArray readAt(qint64 offset, qint64 length)
    {
        // May return fewer bytes than asked for, or none past the end; callers check the size
        // before they decode.
        if (offset >= m_device.size() || !m_device.seek(offset))
            return QByteArray();
        return m_device.read(length);
    }

    uint32_t number(const QByteArray &bytes, int offset, int size) const
    {
        // The caller guarantees that offset + size lies within `bytes` and that size is at most 4.
        // The bytes 01 00 give 1 in a little-endian file and 256 in a big-endian one.
        const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData() + offset);
        uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= uint32_t(p[i]) << (8 * (m_littleEndian ? i : size - 1 - i));
        return value;
    }

    // The first value of an entry of SHORT or LONG type.
    uint32_t firstValue(const QByteArray &entry) const
    {
        // A SHORT fills only the first two bytes of the 4-byte value field. Read as four bytes in
        // a big-endian file, 00 01 00 00 would give 65536 instead of 1.
        const uint16_t type = uint16_t(number(entry, 2, 2));
        return type == kTypeShort ? number(entry, 8, 2) : number(entry, 8, 4);
    }

    void queueSubDirectories(const QByteArray &entry, int depth,
                             QList<std::pair<uint32_t, int>> *pending)
    {
        const uint16_t type = uint16_t(number(entry, 2, 2));
        const uint32_t count = number(entry, 4, 4);
        // Directories at depth 0 and 1 may queue children, so depth 2 is the deepest one visited.
        if ((type != kTypeLong && type != kTypeIfd) || count == 0 || depth >= kDeepestSubDirectory)
            return;
        const int listed = int(std::min<uint32_t>(count, kMostSubDirectories));
        // A single offset is stored in the entry itself; with two or more, the field holds the
        // position of the list.
        if (count == 1) {
            pending->append({number(entry, 8, 4), depth + 1});
            return;
        }
        const QByteArray offsets = readAt(number(entry, 8, 4), qint64(listed) * 4);
        // A list cut off by the end of the file still yields its complete offsets.
        for (int i = 0; i + 4 <= offsets.size(); i += 4)
            pending->append({number(offsets, i, 4), depth + 1});
    }

    bool directoryHoldsRaw(uint32_t offset, int depth, QList<std::pair<uint32_t, int>> *pending)
    {
        const QByteArray countBytes = readAt(offset, 2);
        if (countBytes.size() < 2)
            return false;
        const int count = int(number(countBytes, 0, 2));
        if (count == 0 || count > kMostEntries)
            return false;
        const QByteArray entries = readAt(offset + 2, qint64(count) * 12 + 4);
        // The four bytes of the next offset may be missing: the entries are still examined, and
        // the chain just ends here.
        if (entries.size() < count * 12)
            return false;
        for (int i = 0; i < count; ++i) {
            const QByteArray entry = entries.mid(i * 12, 12);
            const uint16_t tag = uint16_t(number(entry, 0, 2));
            // Counts only in the main chain, not in a subdirectory.
            if (tag == kDngVersionTag && depth == 0)
                return true;
            if (tag == kPhotometricTag && isRawPhotometric(firstValue(entry)))
                return true;
            if (tag == kCompressionTag && isRawCompression(firstValue(entry)))
                return true;
            if (tag == kSubIfdsTag)
                queueSubDirectories(entry, depth, pending);
        }
        // The next directory is a sibling, so it keeps this one's depth and does not use up the
        // nesting limit.
        if (entries.size() >= count * 12 + 4)
            pending->append({number(entries, count * 12, 4), depth});
        return false;
    }

    QIODevice &m_device;
    bool m_littleEndian = true;
};

} // namespace

bool tiffHoldsCameraRaw(QIODevice &device)
{
    // The walk jumps between offsets, which a sequential device cannot do. The device's position
    // is not restored afterwards.
    if (!device.isOpen() || device.isSequential())
        return false;
    return DirectoryWalk(device).holdsRaw();
}
