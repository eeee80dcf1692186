#pragma once
// Names and places of output files: the extension, the base name from the
// rename pattern, and the path under the output folder.

#include "document/outputoptions.h"

#include <QDate>
#include <QString>
#include <cstdint>

// For "Same as source image", "." + the extension of the format the source's
// content has (its own extension in lower case when that names the format),
// or ".jpg" for a format that cannot be written; otherwise "." + the format
// title.
QString outputExtension(const OutputOptions &options, const QString &sourcePath);

// The base name: the source's name without extension, or RenameFormat with
// its tokens replaced for the photo at list index `listIndex`.
QString outputBaseName(const OutputOptions &options, const QString &sourcePath, int64_t listIndex,
                       const QDate &today);

struct OutputLocation {
    QString outputPath; // the path as reported and handed to the metadata copy
    QString filePath;   // where the file is written
    QString error;      // set when no location can be formed
};

// Where the output `name` + `ext` goes. With KeepDirectoryStructure,
// `mappedFolder` is the folder the run mapped to the photo's parent folder; it
// is created when missing.
OutputLocation outputLocation(const OutputOptions &options, const QString &mappedFolder,
                              const QString &name, const QString &ext);
