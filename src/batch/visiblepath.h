#pragma once
// File names as messages show them: a control character in a name (a CR
// left by a Windows list file, a tab, an escape) would otherwise be
// invisible or move the terminal's cursor, and the message would name a file
// that seems to exist.

#include <QString>

// `path` with each control character written as an escape: "\r", "\n", "\t",
// or "\x1b" style for the others (C0, DEL and C1), and each byte of a name
// that is not UTF-8 (bytepath.h) as "\xE9". Other text is unchanged.
QString visiblePath(const QString &path);
