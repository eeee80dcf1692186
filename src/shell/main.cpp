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
};

CommandLine parseCommandLine(const QStringList &arguments)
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
        std::fprintf(stderr, "orlisk: %s\nTry 'orlisk --help' for more information.\n",
                     parser.errorText().toLocal8Bit().constData());
        line.exitStatus = 2;
        return line;
    }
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

// Takes out the options that QApplication reads itself (-platform NAME,
// -style=NAME, --reverse and the like), so that everything left is ours and
// can be read before the window system is touched.
QStringList withoutQtOptions(const QStringList &arguments)
{
    static const QStringList withValue = {QStringLiteral("platform"),
                                          QStringLiteral("platformpluginpath"),
                                          QStringLiteral("platformtheme"),
                                          QStringLiteral("plugin"),
                                          QStringLiteral("qwindowgeometry"),
                                          QStringLiteral("qwindowicon"),
                                          QStringLiteral("qwindowtitle"),
                                          QStringLiteral("session"),
                                          QStringLiteral("display"),
                                          QStringLiteral("geometry"),
                                          QStringLiteral("style"),
                                          QStringLiteral("stylesheet"),
                                          QStringLiteral("title"),
                                          QStringLiteral("icon"),
                                          QStringLiteral("name"),
                                          QStringLiteral("visual"),
                                          QStringLiteral("font"),
                                          QStringLiteral("fn"),
                                          QStringLiteral("bg"),
                                          QStringLiteral("background"),
                                          QStringLiteral("fg"),
                                          QStringLiteral("foreground"),
                                          QStringLiteral("btn"),
                                          QStringLiteral("button"),
                                          QStringLiteral("im"),
                                          QStringLiteral("ncols"),
                                          QStringLiteral("cmap"),
                                          QStringLiteral("qmljsdebugger")};
    static const QStringList flags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                      QStringLiteral("nograb"),  QStringLiteral("dograb"),
                                      QStringLiteral("sync"),    QStringLiteral("testability")};
    QStringList kept;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--")) { // what follows is photos and folders
            kept.append(arguments.mid(i));
            break;
        }
        if (i == 0 || !argument.startsWith(QLatin1Char('-'))) {
            kept.append(argument);
            continue;
        }
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const bool valueAttached = equals >= 0;
        if (valueAttached)
            name.truncate(equals);
        if (withValue.contains(name)) {
            if (!valueAttached)
                ++i; // its value
            continue;
        }
        if (flags.contains(name) && !valueAttached)
            continue;
        kept.append(argument);
    }
    return kept;
}

// Whether the window system can be reached: a display, or a platform named
// for Qt on the command line or in the environment.
bool haveDisplay(const QStringList &arguments)
{
    for (const char *variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    }
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("-platform") || argument == QLatin1String("--platform") ||
            argument.startsWith(QLatin1String("-platform=")) ||
            argument.startsWith(QLatin1String("--platform=")))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // The command line is read before the window system is touched, so that
    // --help, --version and mistakes are answered without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    CommandLine line = parseCommandLine(withoutQtOptions(arguments));
    if (line.exitStatus)
        return *line.exitStatus;
    // Without a display QApplication would abort the process.
    if (!haveDisplay(arguments)) {
        std::fputs("orlisk: no display to open the window on (neither DISPLAY nor "
                   "WAYLAND_DISPLAY is set).\nTo watermark photos without a display, use "
                   "orlisk-batch.\n",
                   stderr);
        return 1;
    }

#ifdef __GLIBC__
    // Freed photo buffers stay with the process for the next photo, as in
    // orlisk-batch (its main says why); each run gives them back when it
    // ends. Set before any other thread exists.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
#endif
    QApplication app(argc, argv);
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
