#pragma once
// Reads the invisible mark of a photo file: the photo is decoded as far
// reduced as the detector allows (a large JPEG at 1/2 to 1/8 of its size,
// which is much faster) and handed to readInvisibleMark.

#include <QSize>
#include <QString>
#include <optional>

struct MarkFileReading {
    bool readable = false;
    QString error;               // why the photo could not be read
    std::optional<QString> text; // the mark's text, when one was found
};

MarkFileReading readMarkFromFile(const QString &path);

// Whether the photo file at `path`, just written with a mark carrying `text`
// at `markedSize` pixels, reads back as `text` when decoded as
// readMarkFromFile decodes it: the file's own pixels, after its encoder's
// losses. A file that cannot be decoded does not read back.
bool markReadsBackFromFile(const QString &path, const QSize &markedSize, const QString &text);
