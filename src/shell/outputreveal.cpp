/*
 * Picks one output for each distinct folder, up to three folders, and asks the desktop's file
 * manager over the session bus to show them. When the service is neither running nor startable, or
 * the call comes back as an error, an alert lists the folders instead. The call is asynchronous,
 * so reveal() returns before its outcome is known and that second fallback runs from the reply's
 * handler.
 */
#include "outputreveal.h"

#include "alerts.h"
#include "batch/bytepath.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace {

// A file manager that shows a set of files in their folders.
const char *const kService = "org.freedesktop.FileManager1";
const char *const kPath = "/org/freedesktop/FileManager1";
// More than a few folders open at once is more than anyone wants to see.
constexpr int kMaxFolders = 3;

void tellWhere(QWidget *parent, const QStringList &folders)
{
    QStringList shown;
    for (const QString &folder : folders)
        shown << withRawBytesShown(folder);
    Alerts::inform(parent, QCoreApplication::translate("OutputReveal", "Watermarked Photos"),
                   OutputReveal::whereText(shown));
}

} // namespace

QStringList OutputReveal::foldersOf(const QStringList &outputs)
{
    QStringList folders;
    for (const QString &path : outputs) {
        const QFileInfo info(path);
        // A directory among the outputs counts as its own folder, a file as the one that holds it:
        // "/a/x.jpg", "/a/y.jpg" and the directory "/b" give "/a" and "/b".
        const QString folder =
            QDir::toNativeSeparators(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

QString OutputReveal::whereText(const QStringList &folders)
{
    if (folders.size() == 1)
        return QCoreApplication::translate("OutputReveal", "The watermarked photos are in %1")
            .arg(folders.first());
    return QCoreApplication::translate("OutputReveal", "The watermarked photos are in:\n%1")
        .arg(folders.join(QLatin1Char('\n')));
}

bool OutputReveal::fileManagerAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface *names = bus.isConnected() ? bus.interface() : nullptr;
    const QString service = QString::fromLatin1(kService);
    // A service that is not running still counts if the bus can start it on demand.
    return names && (names->isServiceRegistered(service).value() ||
                     names->activatableServiceNames().value().contains(service));
}

void OutputReveal::reveal(QWidget *parent, const QStringList &outputs)
{
    const QStringList folders = foldersOf(outputs);
    if (folders.isEmpty())
        return;
    QStringList shown; // one output per folder selects it in its folder
    QStringList seen;
    for (const QString &path : outputs) {
        // A list of one path gives exactly one folder, so first() has an element to return.
        const QString folder = foldersOf({path}).first();
        if (seen.contains(folder))
            continue;
        seen.append(folder);
        // An output named as its source, not in UTF-8, is named by its bytes.
        shown.append(urlOfPath(QFileInfo(path).absoluteFilePath()).toString());
        // The limit cuts only what the file manager is asked to show; `folders` stays complete, so
        // the alert may name more than three.
        if (shown.size() >= kMaxFolders)
            break;
    }

    if (!fileManagerAvailable()) {
        tellWhere(parent, folders);
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString service = QString::fromLatin1(kService);
    QDBusMessage call = QDBusMessage::createMethodCall(service, QString::fromLatin1(kPath), service,
                                                       QStringLiteral("ShowItems"));
    call << shown << QString();
    // The watcher is a child of `parent`, so it goes with that window if the reply has not come by
    // then; otherwise the handler deletes it, deferred because it is still emitting its signal.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), parent);
    QPointer<QWidget> window(parent);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, window, folders] {
                         watcher->deleteLater();
                         if (watcher->isError() && window)
                             tellWhere(window, folders);
                     });
}
