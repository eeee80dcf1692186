#pragma once
// Which ExifTool program the desktop application runs: the one named with
// --exiftool for this session, else the one set in the preferences, else the
// one found the usual way (beside the program, then on PATH).

#include <QString>
#include <functional>

class QObject;

namespace ExifToolChoice {

// The program named on the command line; empty leaves the choice to the
// preference.
void setSessionProgram(const QString &program);
QString sessionProgram();

// The preference "ExifToolPath": empty means "look for it".
QString preferredProgram();
void setPreferredProgram(const QString &program);

// The program a batch runs now; empty when none was named and none is found.
QString program();

// Runs `program -ver` without blocking and hands its version text ("12.57")
// to `done`, or an empty text when the program does not run or is not
// ExifTool. `done` is not called once `context` is gone.
void queryVersion(const QString &program, QObject *context,
                  const std::function<void(const QString &version)> &done);

} // namespace ExifToolChoice
