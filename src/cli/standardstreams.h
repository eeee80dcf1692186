#pragma once
// A photo through a pipe: "-" as the only photo is read from standard input
// into a scratch file, and "-o -" sends the single output file, written
// whole with its metadata under a scratch folder, to standard output, so
// that pipelines need no files of their own.

#include <QString>

// Reads standard input whole into `folder`/"stdin.EXT", EXT from the format
// its first bytes declare ("jpg", "png", ...; "bin" when unknown). Returns
// the file's path, or an empty string with `error` set.
QString readStandardInputPhoto(const QString &folder, QString *error);

// Writes the file at `path` to standard output, whole. False with `error`.
bool copyToStandardOutput(const QString &path, QString *error);
