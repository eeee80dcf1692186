// orlisk: the desktop application for watermarking photos in batches.

#include "batch/photobuffers.h"
#include "mainwindow.h"
#include "startup.h"

#include <QApplication>
#include <QDebug>
#include <QTimer>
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
        QTimer::singleShot(0, &window, [&window] { Startup::run(window); });
        return app.exec();
    } catch (const std::exception &error) {
        qWarning().noquote() << QString::fromUtf8(error.what());
    }
    return 0;
}
