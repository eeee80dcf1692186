#pragma once
// Reads the bytes of a watermark settings file (".ors") into a document:
// current files (root `WatermarkList`) and files of the earlier layout (root
// `Watermarklist`, "True"/"False" flags, hexadecimal colours, transparency as
// a percentage, the swapped shadow numbers, escaped auto-number brackets).

#include "document/watermarkdocument.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Nothing when the bytes are not well-formed XML.
std::optional<WatermarkDocument> readWatermarkSettings(const QByteArray &bytes,
                                                       QString *error = nullptr);

// The repairs applied to every stored `Text`: "&hash;" back to "#", and
// auto-number macros whose ">>" was stored as "&gt;&gt;" closed again.
QString repairStoredText(const QString &text);
