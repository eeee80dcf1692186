#pragma once
// Photos named on the command line as bytes that are not UTF-8 (a Latin-1
// "caf\xE9.jpg" from an old camera or share), which Qt does not decode
// without loss. They are given to the list as paths that keep their bytes
// (batch/bytepath.h), so they are watermarked like any other photo.

#include <QByteArray>
#include <QList>
#include <QStringList>

// Puts back, in `inputs`, the photos and folders named by the raw
// command-line `arguments` (the program's name left out) whose names are not
// UTF-8: Qt holds each as a look-alike that names no file; it becomes the
// path that keeps its bytes, in its place. Returns the other arguments that
// are not UTF-8 (an output folder, a list file, a rename pattern), which Qt
// would take with their bytes replaced.
QList<QByteArray> restoreUndecodableInputs(const QList<QByteArray> &arguments, QStringList &inputs);
