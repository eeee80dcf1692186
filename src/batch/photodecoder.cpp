#include "batch/photodecoder.h"

#include "batch/colormanagement.h"
#include "batch/heifdecoder.h"
#include "batch/jpegcodec.h"
#include "batch/jxldecoder.h"
#include "batch/lostimagedata.h"
#include "batch/photoformat.h"
#include "batch/rawdecoder.h"
#include "batch/regularfile.h"
#include "batch/tiffcmyk.h"
#include "batch/tiffpages.h"
#include "batch/webpdecoder.h"
#include "macros/photoorientation.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QImageIOHandler>
#include <QImageReader>
#include <QLoggingCategory>
#include <QTransform>
#include <cmath>
#include <mutex>
#include <utility>

namespace {

// Translated when used, after the application has installed its translators.
QString unreadableText()
{
    return QCoreApplication::translate(
        "PhotoDecoder", "Image may be damaged or use a file format not supported by Orlisk.");
}

QLoggingCategory::CategoryFilter g_previousFilter = nullptr;

// Qt's JPEG reader prints libjpeg's warnings; a JPEG only reaches it after
// jpegDamage() has read it through and logged the same warnings itself.
void quietQtJpegWarnings(QLoggingCategory *category)
{
    if (g_previousFilter)
        g_previousFilter(category);
    // Runs after the previous filter, so that this one category stays quiet whatever that filter
    // decided.
    if (qstrcmp(category->categoryName(), "qt.gui.imageio.jpeg") == 0)
        category->setEnabled(QtWarningMsg, false);
}

void setUpDecodingOnce()
{
    // Photos may be decoded on several threads. A second installFilter() would also return
    // quietQtJpegWarnings itself as the previous filter, which would then call itself without end.
    static std::once_flag once;
    std::call_once(once, [] {
        // Qt's default (128 MB) refuses common camera sizes; our own pixel
        // check below is what bounds memory. 16-bit formats need 8 bytes a
        // pixel.
        const int megabytes = int(kMaxPhotoPixels * 8 / (1024 * 1024)) + 64;
        // For 200 million pixels this is 1525 + 64 = 1589 MB. The limit holds for the whole
        // process, so a higher one already set is left alone.
        if (QImageReader::allocationLimit() < megabytes)
            QImageReader::setAllocationLimit(megabytes);
        g_previousFilter = QLoggingCategory::installFilter(quietQtJpegWarnings);
    });
}

QSize uprightSize(QImageReader &reader)
{
    QSize size = reader.size();
    if (uprightTransformation(reader) & QImageIOHandler::TransformationRotate90)
        size.transpose();
    return size;
}

// A CMYK photo through its own profile; Qt's reader would mix the inks as
// if they were ideal, which turns greys green or red.
QImage throughCmykProfile(QImage inks, bool inverted, const QByteArray &icc)
{
    const int dotsPerMeterX = inks.dotsPerMeterX();
    const int dotsPerMeterY = inks.dotsPerMeterY();
    QImage pixels = convertCmykToSrgb(std::move(inks), inverted, icc);
    pixels.setDotsPerMeterX(dotsPerMeterX);
    pixels.setDotsPerMeterY(dotsPerMeterY);
    return pixels;
}

QImage decodeCmyk(const QString &path, const QByteArray &icc, QString *damage)
{
    bool inverted = false;
    QImage inks = decodeJpegCmyk(path, &inverted, damage);
    return throughCmykProfile(std::move(inks), inverted, icc);
}

// A photo without an ICC profile whose file still describes its colours:
// a PNG's gamma and chromaticities (gAMA, cHRM), which Qt's reader turns into
// the image's colour space and browsers honour. Outputs are sRGB.
QImage fromOwnColourSpace(QImage image)
{
    const QColorSpace space = image.colorSpace();
    // Many writers state sRGB as gamma 2.2 with sRGB's chromaticities; the two
    // curves differ too little to convert for.
    const bool nearlySrgb = space.primaries() == QColorSpace::Primaries::SRgb &&
                            (space.transferFunction() == QColorSpace::TransferFunction::SRgb ||
                             (space.transferFunction() == QColorSpace::TransferFunction::Gamma &&
                              std::abs(space.gamma() - 2.2f) < 0.05f));
    if (space.isValid() && !nearlySrgb) {
        QImage converted = image.convertedToColorSpace(QColorSpace::SRgb);
        if (!converted.isNull())
            image = std::move(converted);
    }
    return convertToSrgb(std::move(image), QByteArray());
}

// What of the file the photo leaves out: the later frames of an animated GIF
// or the later pages of a TIFF, which Qt's reader passes over in silence.
QString unusedFramesWarning(const QString &path, const QByteArray &format)
{
    if (format == "gif") {
        // A reader of its own: counting frames moves through the file.
        QImageReader frames(path, format);
        if (frames.imageCount() > 1)
            return QCoreApplication::translate(
                "PhotoDecoder", "The photo is an animation; only its first frame is used.");
    } else if (format == "tiff") {
        const int pages = tiffPageCount(path);
        if (pages > 1)
            return QCoreApplication::translate(
                       "PhotoDecoder", "The photo has %1 pages; only its first page is used.")
                .arg(pages);
    }
    return QString();
}

} // namespace

QSize photoPixelSize(const QString &path)
{
    if (!isReadableRegularFile(path))
        return QSize();
    switch (detectPhotoFormat(path)) {
    case PhotoFormat::Heic:
    case PhotoFormat::Heif:
    case PhotoFormat::Avif:
        return heifPixelSize(path);
    case PhotoFormat::Jxl:
        return jxlPixelSize(path);
    case PhotoFormat::Webp:
        return webpPixelSize(path);
    case PhotoFormat::Raw:
        // Qt's TIFF reader would give a DNG's first directory: its small preview.
        return rawPixelSize(path);
    default:
        break;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return uprightSize(reader);
}

DecodedPhoto decodePhoto(const QString &path, int reduction)
{
    setUpDecodingOnce();
    {
        // A FIFO or a device would block or never end in the readers below.
        const QString problem = regularFileProblem(path);
        if (!problem.isEmpty()) {
            DecodedPhoto refused;
            refused.error = problem;
            return refused;
        }
    }
    switch (detectPhotoFormat(path)) {
    case PhotoFormat::Heic:
    case PhotoFormat::Heif:
    case PhotoFormat::Avif:
        return decodeHeifPhoto(path);
    case PhotoFormat::Jxl:
        return decodeJxlPhoto(path);
    case PhotoFormat::Webp:
        return decodeWebpPhoto(path);
    case PhotoFormat::Raw:
        // Always developed at full size here; only the preview asks for less.
        return decodeRawPhoto(path);
    default:
        break;
    }
    DecodedPhoto result;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        result.error = unreadableText();
        return result;
    }
    const QSize declared = uprightSize(reader);
    if (declared.isValid() && int64_t(declared.width()) * declared.height() > kMaxPhotoPixels) {
        result.error = tooLargePhotoError(declared);
        return result;
    }

    QImage image;
    const QByteArray icc = embeddedIccProfile(path);
    const QImageIOHandler::Transformations transformation = uprightTransformation(reader);
    bool reduced = false;
    if (reader.format() == "jpeg") {
        QString damage;
        image = oriented(decodeJpegDirect(path, &damage, reduction), transformation);
        reduced = !image.isNull() && reduction > 1 && declared.isValid();
        if (image.isNull() && damage.isEmpty() && isCmykProfile(icc))
            image = oriented(decodeCmyk(path, icc, &damage), transformation);
        if (image.isNull() && damage.isEmpty())
            damage = jpegDamage(path);
        if (!damage.isEmpty()) {
            result.error = damagedPhotoError(damage);
            return result;
        }
    }
    if (reader.format() == "tiff" && isCmykProfile(icc)) {
        QString damage;
        QImage inks = decodeTiffCmyk(path, &damage);
        if (!damage.isEmpty()) {
            result.error = damagedPhotoError(damage);
            return result;
        }
        if (!inks.isNull())
            image = oriented(throughCmykProfile(std::move(inks), false, icc), transformation);
    }
    // The reader forgets its format once it has read.
    const QByteArray format = reader.format();
    if (image.isNull()) {
        // Turned here, as the other paths are, since Qt's reader can miss
        // a JPEG's orientation.
        reader.setAutoTransform(false);
        image = oriented(reader.read(), transformation);
    }
    if (image.isNull()) {
        result.error = unreadableText();
        return result;
    }
    if (const QString lost = lostImageData(path, format); !lost.isEmpty()) {
        result.error = damagedPhotoError(lost);
        return result;
    }
    result.warning = unusedFramesWarning(path, format);
    image =
        icc.isEmpty() ? fromOwnColourSpace(std::move(image)) : convertToSrgb(std::move(image), icc);
    if (image.format() == QImage::Format_ARGB32)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    result.image = image;
    result.fullSize = reduced ? declared : image.size();
    return result;
}

QString damagedPhotoError(const QString &reason)
{
    return unreadableText() + QStringLiteral(" (") + reason + QLatin1Char(')');
}

QString tooLargePhotoError(const QSize &declared)
{
    return QCoreApplication::translate("PhotoDecoder",
                                       "The photo is too large to process: %1 x %2 pixels "
                                       "(at most %3 megapixels are supported).")
        .arg(declared.width())
        .arg(declared.height())
        .arg(kMaxPhotoPixels / 1000000);
}

int jpegReductionFor(const QSize &photo, const QSize &smallest)
{
    if (smallest.isEmpty())
        return 1;
    // Tries the strongest reduction first. For 6000 x 4000 and a smallest size of 2048 x 1365, 8
    // gives 750 x 500 and 4 gives 1500 x 1000, both too small; 2 gives 3000 x 2000 and is
    // returned.
    for (int reduction : {8, 4, 2}) {
        const int width = (photo.width() + reduction - 1) / reduction;
        const int height = (photo.height() + reduction - 1) / reduction;
        if (width >= smallest.width() && height >= smallest.height())
            return reduction;
    }
    return 1;
}

bool decodesAsStoredJpeg(const QString &path, QSize *size)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (reader.format() != "jpeg" ||
        uprightTransformation(reader) != QImageIOHandler::TransformationNone)
        return false;
    const QSize declared = reader.size();
    if (!declared.isValid() || int64_t(declared.width()) * declared.height() > kMaxPhotoPixels)
        return false;
    if (!convertsToSrgbUnchanged(embeddedIccProfile(path)))
        return false;
    *size = declared;
    return true;
}
