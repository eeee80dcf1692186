#pragma once
// A persistent reference to a file or folder chosen by the user (the logo of an
// image watermark, the output folder), stored as bytes in settings files.
//
// The byte form is a short self-describing text: a header line, the kind, and
// the absolute path in UTF-8. Bytes of any other form (such as references made
// by other systems) resolve to nothing, so callers fall back to the plain path
// they keep next to the reference.

#include <QByteArray>
#include <QString>

class FileReference {
public:
    enum Kind { File, Folder };

    // Empty bytes when the path is empty or cannot be made absolute.
    static QByteArray create(const QString &path, Kind kind);

    // The absolute path the bytes lead to, or an empty string for bytes not in
    // this form. Whether the file still exists is for the caller to check.
    static QString resolve(const QByteArray &bytes);
};
