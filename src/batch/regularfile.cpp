/*
 * Tells whether a path leads to a regular file by opening it and asking the open descriptor for
 * its type. The result is empty when it does and opens for reading, and otherwise a translated
 * sentence saying what stands in the way.
 */
#include "batch/regularfile.h"

#include "batch/visiblepath.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// O_NOCTTY keeps a terminal device from becoming the process's controlling terminal, and O_CLOEXEC
// keeps the descriptor out of programs started meanwhile.
QString regularFileProblem(const QString &path)
{
    // O_NONBLOCK: opening a FIFO with no writer returns at once instead of
    // waiting for one; the descriptor is only looked at, never read.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int reason = errno;
        if (reason == ENOENT)
            return QCoreApplication::translate("PhotoPipeline", "The photo %1 no longer exists.")
                .arg(visiblePath(path));
        return QCoreApplication::translate("PhotoPipeline", "The photo %1 cannot be read: %2")
            .arg(visiblePath(path), qt_error_string(reason));
    }
    struct stat status {};
    const bool statted = ::fstat(fd, &status) == 0;
    // Read before close, which can overwrite errno; it means something only when fstat failed.
    const int reason = errno;
    ::close(fd);
    if (!statted)
        return QCoreApplication::translate("PhotoPipeline", "The photo %1 cannot be read: %2")
            .arg(visiblePath(path), qt_error_string(reason));
    // A folder can be opened read-only without an error, so it is caught here. Symbolic links were
    // followed by open, so the type is the target's.
    if (!S_ISREG(status.st_mode))
        return QCoreApplication::translate("PhotoPipeline",
                                           "The photo %1 is not a regular file (a %2).")
            .arg(visiblePath(path),
                 S_ISFIFO(status.st_mode)
                     ? QCoreApplication::translate("PhotoPipeline", "named pipe")
                 : S_ISCHR(status.st_mode)
                     ? QCoreApplication::translate("PhotoPipeline", "character device")
                 : S_ISBLK(status.st_mode)
                     ? QCoreApplication::translate("PhotoPipeline", "block device")
                 : S_ISSOCK(status.st_mode) ? QCoreApplication::translate("PhotoPipeline", "socket")
                 : S_ISDIR(status.st_mode)
                     ? QCoreApplication::translate("PhotoPipeline", "folder")
                     : QCoreApplication::translate("PhotoPipeline", "special file"));
    return QString();
}
