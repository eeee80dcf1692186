#pragma once
// The per-photo pipeline: decode, filter, border and shadow, watermarks,
// scale, name, encode, write, then queue the metadata copy. Thread-safe: jobs
// for different photos may run at the same time on any threads.

#include "batch/photojob.h"
#include "batch/photowork.h"

PhotoOutcome processPhoto(const PhotoJob &job);

// The DCT reduction processPhoto decodes the photo of `job` with: 1 unless
// the photo is resized and its watermarks can be drawn on a reduced photo.
int photoLoadReduction(const PhotoJob &job);

// The bytes the photo of `job` holds when it will be streamed from decoder
// to encoder while it is reduced (streamedresize.h); 0 for any other photo.
int64_t streamedResizeBytes(const PhotoJob &job);

// Whether photos of `job` may be decoded on one thread while another draws
// and encodes (streamedjpeg.h): JPEG photos that need nothing but their
// filter and watermarks. Whether one does is known once it is worked on.
bool mayStreamPhotos(const PhotoJob &job);

// Threads a streamed photo keeps busy, on average over its work: decoding
// overlaps the drawing and encoding that follow it for most of the photo.
constexpr double kStreamedPhotoThreads = 1.5;
