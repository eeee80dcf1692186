#pragma once
// Shared helpers of the batch tests: fixture paths and read-back through the
// real exiftool.

#include <QCoreApplication>
#include <QProcess>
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
