#include "batch/outputfile.h"

#include "batch/bytepath.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr char kPrefix[] = ".orlisk-";
// Room left in a file name for the private prefix and for the
// "_exiftool_tmp" ExifTool puts beside a file it edits.
constexpr int kLongestKeptName = 200;

// A process ID means something only on its own machine; folders shared by
// several machines (the shards of one run on NFS) hold private files of
// processes that this one cannot see.
QString processTag()
{
    return QString::number(::getpid()) + QLatin1Char('.') + machineTag();
}

QString privateName(const QString &finalName)
{
    QString tail = finalName;
    // The private name is opened through Qt, which cannot hold a byte that
    // is not UTF-8; only the final name has it (see commit()).
    if (tail.toUtf8().size() > kLongestKeptName || holdsRawBytes(tail)) {
        const QString suffix = QFileInfo(finalName).suffix();
        tail = suffix.isEmpty() || suffix.size() > 16 ? QString() : QLatin1Char('.') + suffix;
    }
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString random;
    for (int i = 0; i < 8; ++i)
        random += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(36)]);
    return QLatin1String(kPrefix) + processTag() + QLatin1Char('-') + random + QLatin1Char('-') +
           tail;
}

QString systemReason(int error)
{
    return qt_error_string(error);
}

} // namespace

// A file device whose every write is whole or remembered as failed. The file
// engine returns a short count without an error when the disk fills up part
// way through a write, which encoders do not check; writing the rest at once
// turns that into the system's reason ("No space left on device"). After a
// failure the rest is dropped while the encoder is told all went well: the
// PNG and TIFF libraries leave their error paths by long jumps that leak, and
// finishWriting() reports the failure all the same. Writes go to the
// descriptor itself, so that the system's error number is the one the write
// got: the file engine keeps only its text.
class OutputFile::Device : public QFile {
public:
    explicit Device(const QString &path) : QFile(path) {}

    bool failedWrite() const { return m_error != 0; }
    int systemError() const { return m_error; }

protected:
    qint64 writeData(const char *data, qint64 len) override
    {
        qint64 done = 0;
        while (m_error == 0 && done < len) {
            const ssize_t n = ::write(handle(), data + done, size_t(len - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                m_error = n < 0 ? errno : ENOSPC;
            done += std::max<qint64>(n, 0);
        }
        return len;
    }

private:
    int m_error = 0;
};

bool isStorageError(int systemError)
{
    return systemError == ENOSPC || systemError == EDQUOT || systemError == EROFS ||
           systemError == EIO;
}

OutputFile::OutputFile(const QString &finalPath) : m_finalPath(finalPath) {}

OutputFile::~OutputFile()
{
    discard();
}

QString OutputFile::failed(const QString &what, int systemError) const
{
    m_systemError = systemError;
    const QString reason = systemReason(systemError);
    m_reason = reason;
    // Whole sentences, so that a translation can word each one its own way.
    const QString sentence =
        what == QLatin1String("created")
            ? QCoreApplication::translate("OutputFile", "The output file %1 cannot be created: %2")
            : QCoreApplication::translate("OutputFile", "The output file %1 cannot be written: %2");
    return sentence.arg(QFileInfo(m_finalPath).fileName(), reason);
}

bool OutputFile::open(QString *error)
{
    discard();
    m_systemError = 0;
    m_reason.clear();
    const QFileInfo target(m_finalPath);
    const QDir folder = target.absoluteDir();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = folder.filePath(privateName(target.fileName()));
        // O_EXCL: a name another process happens to hold is never shared.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            *error = failed(QStringLiteral("created"), errno);
            return false;
        }
        auto device = std::make_unique<Device>(path);
        // The descriptor stays ours, so that closing it tells its own error.
        if (!device->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                          QFileDevice::DontCloseHandle)) {
            ::close(fd);
            ::unlink(QFile::encodeName(path).constData());
            *error = failed(QStringLiteral("created"), EBADF);
            return false;
        }
        m_temporaryPath = path;
        m_device = std::move(device);
        return true;
    }
    *error = failed(QStringLiteral("created"), EEXIST);
    return false;
}

QIODevice *OutputFile::device()
{
    return m_device.get();
}

QString OutputFile::writeError() const
{
    return m_device && m_device->failedWrite() ? systemReason(m_device->systemError()) : QString();
}

bool OutputFile::finishWriting(QString *error)
{
    if (!m_device || !m_device->isOpen()) {
        *error = failed(QStringLiteral("written"), EBADF);
        return false;
    }
    if (m_device->failedWrite()) {
        *error = failed(QStringLiteral("written"), m_device->systemError());
        return false;
    }
    const int fd = m_device->handle();
    // A file renamed into place must survive a crash of the system as well.
    if (::fdatasync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        *error = failed(QStringLiteral("written"), errno);
        return false;
    }
    m_device->close();
    // A file system that writes late (NFS) may tell its failure only here.
    if (::close(fd) != 0 && errno != EINTR) {
        *error = failed(QStringLiteral("written"), errno);
        return false;
    }
    return true;
}

bool OutputFile::commit(QString *error)
{
    if (m_device && m_device->isOpen() && !finishWriting(error))
        return false;
    if (m_temporaryPath.isEmpty() || std::rename(QFile::encodeName(m_temporaryPath).constData(),
                                                 bytesOfPath(m_finalPath).constData()) != 0) {
        *error = failed(QStringLiteral("written"), m_temporaryPath.isEmpty() ? ENOENT : errno);
        return false;
    }
    m_committed = true;
    m_device.reset();
    return true;
}

bool OutputFile::commitWithoutReplacing(const QString &path, bool *taken, QString *error)
{
    *taken = false;
    if (m_device && m_device->isOpen() && !finishWriting(error))
        return false;
    const QByteArray from = QFile::encodeName(m_temporaryPath);
    const QByteArray to = bytesOfPath(path);
    int result =
        ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the flag: a hard link is never made over a file.
        result = ::link(from.constData(), to.constData());
        if (result == 0)
            ::unlink(from.constData());
    }
    if (result != 0) {
        if (errno == EEXIST) {
            *taken = true;
            return false;
        }
        *error = failed(QStringLiteral("written"), errno);
        return false;
    }
    m_finalPath = path;
    m_committed = true;
    m_device.reset();
    return true;
}

void OutputFile::discard()
{
    if (m_device && m_device->isOpen()) {
        const int fd = m_device->handle();
        m_device->close();
        ::close(fd);
    }
    m_device.reset();
    if (!m_committed && !m_temporaryPath.isEmpty()) {
        QFile::remove(m_temporaryPath);
        // ExifTool's own scratch file, if it stopped half way.
        QFile::remove(m_temporaryPath + QStringLiteral("_exiftool_tmp"));
    }
    m_temporaryPath.clear();
    m_committed = false;
}

bool storageRefuses(const QString &folder, qint64 bytes)
{
    const QString path = QDir(folder).filePath(privateName(QStringLiteral("room")));
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return isStorageError(errno);
    // Where the file system cannot reserve blocks, the C library writes them.
    const int error = ::posix_fallocate(fd, 0, std::max<qint64>(bytes, 1));
    ::unlink(name.constData());
    ::close(fd);
    return isStorageError(error);
}

QString machineTag()
{
    static const QString tag = QString::fromLatin1(
        QCryptographicHash::hash(QSysInfo::machineHostName().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(8));
    return tag;
}

void sweepAbandonedOutputs(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QLatin1String(kPrefix) + QLatin1Char('*')},
                      QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const int start = int(sizeof(kPrefix)) - 1;
        const int dash = name.indexOf(QLatin1Char('-'), start);
        const QStringList owner = name.mid(start, dash - start).split(QLatin1Char('.'));
        // Files of other machines are theirs to sweep.
        if (owner.size() != 2 || owner[1] != machineTag())
            continue;
        bool ok = false;
        const qint64 pid = owner[0].toLongLong(&ok);
        if (!ok || pid <= 0 || pid == ::getpid())
            continue;
        // Only a process that is gone for certain: a live one may be writing.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        QFile::remove(dir.filePath(name));
    }
}
