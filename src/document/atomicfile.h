#pragma once
// Whole-file reading and writing for settings files. A write goes to a
// temporary file in the same folder that replaces the target only once it is
// complete, so a failed write leaves the earlier file whole.

#include <QByteArray>
#include <QString>
#include <optional>

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Refuses files larger than `limit` bytes: settings files are small, and a
// stray large file must not be read into memory whole.
std::optional<QByteArray> readWholeFile(const QString &path, QString *error = nullptr,
                                        qint64 limit = 64 * 1024 * 1024);
