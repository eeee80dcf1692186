#pragma once
// For tests: libjpeg's reading of a whole JPEG file in memory, its header
// and every block's coefficients, with warnings kept quiet.

#include "batch/jpegerrors.h"

#include <QByteArray>

struct JpegCoefficients {
    jpeg_decompress_struct info{};
    jpegdirect::ErrorManager errors;
    QByteArray data;                    // the file, kept for the decoder's source
    jvirt_barray_ptr *arrays = nullptr; // null when the file could not be read

    explicit JpegCoefficients(QByteArray file) : data(std::move(file))
    {
        info.err = &jpegdirect::quietErrors(&errors)->base;
        jpeg_create_decompress(&info);
        if (setjmp(errors.jump) != 0)
            return;
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(data.constData()),
                     static_cast<unsigned long>(data.size()));
        jpeg_read_header(&info, TRUE);
        arrays = jpeg_read_coefficients(&info);
    }
    ~JpegCoefficients() { jpeg_destroy_decompress(&info); }
    JpegCoefficients(const JpegCoefficients &) = delete;
    JpegCoefficients &operator=(const JpegCoefficients &) = delete;

    // Row `y` of blocks of component `ci`.
    JBLOCKROW row(int ci, JDIMENSION y)
    {
        return (*info.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&info), arrays[ci], y,
                                               1, FALSE)[0];
    }
};
