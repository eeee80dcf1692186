/*
 * Writes a byte array so that the target changes only at the final commit, and reads a file whole
 * up to a size limit. Both tell failure by their return value and give the reason only when the
 * caller passes an error string.
 */
#include "document/atomicfile.h"

#include <QFile>
#include <QSaveFile>

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<QByteArray> readWholeFile(const QString &path, QString *error, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    if (file.size() > limit) {
        if (error)
            *error = QStringLiteral("file too large");
        return std::nullopt;
    }
    // Asking for one byte past the limit catches a file that grew after the size check or reported
    // too small a size.
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit || file.error() != QFileDevice::NoError) {
        if (error)
            *error = bytes.size() > limit ? QStringLiteral("file too large") : file.errorString();
        return std::nullopt;
    }
    return bytes;
}
