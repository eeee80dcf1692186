#pragma once
// Reads the invisible mark of a photo file: the photo is decoded as far
// reduced as the detector allows (a large JPEG at 1/2 to 1/8 of its size,
// which is much faster) and handed to readInvisibleMark.

#include <QString>
#include <optional>

struct MarkFileReading {
    bool readable = false;
    QString error;               // why the photo could not be read
    std::optional<QString> text; // the mark's text, when one was found
};

MarkFileReading readMarkFromFile(const QString &path);
