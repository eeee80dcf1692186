#pragma once
// The few parts of exiv2's interface that differ between 0.27 and 0.28, in
// one place, so that the readers build against both: the image handle (an
// auto_ptr before 0.28), integer values (toLong before, toInt64 since) and
// data buffers (public members before, accessors since). Everything else the
// project calls is the same in both.

#include <QByteArray>
#include <cstdint>

#include <exiv2/exiv2.hpp>

#if EXIV2_TEST_VERSION(0, 28, 0)

using Exiv2ImagePtr = Exiv2::Image::UniquePtr;

inline int64_t exiv2Integer(const Exiv2::Value &value, size_t n)
{
    return value.toInt64(n);
}

inline int64_t exiv2Integer(const Exiv2::Exifdatum &datum, size_t n)
{
    return datum.toInt64(n);
}

inline QByteArray exiv2Bytes(const Exiv2::DataBuf &buffer)
{
    if (buffer.empty())
        return {};
    return QByteArray(reinterpret_cast<const char *>(buffer.c_data()), int(buffer.size()));
}

inline QByteArray exiv2IccProfile(const Exiv2::Image &image)
{
    return exiv2Bytes(image.iccProfile());
}

#else

using Exiv2ImagePtr = Exiv2::Image::AutoPtr;

inline int64_t exiv2Integer(const Exiv2::Value &value, long n)
{
    return value.toLong(n);
}

inline int64_t exiv2Integer(const Exiv2::Exifdatum &datum, long n)
{
    return datum.toLong(n);
}

inline QByteArray exiv2Bytes(const Exiv2::DataBuf &buffer)
{
    if (buffer.pData_ == nullptr || buffer.size_ <= 0)
        return {};
    return QByteArray(reinterpret_cast<const char *>(buffer.pData_), int(buffer.size_));
}

inline QByteArray exiv2IccProfile(Exiv2::Image &image)
{
    const Exiv2::DataBuf *profile = image.iccProfile();
    return profile ? exiv2Bytes(*profile) : QByteArray();
}

#endif
