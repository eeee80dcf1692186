/*
 * Packs an absolute path and its kind into bytes and unpacks the path again. The layout is a
 * header line, a kind line, then the UTF-8 path running to the end; both directions answer
 * unusable input with an empty result.
 */
#include "document/filereference.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

constexpr char header[] = "orlisk-reference 1\n";
constexpr char fileKind[] = "file\n";
constexpr char folderKind[] = "folder\n";

} // namespace

QByteArray FileReference::create(const QString &path, Kind kind)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return QByteArray();
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!QDir::isAbsolutePath(absolute))
        return QByteArray();
    QByteArray bytes(header);
    bytes += kind == Folder ? folderKind : fileKind;
    bytes += absolute.toUtf8();
    return bytes;
}

QString FileReference::resolve(const QByteArray &bytes)
{
    if (!bytes.startsWith(header))
        return QString();
    // sizeof counts the terminating NUL of the literal, hence the 1 taken off.
    QByteArray rest = bytes.mid(qsizetype(sizeof(header) - 1));
    if (rest.startsWith(fileKind))
        rest.remove(0, qsizetype(sizeof(fileKind) - 1));
    else if (rest.startsWith(folderKind))
        rest.remove(0, qsizetype(sizeof(folderKind) - 1));
    else
        return QString();
    if (rest.isEmpty() || rest.contains('\0'))
        return QString();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Assigning to a QString runs the decoding, so hasError is meaningful only after this line.
    const QString path = decoder(rest);
    if (decoder.hasError() || !QDir::isAbsolutePath(path))
        return QString();
    return QDir::cleanPath(path);
}
