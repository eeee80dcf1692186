#include "cli/bytename.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// The length of the UTF-8 sequence at `i`, or 0 when the byte there does not
// start a well-formed one (overlong forms, surrogates and values above
// U+10FFFF are not well-formed).
int sequenceAt(const QByteArray &s, int i, char32_t *codePoint)
{
    const auto byte = [&](int k) { return k < s.size() ? uchar(s.at(k)) : 0u; };
    const uint b0 = byte(i);
    if (b0 < 0x80) {
        *codePoint = b0;
        return 1;
    }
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
    if (i + length > s.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        const uint b = byte(i + k);
        if ((b & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (b & 0x3F);
    }
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *codePoint = value;
    return length;
}

QString hexByte(uchar b)
{
    return QStringLiteral("\\x") +
           QString::number(b, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

bool hasExtension(const QByteArray &name, const QStringList &extensions)
{
    const int dot = name.lastIndexOf('.');
    if (dot <= 0)
        return false;
    const QString extension = QString::fromUtf8(name.mid(dot)).toLower();
    return extensions.contains(extension);
}

void collect(const QByteArray &folder, bool recursive, bool folderUndecodable,
             const QStringList &extensions, QList<QByteArray> &found)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const QByteArray &name : std::as_const(names)) {
        const QByteArray path = folder + '/' + name;
        struct stat info {};
        if (::stat(path.constData(), &info) != 0)
            continue;
        const bool undecodable = folderUndecodable || !isUtf8Name(name);
        if (S_ISDIR(info.st_mode)) {
            // As a folder import does: linked folders are not followed.
            struct stat link {};
            if (recursive && ::lstat(path.constData(), &link) == 0 && !S_ISLNK(link.st_mode))
                collect(path, recursive, undecodable, extensions, found);
        } else if (S_ISREG(info.st_mode) && undecodable && hasExtension(name, extensions)) {
            found.append(path);
        }
    }
}

} // namespace

bool isUtf8Name(const QByteArray &bytes)
{
    char32_t codePoint = 0;
    for (int i = 0; i < bytes.size();) {
        const int length = sequenceAt(bytes, i, &codePoint);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

QString shownName(const QByteArray &bytes)
{
    QString text;
    char32_t codePoint = 0;
    for (int i = 0; i < bytes.size();) {
        const int length = sequenceAt(bytes, i, &codePoint);
        if (length == 0) {
            text += hexByte(uchar(bytes.at(i)));
            ++i;
            continue;
        }
        text += QString::fromUtf8(bytes.mid(i, length));
        i += length;
    }
    return text;
}

QByteArray jsonStringOfBytes(const QByteArray &bytes)
{
    QByteArray json = "\"";
    char32_t codePoint = 0;
    for (int i = 0; i < bytes.size();) {
        const int length = sequenceAt(bytes, i, &codePoint);
        if (length == 0) {
            json += "\\udc" + QByteArray::number(uchar(bytes.at(i)), 16).rightJustified(2, '0');
            ++i;
            continue;
        }
        if (codePoint == '"' || codePoint == '\\') {
            json += '\\';
            json += char(codePoint);
        } else if (codePoint < 0x20) {
            json += "\\u00" + QByteArray::number(uint(codePoint), 16).rightJustified(2, '0');
        } else {
            json += bytes.mid(i, length);
        }
        i += length;
    }
    return json + '"';
}

QList<QByteArray> photosWithUndecodableNames(const QByteArray &folder, bool recursive,
                                             const QString &extensions)
{
    QStringList wanted;
    for (const QString &extension : extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        wanted << extension.trimmed().toLower();
    QList<QByteArray> found;
    collect(folder, recursive, !isUtf8Name(folder), wanted, found);
    return found;
}

QList<QByteArray> takeUndecodableInputs(const QList<QByteArray> &arguments, QStringList &inputs,
                                        bool recursive, const QString &extensions)
{
    QList<QByteArray> found;
    for (const QByteArray &raw : arguments) {
        struct stat info {};
        if (isUtf8Name(raw) || ::stat(raw.constData(), &info) != 0 ||
            !inputs.removeOne(QString::fromLocal8Bit(raw)))
            continue;
        const QByteArray path =
            raw.startsWith('/') ? raw : QFile::encodeName(QDir::currentPath()) + '/' + raw;
        if (S_ISDIR(info.st_mode))
            found += photosWithUndecodableNames(path, recursive, extensions);
        else
            found.append(path);
    }
    return found;
}
