#include "pathlist.h"

#include "batch/bytepath.h"
#include "batch/visiblepath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

QStringList parsePathList(const QByteArray &bytes, bool nulSeparated, const QString &baseFolder)
{
    const QDir base(baseFolder);
    QStringList paths;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        // CR ends a line as LF does: lists written on Windows end theirs with
        // CR LF, and a name that ends in CR is not what anyone meant.
        if (nulSeparated) {
            end = bytes.indexOf('\0', start);
        } else {
            while (end < bytes.size() && bytes.at(end) != '\n' && bytes.at(end) != '\r')
                ++end;
        }
        if (end < 0)
            end = bytes.size();
        const QByteArray entry = bytes.mid(start, end - start);
        start = end + 1;
        if (entry.isEmpty())
            continue;
        // File names are bytes, like argv; those that are not UTF-8 keep
        // their bytes.
        const QString path = pathFromBytes(entry);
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
        // A list may come through a pipe (--files-from <(find ...)), so
        // only a folder is refused before opening; the open says why any
        // other file cannot be read.
        if (QFileInfo(listFile).isDir()) {
            *error = QStringLiteral("Cannot read the photo list %1: it is a folder")
                         .arg(visiblePath(listFile));
            return false;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("Cannot read the photo list %1: %2")
                         .arg(visiblePath(listFile), file.errorString());
            return false;
        }
        baseFolder = QFileInfo(listFile).absolutePath();
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("Cannot read the photo list %1: %2")
                     .arg(visiblePath(listFile), file.errorString());
        return false;
    }
    *paths = parsePathList(bytes, nulSeparated, baseFolder);
    return true;
}
