/*
 * Lists a folder through the POSIX calls, where names are plain bytes, and keeps the regular files
 * whose path is not UTF-8 and whose extension is wanted. collect() calls itself for subfolders and
 * gathers everything in one Walk, which carries the settings down and the results up. Entries that
 * cannot be read are passed over without an error.
 */
#include "batch/undecodablephotos.h"

#include "batch/bytepath.h"

#include <algorithm>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>

namespace {

bool isUtf8(const QByteArray &name)
{
    return !holdsRawBytes(pathFromBytes(name));
}

bool hasExtension(const QByteArray &name, const QStringList &extensions)
{
    const int dot = name.lastIndexOf('.');
    // A dot at the start marks a hidden file, so ".jpg" has no extension, while "a.b.JPG" has
    // ".jpg".
    if (dot <= 0)
        return false;
    const QString extension = QString::fromUtf8(name.mid(dot)).toLower();
    return extensions.contains(extension);
}

struct Walk {
    bool recursive = false;
    QStringList extensions;
    std::optional<struct stat> excluded;
    QStringList found;
};

bool isExcluded(const Walk &walk, const struct stat &folder)
{
    // Device and inode identify the folder however its path is spelled.
    return walk.excluded && walk.excluded->st_dev == folder.st_dev &&
           walk.excluded->st_ino == folder.st_ino;
}

void collect(const QByteArray &folder, bool folderUndecodable, Walk &walk)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    // The names are read in full and the directory closed before any descent, so nesting does not
    // pile up open descriptors.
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
        // stat() follows links, so a linked photo counts as a file; only linked folders are kept
        // out, by the lstat() below.
        if (::stat(path.constData(), &info) != 0)
            continue;
        // One undecodable folder name makes every path below it undecodable, even where the file's
        // own name is plain ASCII.
        const bool undecodable = folderUndecodable || !isUtf8(name);
        if (S_ISDIR(info.st_mode)) {
            // As a folder import does: linked folders are not followed, and
            // the outputs of an earlier run are no photos.
            struct stat link {};
            if (walk.recursive && ::lstat(path.constData(), &link) == 0 && !S_ISLNK(link.st_mode) &&
                !isExcluded(walk, info))
                collect(path, undecodable, walk);
        } else if (S_ISREG(info.st_mode) && undecodable && hasExtension(name, walk.extensions)) {
            walk.found.append(pathFromBytes(path));
        }
    }
}

} // namespace

QStringList photosWithUndecodableNames(const QString &folder, bool recursive,
                                       const QString &extensions, const QString &excluded)
{
    QStringList wanted;
    for (const QString &extension : extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        wanted << extension.trimmed().toLower();
    Walk walk{recursive, wanted, {}, {}};
    struct stat info {};
    // An excluded folder that does not exist yet excludes nothing.
    if (!excluded.isEmpty() && ::stat(bytesOfPath(excluded).constData(), &info) == 0)
        walk.excluded = info;
    collect(bytesOfPath(folder), holdsRawBytes(folder), walk);
    return walk.found;
}
