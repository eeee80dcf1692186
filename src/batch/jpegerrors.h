#pragma once
// libjpeg plumbing shared by the direct JPEG decoder and encoder: failures
// jump back to the caller's setjmp instead of exiting, and nothing is printed.

#include <QSysInfo>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace jpegdirect {

// On little-endian machines a QRgb word is B, G, R, A in memory.
constexpr J_COLOR_SPACE kRgb32Space =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    // The decoder's first message about data it could not decode, which made
    // it fill in pixels or stop; empty while the data is sound.
    char damage[JMSG_LENGTH_MAX] = {};
};

inline void jumpOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

inline void stayQuiet(j_common_ptr) {}

inline ErrorManager *quietErrors(ErrorManager *errors)
{
    jpeg_std_error(&errors->base);
    errors->base.error_exit = jumpOnError;
    errors->base.output_message = stayQuiet;
    return errors;
}

} // namespace jpegdirect
