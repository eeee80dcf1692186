#pragma once
// Writes a document as the bytes of a watermark settings file: one line of
// XML, no white space between elements, numbers in the C locale.

#include "document/watermarkdocument.h"

#include <QByteArray>

QByteArray writeWatermarkSettings(const WatermarkDocument &document);
