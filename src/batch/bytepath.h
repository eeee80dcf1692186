#pragma once
// Paths whose names are not UTF-8 (a Latin-1 "caf\xE9.jpg" from an old
// camera or share). Qt reads file names as UTF-8 and cannot reach such a
// file, so these paths travel through the system in a QString that holds
// each byte that is not part of UTF-8 as the lone surrogate U+DC80 to U+DCFF,
// as Python's "surrogateescape" does: the bytes come back unchanged, no such
// path equals a UTF-8 one, and Qt's JSON writer reports them as \udcHH.
// Such a path must not be handed to Qt's file functions; the functions here
// stand in for the few the batch needs. Thread-safe.

#include <QByteArray>
#include <QString>
#include <QUrl>

// The path of the file name `bytes`: UTF-8 as it is, every other byte as a
// lone surrogate.
QString pathFromBytes(const QByteArray &bytes);
// The file name's bytes again: the inverse of pathFromBytes().
QByteArray bytesOfPath(const QString &path);
// Whether `path` holds a byte that is not UTF-8, which Qt cannot open.
bool holdsRawBytes(const QString &path);
// For messages and watermarks: `text` with each such byte written as \xHH.
QString withRawBytesShown(const QString &text);

// A path Qt opens to read the file at `path`: `path` itself unless it holds
// raw bytes, else a link to it in the process's scratch folder, one for each
// path, whose name is the file's name with its raw bytes shown as \xHH (its
// extension kept). Empty when no link can be made.
QString openablePath(const QString &path);

// As QFileInfo's exists(), isFile(), isDir() and canonicalFilePath(), for
// any path.
bool pathExists(const QString &path);
bool isFileAt(const QString &path);
bool isFolderAt(const QString &path);
QString canonicalPathOf(const QString &path);

// The local file a file: URL names (a dropped photo), its raw bytes kept:
// QUrl holds them percent-encoded, where toLocalFile() replaces them. Empty
// when `url` names no local file.
QString localPathOfUrl(const QUrl &url);
// The file: URL of `path`, its raw bytes percent-encoded as they are.
QUrl urlOfPath(const QString &path);
