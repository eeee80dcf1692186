#include "cli/markdetection.h"

#include "batch/markreader.h"
#include "cli/batchcommand.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <cstdio>

namespace {

constexpr int kAllMarked = 0;
constexpr int kSomeUnmarked = 1;
constexpr int kUnreadable = 2;

// The photos of `folder` whose extension is in the ";"-separated list, in
// name order.
QStringList folderPhotos(const QString &folder, const QString &extensions, bool recursive)
{
    QStringList filters;
    for (const QString &ext : extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        filters.append(QLatin1Char('*') +
                       (ext.startsWith(QLatin1Char('.')) ? ext : QLatin1Char('.') + ext));
    QStringList photos;
    QDirIterator it(folder, filters, QDir::Files | QDir::Readable,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext())
        photos.append(it.next());
    photos.sort();
    return photos;
}

} // namespace

int runMarkDetection(const BatchCommand &command)
{
    int status = kAllMarked;
    QStringList photos;
    for (const QString &input : command.inputs) {
        if (QFileInfo(input).isDir())
            photos += folderPhotos(input, command.extensions, command.recursive);
        else
            photos.append(input);
    }
    for (const QString &path : photos) {
        const MarkFileReading reading = readMarkFromFile(path);
        const QByteArray shown = QDir::toNativeSeparators(path).toLocal8Bit();
        if (!reading.readable) {
            std::fprintf(stderr, "orlisk-batch: %s: %s\n", shown.constData(),
                         reading.error.toLocal8Bit().constData());
            std::printf("%s\t-\n", shown.constData());
            status = kUnreadable;
            continue;
        }
        if (reading.text) {
            std::printf("%s\t%s\n", shown.constData(), reading.text->toUtf8().constData());
        } else {
            std::printf("%s\t-\n", shown.constData());
            if (status == kAllMarked)
                status = kSomeUnmarked;
        }
        std::fflush(stdout);
    }
    return status;
}
