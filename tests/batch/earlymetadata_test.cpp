// The markers a metadata writer gives back for a file of an output's markers
// alone are taken only when they still end in the output's own scan header,
// and the file is gone afterwards whatever the writer did.

#include "batch/earlymetadata.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The markers of a small JPEG, up to and including its scan header.
std::vector<unsigned char> jpegHeader()
{
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPEG"));
    const QByteArray file = buffer.data();
    const auto *data = reinterpret_cast<const unsigned char *>(file.constData());
    const size_t sos = scanHeaderOffset(data, size_t(file.size()));
    // Offset 0 stands for no scan header found; a real one can't be there, as a JPEG opens with
    // its start-of-image marker. EXPECT is used because ASSERT doesn't compile in a function that
    // returns a value.
    EXPECT_GT(sos, 0u);
    // The two length bytes are big-endian and count themselves but not the marker, hence the extra
    // 2. Lengths bytes 0 and 12 give an end of sos + 14.
    const size_t end = sos + 2 + (size_t(data[sos + 2]) << 8 | data[sos + 3]);
    return std::vector<unsigned char>(data, data + end);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns nothing so that ASSERT_TRUE can be used. Truncating matters for the case that writes
// back only 20 bytes: the old tail must not survive.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST(EarlyMetadata, TakesTheMarkersTheWriterGivesBackOnlyBeforeTheSameScanHeader)
{
    const std::vector<unsigned char> header = jpegHeader();
    const size_t sos = scanHeaderOffset(header.data(), header.size());
    const QByteArray own(reinterpret_cast<const char *>(header.data()), qsizetype(sos));
    // A complete comment segment: marker, then a length of 7 for its own two bytes and the five of
    // "hello". The size 9 is passed because the zero byte would end a plain C string early.
    const QByteArray comment("\xFF\xFE\x00\x07"
                             "hello",
                             9);

    struct Case {
        const char *name;
        std::function<void(const QString &)> writer;
        QByteArray expected; // empty: not taken
    };
    const Case cases[] = {
        {"a segment added after the start of image",
         [&](const QString &path) {
             QByteArray bytes = readAll(path);
             bytes.insert(2, comment);
             writeAll(path, bytes);
         },
         own.left(2) + comment + own.mid(2)},
        {"nothing changed", [](const QString &) {}, own},
        {"the file cut short", [&](const QString &path) { writeAll(path, own.left(20)); }, {}},
        {"another scan header",
         [&](const QString &path) {
             QByteArray bytes = readAll(path);
             // Changes the first component's id inside the scan header, so 1 becomes 16. Marker
             // and length stay as they were, so only comparing the contents can reveal the
             // difference.
             bytes[qsizetype(sos) + 5] = char(bytes[qsizetype(sos) + 5] ^ 0x11);
             writeAll(path, bytes);
         },
         {}},
        {"the file removed", [](const QString &path) { QFile::remove(path); }, {}},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString finalPath = dir.filePath(QStringLiteral("photo.jpg"));
        QString given;
        {
            // The inner scope destroys the object before the directory is checked. The path lives
            // outside it, so it can still be examined afterwards.
            EarlyMetadata metadata(finalPath, header, [&](const QString &path) {
                given = path;
                c.writer(path);
            });
            EXPECT_EQ(metadata.markers(), c.expected) << c.name;
            // Stays the length of the original markers even when the writer's version is turned
            // down.
            EXPECT_EQ(metadata.replaced(), sos) << c.name;
        }
        // Beside the output and with its extension, as ExifTool wants it.
        EXPECT_EQ(QFileInfo(given).absolutePath(), QFileInfo(finalPath).absolutePath()) << c.name;
        EXPECT_TRUE(given.endsWith(QStringLiteral(".jpg"))) << c.name;
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << c.name;
    }
}

TEST(EarlyMetadata, NothingStartsForMarkersThatDoNotEndInAScanHeader)
{
    std::vector<unsigned char> header = jpegHeader();
    // One byte short, the scan header's stated length now reaches past the end of the data.
    header.pop_back();
    QTemporaryDir dir;
    bool called = false;
    {
        EarlyMetadata metadata(dir.filePath(QStringLiteral("photo.jpg")), header,
                               [&](const QString &) { called = true; });
        EXPECT_TRUE(metadata.markers().isEmpty());
    }
    // Checked after the scope, so a call made as late as the destructor would count too.
    EXPECT_FALSE(called);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
