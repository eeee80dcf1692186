#include "cli/folderproblem.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Each missing folder from the top down, so the failing step gives the
// errno of the folder that could not be made rather than of its child.
int makeFolders(const QByteArray &path)
{
    struct stat info {};
    if (::stat(path.constData(), &info) == 0)
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;
    const int slash = path.lastIndexOf('/');
    if (slash > 0) {
        if (const int above = makeFolders(path.left(slash)))
            return above;
    }
    if (::mkdir(path.constData(), 0777) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

} // namespace

QString outputFolderProblem(const QString &folder)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    if (const int error = makeFolders(path))
        return systemReason(error);
    // access() answers for root too on a read-only file system; a folder
    // root may write despite its mode bits is writable for this program.
    if (::access(path.constData(), W_OK | X_OK) != 0)
        return systemReason(errno);
    return QString();
}
