#pragma once
// Tells a camera raw file laid out as TIFF (DNG, NEF, ARW, PEF, SRW, ...)
// from an ordinary TIFF photo by walking its image directories: a raw one
// states a DNG version, or holds an image of sensor samples (colour filter
// array or linear raw) or one compressed by a camera maker's own scheme.
// Only directory entries are read, never pixel data, so it stays cheap on
// large TIFFs.

class QIODevice;

// Whether the TIFF on `device` (positioned anywhere; read from its start)
// holds camera raw data. False for anything that is not a readable TIFF.
bool tiffHoldsCameraRaw(QIODevice &device);
