#include "batch/colormanagement.h"

#include "macros/exiv2compat.h"
#include "macros/exiv2setup.h"

#include <QColorSpace>
#include <QFile>
#include <QtEndian>

#include <lcms2.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

struct ProfileCloser {
    void operator()(void *profile) const { cmsCloseProfile(profile); }
};
struct TransformDeleter {
    void operator()(void *transform) const { cmsDeleteTransform(transform); }
};
struct ContextDeleter {
    void operator()(cmsContext context) const { cmsDeleteContext(context); }
};

void ignoreLcmsErrors(cmsContext, cmsUInt32Number, const char *) {}

// A context of its own that ignores errors, with `icc` opened in it when the
// profile describes colours of `space`.
struct OpenedProfile {
    std::unique_ptr<_cmsContext_struct, ContextDeleter> context;
    std::unique_ptr<void, ProfileCloser> profile; // closed before its context
};

OpenedProfile openProfile(const QByteArray &icc, cmsColorSpaceSignature space)
{
    OpenedProfile opened;
    opened.context.reset(cmsCreateContext(nullptr, nullptr));
    if (!opened.context)
        return opened;
    cmsSetLogErrorHandlerTHR(opened.context.get(), ignoreLcmsErrors);
    opened.profile.reset(cmsOpenProfileFromMemTHR(opened.context.get(), icc.constData(),
                                                  cmsUInt32Number(icc.size())));
    if (opened.profile && cmsGetColorSpace(opened.profile.get()) != space)
        opened.profile.reset();
    return opened;
}

// A greyscale photo (Photoshop's "Dot Gain 20%", a grey gamma) whose grey
// tones the profile maps to sRGB. The photo's pixels are grey, so one table
// of the 256 tones does; each channel is looked up on its own, which keeps
// the pixels of any other photo in their channels. An unusable profile
// leaves the pixels alone.
QImage throughGreyProfile(QImage image, const QByteArray &icc)
{
    const OpenedProfile grey = openProfile(icc, cmsSigGrayData);
    if (!grey.profile)
        return image;
    std::unique_ptr<void, ProfileCloser> srgb(cmsCreate_sRGBProfileTHR(grey.context.get()));
    if (!srgb)
        return image;
    std::unique_ptr<void, TransformDeleter> transform(
        cmsCreateTransformTHR(grey.context.get(), grey.profile.get(), TYPE_GRAY_8, srgb.get(),
                              TYPE_RGB_8, INTENT_PERCEPTUAL, cmsFLAGS_BLACKPOINTCOMPENSATION));
    if (!transform)
        return image;
    uchar tones[256];
    uchar rgb[256 * 3];
    for (int i = 0; i < 256; ++i)
        tones[i] = uchar(i);
    cmsDoTransform(transform.get(), tones, rgb, 256);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            line[x] =
                qRgba(rgb[qRed(p) * 3], rgb[qGreen(p) * 3 + 1], rgb[qBlue(p) * 3 + 2], qAlpha(p));
        }
    }
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return image;
}

} // namespace

QByteArray embeddedIccProfile(const QString &path)
{
    initializeExiv2();
    try {
        const QByteArray local = QFile::encodeName(path);
        Exiv2ImagePtr image = Exiv2::ImageFactory::open(std::string(local.constData()));
        if (!image.get())
            return {};
        image->readMetadata();
        if (image->iccProfileDefined())
            return exiv2IccProfile(*image);
        // TIFF keeps the profile as an ordinary tag.
        const Exiv2::ExifData &exif = image->exifData();
        const auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.InterColorProfile"));
        if (it != exif.end() && it->size() > 0) {
            QByteArray bytes(int(it->size()), Qt::Uninitialized);
            it->copy(reinterpret_cast<Exiv2::byte *>(bytes.data()), Exiv2::invalidByteOrder);
            return bytes;
        }
    } catch (const std::exception &) {
        // A photo whose metadata cannot be read is treated as untagged.
    }
    return {};
}

bool convertsToSrgbUnchanged(const QByteArray &icc)
{
    if (icc.isEmpty())
        return true;
    const QColorSpace described = QColorSpace::fromIccProfile(icc);
    return described.isValid() && described == QColorSpace(QColorSpace::SRgb);
}

QImage convertToSrgb(QImage image, const QByteArray &icc)
{
    // Converted in place when the caller hands over an unshared image.
    QImage result = std::move(image);
    const QImage::Format wanted =
        result.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (result.format() != wanted)
        result.convertTo(wanted);
    if (icc.isEmpty() || result.isNull())
        return result;
    // Qt recognises sRGB-equivalent profiles; converting them would only cost time.
    if (convertsToSrgbUnchanged(icc))
        return result;

    const OpenedProfile source = openProfile(icc, cmsSigRgbData);
    if (!source.profile)
        return throughGreyProfile(std::move(result), icc);
    std::unique_ptr<void, ProfileCloser> srgb(cmsCreate_sRGBProfileTHR(source.context.get()));
    if (!srgb)
        return result;

    // QImage's 32-bit formats hold 0xAARRGGBB words: B, G, R, A in memory on
    // little-endian machines, A, R, G, B on big-endian ones.
    const cmsUInt32Number pixelType =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? TYPE_BGRA_8 : TYPE_ARGB_8;
    std::unique_ptr<void, TransformDeleter> transform(cmsCreateTransformTHR(
        source.context.get(), source.profile.get(), pixelType, srgb.get(), pixelType,
        INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA | cmsFLAGS_BLACKPOINTCOMPENSATION));
    if (!transform)
        return result;
    for (int y = 0; y < result.height(); ++y) {
        uchar *line = result.scanLine(y);
        cmsDoTransform(transform.get(), line, line, cmsUInt32Number(result.width()));
    }
    result.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return result;
}

QImage convertFromSrgb(QImage image, const QByteArray &icc)
{
    QImage result = std::move(image);
    if (result.format() != QImage::Format_ARGB32)
        result.convertTo(QImage::Format_ARGB32);
    const OpenedProfile target = openProfile(icc, cmsSigRgbData);
    if (!target.profile || result.isNull())
        return QImage();
    std::unique_ptr<void, ProfileCloser> srgb(cmsCreate_sRGBProfileTHR(target.context.get()));
    if (!srgb)
        return QImage();
    // The same intent and black point treatment as the way in, so a colour
    // taken in and back out comes back as it was.
    const cmsUInt32Number pixelType =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? TYPE_BGRA_8 : TYPE_ARGB_8;
    std::unique_ptr<void, TransformDeleter> transform(cmsCreateTransformTHR(
        target.context.get(), srgb.get(), pixelType, target.profile.get(), pixelType,
        INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA | cmsFLAGS_BLACKPOINTCOMPENSATION));
    if (!transform)
        return QImage();
    for (int y = 0; y < result.height(); ++y) {
        uchar *line = result.scanLine(y);
        cmsDoTransform(transform.get(), line, line, cmsUInt32Number(result.width()));
    }
    return result;
}

bool isCmykProfile(const QByteArray &icc)
{
    return !icc.isEmpty() && openProfile(icc, cmsSigCmykData).profile != nullptr;
}

QImage convertCmykToSrgb(QImage inks, bool inverted, const QByteArray &icc)
{
    if (inks.isNull() || inks.format() != QImage::Format_RGB32)
        return {};
    const OpenedProfile source = openProfile(icc, cmsSigCmykData);
    if (!source.profile)
        return {};
    std::unique_ptr<void, ProfileCloser> srgb(cmsCreate_sRGBProfileTHR(source.context.get()));
    if (!srgb)
        return {};
    // The inks are bytes in file order whatever the machine; the result is
    // the QRgb words of Format_RGB32.
    const cmsUInt32Number pixelType =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? TYPE_BGRA_8 : TYPE_ARGB_8;
    std::unique_ptr<void, TransformDeleter> transform(cmsCreateTransformTHR(
        source.context.get(), source.profile.get(), inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8,
        srgb.get(), pixelType, INTENT_PERCEPTUAL, cmsFLAGS_BLACKPOINTCOMPENSATION));
    if (!transform)
        return {};
    std::vector<QRgb> row(size_t(inks.width()));
    for (int y = 0; y < inks.height(); ++y) {
        uchar *line = inks.scanLine(y);
        cmsDoTransform(transform.get(), line, row.data(), cmsUInt32Number(inks.width()));
        auto *out = reinterpret_cast<QRgb *>(line);
        for (int x = 0; x < inks.width(); ++x)
            out[x] = row[size_t(x)] | 0xff000000u;
    }
    inks.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return inks;
}
