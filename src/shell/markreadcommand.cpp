/*
 * Finds the invisible mark of the selected photo without holding up the window. The path is taken
 * on the GUI thread, a pool thread opens and reads the file, and a future watcher brings the
 * result back to the GUI thread, where it becomes an alert followed by a signal with the same
 * texts. One flag keeps a second read from starting while the first is under way.
 */
#include "markreadcommand.h"

#include "alerts.h"
#include "batch/bytepath.h"
#include "batch/markreader.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

MarkReadCommand::MarkReadCommand(QWidget *window, std::function<QString()> selectedPath)
    : QObject(window), m_window(window), m_selectedPath(std::move(selectedPath))
{
}

void MarkReadCommand::ReadInvisibleMark()
{
    const QString message = tr("Invisible Mark");
    const QString path = m_selectedPath ? m_selectedPath() : QString();
    if (path.isEmpty()) {
        const QString informative = tr("Select a photo in the list first.");
        Alerts::inform(m_window, message, informative);
        emit markShown(message, informative);
        return;
    }
    if (m_reading)
        return;
    m_reading = true;
    // A 24 MP photo takes about half a second; the window stays responsive.
    auto *watcher = new QFutureWatcher<MarkFileReading>(this);
    // Connected before setFuture, so even a read that ends at once is reported. The captured path
    // names the photo that was read, even if the selection has changed since.
    connect(
        watcher, &QFutureWatcher<MarkFileReading>::finished, this, [this, watcher, path, message] {
            const MarkFileReading reading = watcher->result();
            watcher->deleteLater();
            m_reading = false;
            const QString name = withRawBytesShown(QFileInfo(path).fileName());
            QString informative;
            if (!reading.readable)
                informative = tr("%1 cannot be read: %2").arg(name, reading.error);
            else if (reading.text)
                informative = tr("%1 carries the invisible mark \"%2\".").arg(name, *reading.text);
            else
                informative = tr("No invisible mark was found in %1.").arg(name);
            if (reading.readable)
                Alerts::inform(m_window, message, informative);
            else
                Alerts::warn(m_window, message, informative);
            emit markShown(message, informative);
        });
    // A name that is not UTF-8 is read through a link Qt can open.
    watcher->setFuture(QtConcurrent::run([path] {
        const QString readable = openablePath(path);
        if (readable.isEmpty())
            return MarkFileReading{false, tr("No link to the photo could be made."), {}};
        MarkFileReading reading = readMarkFromFile(readable);
        // An error met while reading through a link may quote the link's path, so the photo's own
        // path is put in its place.
        if (readable != path)
            reading.error.replace(readable, withRawBytesShown(path));
        return reading;
    }));
}
