#pragma once
// The photos of a folder whose names are not UTF-8 (a Latin-1 "caf\xE9.jpg"
// from an old camera or share): Qt's folder listing passes over them without
// a word, so a folder import finds them here, to add them as paths that keep
// their bytes (bytepath.h) or to tell the user they were left out.

#include <QString>
#include <QStringList>

// The photos below `folder` (its own files; with `recursive` every folder
// below too) whose paths are not UTF-8 and whose extension is in `extensions`
// (".jpg;.png;..."), in name order, as paths that keep their bytes. Like a
// folder import, linked folders are not followed, and `excluded` (the output
// folder; empty: none) is left out with everything below it.
QStringList photosWithUndecodableNames(const QString &folder, bool recursive,
                                       const QString &extensions,
                                       const QString &excluded = QString());
