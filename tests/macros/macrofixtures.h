#pragma once
// Fixture photos of the macro tests, and copies of them in a temporary folder
// for tests that change a file.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

inline QString MacroFixture(const char *name)
{
    return QStringLiteral(ORLISK_FIXTURES_DIR "/macros/") + QString::fromLatin1(name);
}

// Copies a fixture into `dir` under `copyName`, writable; empty on failure.
inline QString CopyMacroFixture(const QTemporaryDir &dir, const char *name, const QString &copyName)
{
    const QString target = dir.filePath(copyName);
    if (!QFile::copy(MacroFixture(name), target))
        return QString();
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

inline bool HasTool(const char *name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// Writes the tag assignments ("-IFD0:XResolution=28") into the photo at `path`
// in place with ExifTool; its exit status, 0 on success.
inline int WriteTagsWithExiftool(const QString &path, QStringList assignments)
{
    assignments.prepend(QStringLiteral("-overwrite_original"));
    assignments.prepend(QStringLiteral("-q"));
    assignments.append(path);
    return QProcess::execute(QStringLiteral("exiftool"), assignments);
}
