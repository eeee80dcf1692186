#pragma once
// Lists of photo paths handed to orlisk-batch in a file or on standard input,
// as written by find, a database export or a manifest: one path per line, or
// NUL-separated.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The paths of `bytes`, in order, split at line ends (LF, CR LF or a lone
// CR) or, with `nulSeparated`, at NUL bytes. Empty entries are left out; a path is otherwise taken
// as it stands, spaces included. Relative paths are made absolute against `baseFolder`.
QStringList parsePathList(const QByteArray &bytes, bool nulSeparated, const QString &baseFolder);

// Reads the list file `listFile`, or standard input for "-". Relative paths
// resolve against the list file's folder, or the working folder for standard
// input. False with `error` set when the list cannot be read.
bool readPathList(const QString &listFile, bool nulSeparated, QStringList *paths, QString *error);
