#include "batch/exiftooltransfer.h"

#include "batch/exiftoolarguments.h"
#include "batch/exiftoolprocess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtDebug>

#include <algorithm>

ExifToolTransfer::ExifToolTransfer(const QString &executable, int maxProcesses)
    : m_executable(executable.isEmpty() ? findExecutable() : executable)
{
    if (!m_executable.isEmpty() && !QFileInfo(m_executable).isExecutable())
        m_executable.clear();
    // Each process is a perl interpreter doing mostly file I/O; a handful keeps
    // up with the encoders without crowding the machine.
    m_maxProcesses =
        maxProcesses > 0 ? maxProcesses : std::clamp(QThread::idealThreadCount() / 2, 1, 8);
}

ExifToolTransfer::~ExifToolTransfer()
{
    waitForAll();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (QThread *worker : m_workers) {
        worker->wait();
        delete worker;
    }
}

QString ExifToolTransfer::findExecutable()
{
    const QString bundled =
        QCoreApplication::applicationDirPath() + QStringLiteral("/Exif/exiftool");
    if (QFileInfo(bundled).isExecutable())
        return bundled;
    return QStandardPaths::findExecutable(QStringLiteral("exiftool"));
}

bool ExifToolTransfer::enqueue(const QStringList &arguments)
{
    if (!isAvailable())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(arguments);
    if (m_idle == 0 && int(m_workers.size()) < m_maxProcesses) {
        QThread *worker = QThread::create([this] { workerLoop(); });
        worker->setObjectName(QStringLiteral("exiftool"));
        m_workers.push_back(worker);
        worker->start();
    }
    m_wake.notify_one();
    return true;
}

void ExifToolTransfer::waitForAll()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_queue.empty() && m_running == 0; });
}

int ExifToolTransfer::failureCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failures;
}

QString ExifToolTransfer::sourceArgument(const QString &source)
{
    if (!isExifToolFileNamePattern(source))
        return source;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_links) {
        m_links = std::make_unique<QTemporaryDir>();
        if (!m_links->isValid() || isExifToolFileNamePattern(m_links->path())) {
            m_links.reset();
            return QString();
        }
    }
    const QString suffix = QFileInfo(source).suffix();
    QString link = m_links->filePath(QStringLiteral("source%1").arg(++m_linkCount));
    if (!suffix.isEmpty() && !isExifToolFileNamePattern(suffix))
        link += QLatin1Char('.') + suffix;
    if (!QFile::link(QFileInfo(source).absoluteFilePath(), link))
        return QString();
    return link;
}

void ExifToolTransfer::workerLoop()
{
    ExifToolProcess process(m_executable);
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        --m_idle;
        if (m_queue.empty())
            return;
        const QStringList arguments = m_queue.front();
        m_queue.pop_front();
        ++m_running;
        lock.unlock();
        QString error;
        const bool ok = process.run(arguments, &error);
        if (!ok)
            qWarning().noquote() << "ExifTool could not update" << arguments.constLast() << error;
        lock.lock();
        --m_running;
        if (!ok)
            ++m_failures;
        if (m_queue.empty() && m_running == 0)
            m_done.notify_all();
    }
}
