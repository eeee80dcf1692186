/*
 * Checks which exiftool program is chosen and whether a program's answer counts as a version.
 * versionOf() turns the asynchronous query into a plain call by running an event loop until the
 * answer or a timeout, and script() writes small shell programs that stand in for exiftool.
 */
#include "exiftoolchoice.h"
#include "batch/exiftooltransfer.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QString versionOf(const QString &program)
{
    QObject context;
    QEventLoop loop;
    // Kept if no answer arrives, so that a timeout differs from the empty string that means the
    // program was refused.
    QString result = QStringLiteral("(no answer)");
    ExifToolChoice::queryVersion(program, &context, [&](const QString &version) {
        result = version;
        loop.quit();
    });
    // Ends the wait after ten seconds. It also covers an answer given before exec() starts, when
    // quit() has no effect yet.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

QString script(const QTemporaryDir &dir, const char *name, const char *body)
{
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray("#!/bin/sh\n") + body + '\n');
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Clears both choices in its destructor, so they do not leak into later tests even when an
// assertion returns early.
struct ChoiceReset {
    ~ChoiceReset()
    {
        ExifToolChoice::setSessionProgram(QString());
        ExifToolChoice::setPreferredProgram(QString());
    }
};

} // namespace

TEST(ExifToolChoice, CommandLineBeatsPreferenceBeatsSearch)
{
    ChoiceReset reset;
    EXPECT_EQ(ExifToolChoice::program(), ExifToolTransfer::findExecutable());
    ExifToolChoice::setPreferredProgram(QStringLiteral("  /opt/exiftool/exiftool "));
    EXPECT_EQ(ExifToolChoice::program(), QStringLiteral("/opt/exiftool/exiftool"));
    ExifToolChoice::setSessionProgram(QStringLiteral("/usr/local/bin/exiftool"));
    EXPECT_EQ(ExifToolChoice::program(), QStringLiteral("/usr/local/bin/exiftool"));
    ExifToolChoice::setSessionProgram(QString());
    // A preference of blanks counts as none, so the search decides again.
    ExifToolChoice::setPreferredProgram(QStringLiteral(" "));
    EXPECT_EQ(ExifToolChoice::program(), ExifToolTransfer::findExecutable());
}

TEST(ExifToolChoice, VersionComesOnlyFromAnExifToolThatRuns)
{
    const QString real = ExifToolTransfer::findExecutable();
    ASSERT_FALSE(real.isEmpty()) << "exiftool is not installed";
    EXPECT_TRUE(versionOf(real).contains(QLatin1Char('.'))) << versionOf(real).toStdString();

    QTemporaryDir dir;
    // Each impostor fails differently: output that is no version, a plausible version with a
    // failing exit code, and success without output.
    const struct {
        const char *name;
        const char *body;
    } impostors[] = {
        {"talks", "echo 'Usage: something else'"},
        {"fails", "echo 12.57; exit 3"},
        {"silent", "exit 0"},
    };
    for (const auto &impostor : impostors)
        EXPECT_EQ(versionOf(script(dir, impostor.name, impostor.body)), QString()) << impostor.name;
    EXPECT_EQ(versionOf(dir.filePath(QStringLiteral("missing"))), QString());
    EXPECT_EQ(versionOf(QString()), QString());
}
