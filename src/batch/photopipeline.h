#pragma once
// The per-photo pipeline: decode, filter, border and shadow, watermarks,
// scale, name, encode, write, then queue the metadata copy. Thread-safe: jobs
// for different photos may run at the same time on any threads.

#include "batch/photojob.h"

ProcessResult processPhoto(const PhotoJob &job);

// Threads the work of one photo of `job` keeps busy: JPEG photos that need
// nothing but their watermarks are decoded on one thread while another
// draws and encodes (streamedjpeg.h).
double threadsPerPhoto(const PhotoJob &job);
