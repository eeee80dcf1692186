#pragma once
// File names as the bytes they are. This program opens files through Qt,
// which reads names as UTF-8 and cannot reach a name that is not (a Latin-1
// "caf\xE9.jpg" from an old camera or share); such photos are found here so
// that they are told and counted, never passed over, and their names are
// shown and reported without losing a byte.

#include <QByteArray>
#include <QList>
#include <QString>

// Whether `bytes` are valid UTF-8.
bool isUtf8Name(const QByteArray &bytes);
// For messages: the name with each byte that is not UTF-8 written as \xHH.
QString shownName(const QByteArray &bytes);
// A JSON string literal, quotes included, for `bytes`: UTF-8 as it is, each
// byte that is not UTF-8 as the lone surrogate \udcHH (0x80 to 0xFF), as
// Python's "surrogateescape" reads and writes them, so the bytes come back.
QByteArray jsonStringOfBytes(const QByteArray &bytes);

// The photos below `folder` (its own files; with `recursive` every folder
// below too) whose paths are not UTF-8 and whose extension is in `extensions`
// (".jpg;.png;..."), in name order; like a folder import, linked folders are
// not followed.
QList<QByteArray> photosWithUndecodableNames(const QByteArray &folder, bool recursive,
                                             const QString &extensions);

// The photos named by the raw command-line `arguments` (the program's name
// left out) that are not UTF-8 and exist, as absolute paths, with the photos
// with such names below the folders among them. Each is removed from
// `inputs`, where Qt holds it as a look-alike that does not exist.
QList<QByteArray> takeUndecodableInputs(const QList<QByteArray> &arguments, QStringList &inputs,
                                        bool recursive, const QString &extensions);
