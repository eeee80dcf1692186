#pragma once
// "Copyright.xml" in the application-data folder: the copyright and creator
// fields, one element per field under the root `Copyright`.

#include "document/copyrightmetadata.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Reads the elements of the file into `current`, making a record when there
// is none yet: fields the file does not name keep their earlier values, and an
// empty element clears its field. Returns false, leaving `current` alone, when
// the bytes are not well-formed XML.
bool readCopyright(const QByteArray &bytes, std::optional<CopyRightMetaData> &current);

QByteArray writeCopyright(const CopyRightMetaData &record);

// The application-data folder followed by "Copyright.xml"; empty when the
// folder cannot be made.
QString copyrightFilePath();

// The record the file holds: nothing when the file does not exist, `current`
// when it cannot be read or parsed.
std::optional<CopyRightMetaData> loadCopyrightFile(const QString &path,
                                                   const std::optional<CopyRightMetaData> &current);
bool saveCopyrightFile(const QString &path, const CopyRightMetaData &record,
                       QString *error = nullptr);
