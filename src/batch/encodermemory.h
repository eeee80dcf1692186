#pragma once
// The memory an output encoder works in beyond the photo's images, which the
// memory budget's estimate of a photo covers: libjxl, aom and x265 hold
// planes of their own several times the size of the picture.

#include "document/outputoptions.h"

#include <QString>
#include <cstdint>

// The extra bytes encoding the output of the photo at `sourcePath` takes
// under `options`; 0 for the encoders the estimate covers, or when the
// photo's size cannot be read from its header.
int64_t encoderWorkingBytes(const QString &sourcePath, const OutputOptions &options);
