#pragma once
// The user's folders of this application: "<data>/Orlisk/" for the output
// settings and copyright files and "<data>/Orlisk/Settings/" for the settings
// library, under the generic data location (~/.local/share on Linux).

#include <QStandardPaths>
#include <QString>

namespace DataFolders {

// The user's folder of the given kind with `relativePath` appended
// ("/Orlisk/Settings/"), created with every missing parent. Returns the path
// followed by "/" and clears `error`, or an empty string with the reason in
// `error`.
QString findOrCreate(QStandardPaths::StandardLocation location, const QString &relativePath,
                     QString *error);

// "<data>/Orlisk/" and "<data>/Orlisk/Settings/", created when missing.
QString applicationData(QString *error = nullptr);
QString settings(QString *error = nullptr);

} // namespace DataFolders
