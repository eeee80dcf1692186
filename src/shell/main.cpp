// orlisk: the desktop application for watermarking photos in batches.

#include "accessiblenames.h"
#include "exiftoolchoice.h"
#include "imagelistcontroller.h"
#include "mainwindow.h"
#include "startup.h"
#include "translations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDebug>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <climits>
#include <cstdio>
#include <exception>
#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

struct CommandLine {
    QStringList paths;
    QString exifTool;
    std::optional<int> exitStatus; // set when the program is to stop here
    bool parsed = false;
};

CommandLine parseCommandLine(const QStringList &arguments, bool lastTry)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Watermarks photographs in batches."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption exifTool(
        QStringLiteral("exiftool"),
        QStringLiteral("The ExifTool program to run (default: the preference, else exiftool "
                       "on PATH)."),
        QStringLiteral("PATH"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(exifTool);
    parser.addPositionalArgument(QStringLiteral("PHOTO|FOLDER"),
                                 QStringLiteral("Photos and folders to add to the photo list."),
                                 QStringLiteral("[PHOTO|FOLDER...]"));

    CommandLine line;
    if (!parser.parse(arguments)) {
        if (lastTry) {
            std::fprintf(stderr, "orlisk: %s\nTry 'orlisk --help' for more information.\n",
                         parser.errorText().toLocal8Bit().constData());
            line.exitStatus = 2;
        }
        return line;
    }
    line.parsed = true;
    if (parser.isSet(help)) {
        // Without an application object Qt cannot name the program.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), QStringLiteral("orlisk"));
        std::fputs(text.toLocal8Bit().constData(), stdout);
        line.exitStatus = 0;
    } else if (parser.isSet(version)) {
        std::printf("orlisk %s\n", ORLISK_VERSION);
        line.exitStatus = 0;
    } else {
        line.exifTool = parser.value(exifTool);
        line.paths = parser.positionalArguments();
        if (!line.exifTool.isEmpty() && !QFileInfo(line.exifTool).isExecutable()) {
            std::fprintf(stderr, "orlisk: %s is not a program that can be run.\n",
                         line.exifTool.toLocal8Bit().constData());
            line.exitStatus = 2;
        }
    }
    return line;
}

} // namespace

int main(int argc, char **argv)
{
    // --help and --version are answered before the window system is touched,
    // so they work without a display. Qt's own options (-platform, -style)
    // are only known once QApplication has taken them out, so a command line
    // that fails here is read again after that.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    CommandLine line = parseCommandLine(arguments, false);
    if (line.exitStatus)
        return *line.exitStatus;

#ifdef __GLIBC__
    // Freed photo buffers stay with the process for the next photo, as in
    // orlisk-batch (its main says why); each run gives them back when it
    // ends. Set before any other thread exists.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
#endif
    QApplication app(argc, argv);
    if (!line.parsed) {
        line = parseCommandLine(QApplication::arguments(), true);
        if (line.exitStatus)
            return *line.exitStatus;
    }
    QApplication::setOrganizationName(QStringLiteral("Orlisk"));
    QApplication::setApplicationName(QStringLiteral("Orlisk"));
    QApplication::setApplicationVersion(QStringLiteral(ORLISK_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.orlisk.Orlisk"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.orlisk.Orlisk")));
    Translations::install();
    ExifToolChoice::setSessionProgram(line.exifTool);
    AccessibleNames accessibleNames;
    app.installEventFilter(&accessibleNames);
    try {
        MainWindow window;
        QObject::connect(&window, &MainWindow::closed, &app, &QApplication::quit,
                         Qt::QueuedConnection);
        QTimer::singleShot(0, &window, [&window, &line] {
            Startup::run(window);
            // Photos and folders named on the command line ("Open with" from a
            // file manager) are taken as if they had been dropped on the window.
            QList<QUrl> urls;
            for (const QString &path : std::as_const(line.paths))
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
