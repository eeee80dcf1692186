#pragma once
// Files whose names are not UTF-8 (a Latin-1 "caf\xE9.jpg"), which Qt's own
// file functions can neither make, list nor remove.

#include "batch/bytepath.h"
#include "bytenamedfolder.h"

#include <QByteArray>
#include <QFile>
#include <QUrl>

#include <cstdio>

// Writes a copy of `photo` under `bytes`; returns the path as the image list
// holds it, or nothing when it could not be written.
inline QString copyUnderBytes(const QString &photo, const QByteArray &bytes)
{
    QFile source(photo);
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray data = source.readAll();
    FILE *file = std::fopen(bytes.constData(), "wb");
    if (!file)
        return QString();
    const bool written = std::fwrite(data.constData(), 1, data.size(), file) == size_t(data.size());
    return std::fclose(file) == 0 && written ? pathFromBytes(bytes) : QString();
}

// The file: URL a drop gives for `bytes`.
inline QUrl urlOfBytes(const QByteArray &bytes)
{
    return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"));
}
