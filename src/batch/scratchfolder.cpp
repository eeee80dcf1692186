#include "batch/scratchfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Removes the folder at exit; static, so it runs however main returns.
struct OwnFolder {
    QString path;
    ~OwnFolder()
    {
        if (!path.isEmpty())
            QDir(path).removeRecursively();
    }
};

bool processIsGone(const QString &name)
{
    bool ok = false;
    const qint64 pid = name.toLongLong(&ok);
    return ok && pid > 0 && pid != ::getpid() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// The user's folder for every process's scratch folder, only theirs.
QString userFolder()
{
    const QString path =
        QDir::tempPath() + QStringLiteral("/orlisk-scratch-%1").arg(qulonglong(::getuid()));
    const QByteArray native = QFile::encodeName(path);
    ::mkdir(native.constData(), 0700);
    struct stat info {};
    // Someone else's folder, or one others may write to, is not used.
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & 0077) != 0)
        return QString();
    return path;
}

} // namespace

QString privateScratchFolder()
{
    static std::mutex mutex;
    static OwnFolder own;
    std::lock_guard<std::mutex> lock(mutex);
    if (!own.path.isEmpty() && QFileInfo(own.path).isDir())
        return own.path;
    const QString parent = userFolder();
    if (parent.isEmpty())
        return QString();
    QDir folders(parent);
    for (const QString &name : folders.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (processIsGone(name))
            QDir(folders.filePath(name)).removeRecursively();
    }
    const QString path = folders.filePath(QString::number(::getpid()));
    if (!QDir().mkpath(path))
        return QString();
    ::chmod(QFile::encodeName(path).constData(), 0700);
    own.path = path;
    return path;
}
