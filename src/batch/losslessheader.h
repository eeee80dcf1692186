#pragma once
// The markers of a JPEG written from a source's coded data.

#include <QByteArray>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

// A minimal EXIF block stating the orientation, so that the photo shows
// upright even where its metadata is not copied.
QByteArray orientationExif(int orientation);

// The start of a JPEG file in `out`: the markers a JPEG written from the
// coefficients of `source` (whose header is read from `file`) starts with,
// the JFIF marker stating `dpi`, the orientation when it is not 1, the
// source's colour profile, then the source's own tables, frame and scan
// headers as they are, so that its coded scan can follow unchanged. False
// for a source coded in neither YCbCr nor grey, or a header holding
// segments other than those.
bool copiedJpegHeader(j_decompress_ptr source, const QByteArray &file, int orientation, double dpi,
                      std::vector<unsigned char> *out);
