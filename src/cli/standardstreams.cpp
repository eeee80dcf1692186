/*
 * Moves a photo between the standard streams and files on disk, one chunk at a time, so memory use
 * does not grow with the photo. Input goes to a scratch file that gets its final name once its
 * first bytes have told the format; output is copied from a finished file straight to the
 * descriptor.
 */
#include "cli/standardstreams.h"

#include "batch/photoformat.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr qint64 kChunk = qint64(1) << 20;

QString systemReason()
{
    // errno is overwritten by later failing calls, so this must run right after the call that
    // failed.
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

QString readStandardInputPhoto(const QString &folder, QString *error)
{
    QFile in;
    if (!in.open(STDIN_FILENO, QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read standard input: %1").arg(in.errorString());
        return QString();
    }
    // The extension is not known until bytes have been read, so the data starts under an interim
    // name.
    const QString partial = folder + QStringLiteral("/stdin.part");
    QFile out(partial);
    if (!out.open(QIODevice::WriteOnly)) {
        *error =
            QStringLiteral("Cannot keep the photo from standard input: %1").arg(out.errorString());
        return QString();
    }
    QByteArray head;
    qint64 total = 0;
    while (true) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty())
            break;
        // A pipe may deliver less than asked for, so the head can take several chunks to fill.
        if (head.size() < kPhotoFormatHeadBytes)
            head += chunk.left(kPhotoFormatHeadBytes - head.size());
        if (out.write(chunk) != chunk.size()) {
            *error = QStringLiteral("Cannot keep the photo from standard input: %1")
                         .arg(out.errorString());
            return QString();
        }
        total += chunk.size();
    }
    // QFile buffers its writes; flushing here lets a full disk be reported before the file is
    // renamed.
    if (!out.flush()) {
        *error =
            QStringLiteral("Cannot keep the photo from standard input: %1").arg(out.errorString());
        return QString();
    }
    out.close();
    if (total == 0) {
        *error = QStringLiteral("Standard input held no photo.");
        return QString();
    }
    QString extension = canonicalExtension(detectPhotoFormat(head));
    if (extension.isEmpty())
        extension = QStringLiteral("bin");
    const QString path = folder + QStringLiteral("/stdin.") + extension;
    // QFile::rename does not overwrite: a file already at `path` makes this fail.
    if (!QFile::rename(partial, path)) {
        *error = QStringLiteral("Cannot keep the photo from standard input.");
        return QString();
    }
    return path;
}

bool copyToStandardOutput(const QString &path, QString *error)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the output %1: %2").arg(path, in.errorString());
        return false;
    }
    while (true) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty())
            break;
        const char *data = chunk.constData();
        qint64 left = chunk.size();
        while (left > 0) {
            // write() may accept only part of the data, so the loop advances by what was taken and
            // offers the rest again.
            const ssize_t written = ::write(STDOUT_FILENO, data, size_t(left));
            // A signal arrived before anything was written; the same bytes are tried again.
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                *error = QStringLiteral("Cannot write to standard output: %1").arg(systemReason());
                return false;
            }
            data += written;
            left -= written;
        }
    }
    return true;
}
