#pragma once
// Why an output folder cannot be used, in the system's words ("Permission
// denied", "Read-only file system", "Not a directory"), so that the command
// line tells the reason a user can act on.

#include <QString>

// Makes `folder` with the folders above it when they are missing, then checks
// that files can be made in it. Empty when it can be written.
QString outputFolderProblem(const QString &folder);
