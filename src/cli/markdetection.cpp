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

} // namespace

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
        const QByteArray named = bytesOfPath(path);
        if (!reading.readable) {
            std::fprintf(stderr, "orlisk-batch: %s: %s\n",
                         visiblePath(path).toLocal8Bit().constData(),
                         withRawBytesShown(reading.error).toLocal8Bit().constData());
            std::printf("%s\t-\n", named.constData());
            status = kUnreadable;
            continue;
        }
        if (reading.text) {
            std::printf("%s\t%s\n", named.constData(), reading.text->toUtf8().constData());
        } else {
            std::printf("%s\t-\n", named.constData());
            if (status == kAllMarked)
                status = kSomeUnmarked;
        }
        std::fflush(stdout);
    }
    return status;
}
