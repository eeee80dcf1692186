/*
 * Turns file names between bytes and QString and answers questions about the paths. Decoding tries
 * a UTF-8 sequence at each position and falls back to one code unit for one byte; encoding works
 * back from those units. holdsRawBytes() then picks the way for opening, canonical paths and URLs:
 * a path without raw bytes goes to Qt as it is, one with them goes as bytes to the system's calls,
 * or to Qt through a symbolic link. The existence tests call stat() for either kind. The table of
 * links is the state shared between calls, and a mutex guards it.
 */
#include "batch/bytepath.h"

#include "batch/scratchfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A raw byte is held as 0xDC00 plus its value. Bytes below 0x80 are UTF-8 by themselves, so the
// range starts at 0x80.
constexpr char16_t kFirstRawByte = 0xDC80;
constexpr char16_t kLastRawByte = 0xDCFF;

bool isRawByte(QChar c)
{
    return c.unicode() >= kFirstRawByte && c.unicode() <= kLastRawByte;
}

// The length of the well-formed UTF-8 sequence at `i`, or 0 (overlong forms,
// surrogates and values above U+10FFFF are not well-formed).
int sequenceAt(const QByteArray &s, qsizetype i)
{
    const auto byte = [&](qsizetype k) { return k < s.size() ? uchar(s.at(k)) : 0u; };
    const uint b0 = byte(i);
    if (b0 < 0x80)
        return 1;
    int length = 0;
    char32_t value = 0;
    char32_t lowest = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        value = b0 & 0x1F;
        lowest = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        value = b0 & 0x0F;
        lowest = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        value = b0 & 0x07;
        lowest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name does not count, so its bytes are taken one at a
    // time.
    if (i + length > s.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        const uint b = byte(i + k);
        if ((b & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (b & 0x3F);
    }
    // C0 80 gives 0, below the 0x80 a two-byte form must reach, so it is overlong. ED B2 80 would
    // give U+DC80, the unit that stands for the raw byte 80; refused here, it is kept as three raw
    // bytes.
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

bool statAt(const QString &path, struct stat *info)
{
    // stat() follows symbolic links, so a link counts as what it points to, and a dangling one as
    // not there.
    return ::stat(bytesOfPath(path).constData(), info) == 0;
}

// The stand-in's name: the shown name, or the extension alone when showing
// the bytes makes the name too long for a file system.
QString standInName(const QString &path)
{
    const QString name = withRawBytesShown(QFileInfo(path).fileName());
    // A raw byte takes four characters when shown, so a name of 100 such bytes grows to 400.
    if (name.toUtf8().size() <= 200)
        return name;
    const QString suffix = QFileInfo(name).suffix();
    return suffix.isEmpty() || suffix.size() > 16 ? QStringLiteral("photo")
                                                  : QStringLiteral("photo.") + suffix;
}

} // namespace

QString pathFromBytes(const QByteArray &bytes)
{
    QString path;
    path.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = sequenceAt(bytes, i);
        if (length == 0) {
            // Steps on by one byte, so that the next byte gets its own try: E2 82 41 becomes
            // U+DCE2, U+DC82 and "A".
            path += QChar(char16_t(0xDC00 + uchar(bytes.at(i))));
            ++i;
            continue;
        }
        path += QString::fromUtf8(bytes.constData() + i, length);
        i += length;
    }
    return path;
}

QByteArray bytesOfPath(const QString &path)
{
    if (!holdsRawBytes(path))
        return path.toUtf8();
    QByteArray bytes;
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!isRawByte(path.at(i)))
            continue;
        bytes += QStringView(path).mid(start, i - start).toUtf8();
        bytes += char(path.at(i).unicode() - 0xDC00);
        start = i + 1;
    }
    return bytes + QStringView(path).mid(start).toUtf8();
}

bool holdsRawBytes(const QString &path)
{
    return std::any_of(path.cbegin(), path.cend(), isRawByte);
}

QString withRawBytesShown(const QString &text)
{
    if (!holdsRawBytes(text))
        return text;
    // Raw bytes are 0x80 or more, so they take two hex digits: U+DCE9 is shown as \xE9.
    QString shown;
    for (const QChar c : text) {
        if (isRawByte(c))
            shown += QStringLiteral("\\x") +
                     QString::number(c.unicode() - 0xDC00, 16).toUpper().rightJustified(2, u'0');
        else
            shown += c;
    }
    return shown;
}

QString openablePath(const QString &path)
{
    if (!holdsRawBytes(path))
        return path;
    static std::mutex mutex;
    static QHash<QString, QString> links;
    static int made = 0;
    // Held while the link is made, so that two threads asking for the same path get one link. A
    // failure is not remembered: the next call tries again, under a new number.
    std::lock_guard<std::mutex> lock(mutex);
    if (const auto known = links.constFind(path); known != links.cend())
        return *known;
    const QString scratch = privateScratchFolder();
    if (scratch.isEmpty())
        return QString();
    // A folder of its own for each link, so that two names that show alike
    // never meet.
    const QString folder = scratch + QStringLiteral("/byte-names/%1").arg(++made);
    if (!QDir().mkpath(folder))
        return QString();
    const QString link = folder + QLatin1Char('/') + standInName(path);
    // The system resolves a relative link target from the link's own folder, so the target must be
    // absolute.
    const QString target = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path;
    if (::symlink(bytesOfPath(target).constData(), QFile::encodeName(link).constData()) != 0)
        return QString();
    links.insert(path, link);
    return link;
}

bool pathExists(const QString &path)
{
    struct stat info {};
    return statAt(path, &info);
}

bool isFileAt(const QString &path)
{
    struct stat info {};
    return statAt(path, &info) && S_ISREG(info.st_mode);
}

bool isFolderAt(const QString &path)
{
    struct stat info {};
    return statAt(path, &info) && S_ISDIR(info.st_mode);
}

QString canonicalPathOf(const QString &path)
{
    if (!holdsRawBytes(path))
        return QFileInfo(path).canonicalFilePath();
    char resolved[PATH_MAX];
    // Fails for a path that does not exist, which gives an empty result as canonicalFilePath()
    // does.
    if (!::realpath(bytesOfPath(path).constData(), resolved))
        return QString();
    return pathFromBytes(QByteArray(resolved));
}

QString localPathOfUrl(const QUrl &url)
{
    if (!url.isLocalFile())
        return QString();
    // A file on another host (file://server/share) keeps Qt's own form.
    if (!url.host().isEmpty())
        return url.toLocalFile();
    // The fully encoded path is plain ASCII, so toLatin1() loses nothing, and %E9 comes back as
    // the byte E9.
    const QString kept =
        pathFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    return holdsRawBytes(kept) ? kept : url.toLocalFile();
}

QUrl urlOfPath(const QString &path)
{
    if (!holdsRawBytes(path))
        return QUrl::fromLocalFile(path);
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path;
    return QUrl::fromEncoded("file://" + bytesOfPath(absolute).toPercentEncoding("/"));
}
