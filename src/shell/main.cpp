// orlisk: the desktop application for watermarking photos in batches.

#include "batch/photobuffers.h"
#include "imagelistcontroller.h"
#include "mainwindow.h"
#include "startup.h"

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <exception>

int main(int argc, char **argv)
{
    keepFreedPhotoBuffers();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orlisk"));
    QApplication::setApplicationName(QStringLiteral("Orlisk"));
    QApplication::setApplicationVersion(QStringLiteral(ORLISK_VERSION));
    try {
        MainWindow window;
        QObject::connect(&window, &MainWindow::closed, &app, &QApplication::quit,
                         Qt::QueuedConnection);
        QTimer::singleShot(0, &window, [&window] {
            Startup::run(window);
            // Photos and folders named on the command line ("Open with" from a
            // file manager) are taken as if they had been dropped on the window.
            QList<QUrl> urls;
            const QStringList paths = QApplication::arguments().mid(1);
            for (const QString &path : paths)
                urls.append(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
            if (!urls.isEmpty())
                window.images()->addImagesFromUrls(urls);
        });
        return app.exec();
    } catch (const std::exception &error) {
        qWarning().noquote() << QString::fromUtf8(error.what());
    }
    return 0;
}
