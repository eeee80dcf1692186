/*
 * Turns a list of photo paths into absolute, cleaned paths. The reader picks the source and the
 * folder that relative entries resolve against, loads all the bytes, and only then hands them to
 * the parser, so the caller's list is replaced only after a read without error.
 */
#include "pathlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

QStringList parsePathList(const QByteArray &bytes, bool nulSeparated, const QString &baseFolder)
{
    const QDir base(baseFolder);
    QStringList paths;
    const char separator = nulSeparated ? '\0' : '\n';
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf(separator, start);
        if (end < 0)
            end = bytes.size();
        const QByteArray entry = bytes.mid(start, end - start);
        // Steps over the separator. A last entry without one has end equal to the size, so start
        // lands past it and the loop stops. "a\n\nb" gives "a", an empty entry that is skipped,
        // and "b".
        start = end + 1;
        if (entry.isEmpty())
            continue;
        // File names are bytes in the local encoding, like argv.
        const QString path = QFile::decodeName(entry);
        paths << QDir::cleanPath(QDir::isAbsolutePath(path) ? path : base.absoluteFilePath(path));
    }
    return paths;
}

bool readPathList(const QString &listFile, bool nulSeparated, QStringList *paths, QString *error)
{
    QFile file;
    QString baseFolder;
    if (listFile == QStringLiteral("-")) {
        if (!file.open(stdin, QIODevice::ReadOnly)) {
            *error = QStringLiteral("Cannot read the photo list from standard input: %1")
                         .arg(file.errorString());
            return false;
        }
        baseFolder = QDir::currentPath();
    } else {
        file.setFileName(listFile);
        if (!QFileInfo(listFile).isFile() || !file.open(QIODevice::ReadOnly)) {
            *error =
                QStringLiteral("Cannot read the photo list %1: %2")
                    .arg(listFile, QFileInfo(listFile).isDir() ? QStringLiteral("it is a folder")
                                                               : file.errorString());
            return false;
        }
        baseFolder = QFileInfo(listFile).absolutePath();
    }
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got even when reading fails partway, so the error state is what
    // tells a cut list from a complete one.
    if (file.error() != QFileDevice::NoError) {
        *error =
            QStringLiteral("Cannot read the photo list %1: %2").arg(listFile, file.errorString());
        return false;
    }
    *paths = parsePathList(bytes, nulSeparated, baseFolder);
    return true;
}
