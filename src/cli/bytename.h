#pragma once
// Photos named as bytes that are not UTF-8 (a Latin-1 "caf\xE9.jpg" from an
// old camera or share), which Qt neither lists in a folder nor decodes from
// the command line without loss. They are found here and given to the list
// as paths that keep their bytes (batch/bytepath.h), so they are watermarked
// like any other photo instead of being passed over.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Whether `bytes` are valid UTF-8.
bool isUtf8Name(const QByteArray &bytes);
// For messages: the name with each byte that is not UTF-8 written as \xHH.
QString shownName(const QByteArray &bytes);

// The photos below `folder` (its own files; with `recursive` every folder
// below too) whose paths are not UTF-8 and whose extension is in `extensions`
// (".jpg;.png;..."), in name order, as paths that keep their bytes. Like a
// folder import, linked folders are not followed, and `excluded` (the output
// folder; empty: none) is left out with everything below it.
QStringList photosWithUndecodableNames(const QString &folder, bool recursive,
                                       const QString &extensions,
                                       const QString &excluded = QString());

// Puts back, in `inputs`, the photos and folders named by the raw
// command-line `arguments` (the program's name left out) whose names are not
// UTF-8: Qt holds each as a look-alike that names no file; it becomes the
// path that keeps its bytes, in its place.
void restoreUndecodableInputs(const QList<QByteArray> &arguments, QStringList &inputs);
