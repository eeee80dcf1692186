#pragma once
// Checks that a photo's path names a regular file before anything reads it.
// A FIFO would block an open() for ever and a device (a link to /dev/zero)
// never ends, so the check opens without blocking and looks at what it got.

#include <QString>

// Empty when `path` opens for reading as a regular file; otherwise the reason,
// in the words shown to the user ("The photo %1 no longer exists." and so on).
QString regularFileProblem(const QString &path);

// Whether `path` is a regular file that can be opened for reading.
inline bool isReadableRegularFile(const QString &path)
{
    return regularFileProblem(path).isEmpty();
}
