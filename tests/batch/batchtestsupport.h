#pragma once
// Shared helpers of the batch tests: fixture paths and read-back through the
// real exiftool.

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline QString photoFixture(const char *name)
{
    return QStringLiteral(ORLISK_FIXTURES_DIR "/photos/") + QLatin1String(name);
}

// The command-line program built beside the test executable.
inline QString orliskBatchProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../src/cli/orlisk-batch");
}

struct ProgramRun {
    bool finished = false;
    int exitCode = -1; // -1: it crashed or did not finish
    QString out;
    QString err;
};

// Runs `program` to its end (two minutes at most) with `input` on its
// standard input, `environment` added to this process's, in `workingFolder`
// when one is given.
inline ProgramRun runProgram(const QString &program, const QStringList &arguments,
                             const QByteArray &input = QByteArray(),
                             const QMap<QString, QString> &environment = {},
                             const QString &workingFolder = QString())
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.begin(); it != environment.end(); ++it)
        env.insert(it.key(), it.value());
    process.setProcessEnvironment(env);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    ProgramRun result;
    result.finished = process.waitForFinished(120000);
    result.exitCode =
        result.finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

inline QString exiftoolPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("exiftool"));
}

// Output of `exiftool arguments...`, or an empty string when it cannot run.
inline QString runExiftool(const QStringList &arguments)
{
    QProcess process;
    process.start(exiftoolPath(), arguments);
    if (!process.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The raw value of one tag ("-n" numbers, no print conversion).
inline QString exifTag(const QString &file, const QString &tag)
{
    return runExiftool({QStringLiteral("-s3"), QStringLiteral("-n"), QLatin1Char('-') + tag, file})
        .trimmed();
}

// A photo with detail everywhere (gradients and noise from `seed`), saved as
// a plain JPEG at `path`; whether it was saved.
inline bool saveGrainyJpeg(const QString &path, int w, int h, uint seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb((x * 3 + y) % 256, (y * 5) % 256, int(random.bounded(256)));
    }
    return image.save(path, "JPEG", 92);
}
