#include "cli/markdetection.h"

#include "batch/bytepath.h"
#include "batch/markreader.h"
#include "batch/undecodablephotos.h"
#include "batch/visiblepath.h"
#include "cli/batchcommand.h"

#include <QDir>
#include <QDirIterator>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kAllMarked = 0;
constexpr int kSomeUnmarked = 1;
constexpr int kUnreadable = 2;

// The photos of `folder` whose extension is in the ";"-separated list, in
// the order of their names' bytes. Qt's listing passes over names that are
// not UTF-8, and cannot list a folder so named at all: those are found
// apart.
QStringList folderPhotos(const QString &folder, const QString &extensions, bool recursive)
{
    QStringList dotted;
    for (const QString &ext : extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        dotted.append(ext.startsWith(QLatin1Char('.')) ? ext : QLatin1Char('.') + ext);
    QStringList photos;
    if (!holdsRawBytes(folder)) {
        QStringList filters;
        for (const QString &ext : std::as_const(dotted))
            filters.append(QLatin1Char('*') + ext);
        QDirIterator it(folder, filters, QDir::Files | QDir::Readable,
                        recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        while (it.hasNext())
            photos.append(it.next());
    }
    photos += photosWithUndecodableNames(folder, recursive, dotted.join(QLatin1Char(';')));
    std::sort(photos.begin(), photos.end(),
              [](const QString &a, const QString &b) { return bytesOfPath(a) < bytesOfPath(b); });
    return photos;
}

MarkFileReading readMark(const QString &path)
{
    const QString readable = openablePath(path);
    if (readable.isEmpty())
        return MarkFileReading{false, QStringLiteral("No link to the photo could be made."), {}};
    MarkFileReading reading = readMarkFromFile(readable);
    // The reason names the photo, not the link it was read through.
    if (readable != path)
        reading.error.replace(readable, path);
    return reading;
}

bool isControlByte(char c)
{
    return static_cast<unsigned char>(c) < 0x20 || c == '\x7f';
}

} // namespace

QByteArray detectionField(const QByteArray &bytes)
{
    if (!bytes.startsWith('"') && std::none_of(bytes.begin(), bytes.end(), isControlByte))
        return bytes;
    QByteArray quoted("\"");
    for (const char c : bytes) {
        switch (c) {
        case '\t':
            quoted += "\\t";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '"':
            quoted += "\\\"";
            break;
        default:
            if (isControlByte(c))
                quoted += "\\x" + QByteArray::number(static_cast<unsigned char>(c), 16)
                                      .toUpper()
                                      .rightJustified(2, '0');
            else
                quoted += c;
        }
    }
    return quoted + '"';
}

int runMarkDetection(const BatchCommand &command)
{
    int status = kAllMarked;
    QStringList photos;
    for (const QString &input : command.inputs) {
        if (isFolderAt(input))
            photos += folderPhotos(input, command.extensions, command.recursive);
        else
            photos.append(input);
    }
    for (const QString &path : photos) {
        const MarkFileReading reading = readMark(path);
        // Standard output names the file by its own bytes, as a listing of
        // the folder does, so that a script can open it; messages show the
        // bytes that are not UTF-8 as \xE9.
        const QByteArray named = detectionField(bytesOfPath(path));
        if (!reading.readable) {
            std::fprintf(stderr, "orlisk-batch: %s: %s\n",
                         visiblePath(path).toLocal8Bit().constData(),
                         withRawBytesShown(reading.error).toLocal8Bit().constData());
            std::printf("%s\t-\n", named.constData());
            status = kUnreadable;
            continue;
        }
        if (reading.text) {
            // A mark written elsewhere may hold what --mark refuses; "-"
            // stands for no mark.
            const QByteArray text = reading.text->toUtf8();
            std::printf("%s\t%s\n", named.constData(),
                        (text == "-" ? QByteArray("\"-\"") : detectionField(text)).constData());
        } else {
            std::printf("%s\t-\n", named.constData());
            if (status == kAllMarked)
                status = kSomeUnmarked;
        }
        std::fflush(stdout);
    }
    return status;
}
